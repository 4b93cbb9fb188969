/*
 * Takes a dropped pickup from its spawn to its flight towards the collection icon, and tints the
 * entries shown in the window. OnSpawn puts the pickup on the table and starts a timer; a direct
 * call or the timer ends in Collect, which reports the piece and then hands the flight to the
 * level manager. isLooted and onTable are shared by these steps so that one piece is not reported
 * twice.
 */
#include "goals/collectible.h"

#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "goals/collection_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "platform/ui/image.h"

namespace {

void SetPhysics(Object* object, bool on) {
    if (Rigidbody* body = object->GetComponent<Rigidbody>()) {
        body->SetIsKinematic(!on);
        body->SetUseGravity(on);
    }
}

void RaiseLooted(Collectible* collectible) {
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnCollectibleLooted.Raise(collectible);
}

}  // namespace

void Collectible::OnSpawn() {
    SetPhysics(gameObject(), true);
    isLooted = false;
    gameObject()->transform().SetLocalScale(glm::vec3(kTableScale));
    if (IsUIItem) return;
    onTable = true;
    Invoke([this] { AutoCollect(); }, AUTO_LOOT_DELAY);
}

void Collectible::OnDespawn() {
    // Without this the old timer would run on into the object's next use from the pool and take
    // the new pickup too early.
    CancelInvoke();
    onTable = false;
    SetPhysics(gameObject(), false);
    gameObject()->transform().SetLocalScale(glm::vec3(kTableScale));
}

void Collectible::OnDestroy() {
    // Unloaded with its play area before anyone took it: it still counts.
    if (onTable && !isLooted) {
        isLooted = true;
        RaiseLooted(this);
    }
}

void Collectible::AutoCollect() {
    if (!isLooted) Collect();
}

void Collectible::Collect() {
    if (isLooted || IsUIItem) return;
    // Set before the event is raised, so a listener that calls Collect again returns at once.
    isLooted = true;
    onTable = false;
    CancelInvoke();
    RaiseLooted(this);
    CollectionManager* collection = CollectionManager::Instance();
    if (collection == nullptr) {
        Pool::Despawn(gameObject());
        return;
    }
    // The flight outlives the pickup's own deactivation: it runs on the level manager.
    Behaviour* host = LevelManager::Instance();
    if (host == nullptr) host = collection;
    // The handle may be left from an earlier use of this pooled object; two flights must not move
    // it together.
    if (flight) host->StopRoutine(flight);
    collection->PlayLootVfx(gameObject()->transform().Position());
    flight = host->StartRoutine(collection->Fly(gameObject(), collection->collectionUITransform,
                                                collection->flyOffset, kFlightScale));
}

void Collectible::Update() {
    if (!IsUIItem || picture == nullptr) return;
    picture->color = Owned <= 0 ? disabledTint : glm::vec4(1.0f);
}
