/*
 * Carries one dropped key from the pool to the balance and back. A spawn turns physics on and
 * starts the timer; a tap or that timer ends in Loot, which pays at once and leaves the flight to
 * the collection manager. isLooted, cleared by the next spawn, keeps it to one payment per spawn.
 */
#include "rewards/spin_key.h"

#include "core/player_currency.h"
#include "goals/collection_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"

void SpinKey::Awake() {
    if (rb == nullptr) rb = GetComponent<Rigidbody>();
}

void SpinKey::SetPhysics(bool on) {
    if (rb == nullptr) return;
    rb->SetUseGravity(on);
    rb->SetIsKinematic(!on);
}

void SpinKey::OnSpawn() {
    SetPhysics(true);
    isLooted = false;
    gameObject()->transform().SetLocalScale(glm::vec3(1.0f));
    Invoke([this] { AutoLoot(); }, AUTO_LOOT_DELAY);
}

void SpinKey::OnDespawn() {
    CancelInvoke();
    SetPhysics(false);
    // Still taken: a late tap on a returned key must not pay twice (the next spawn clears it).
}

void SpinKey::AutoLoot() {
    if (!isLooted) Loot();
}

void SpinKey::Loot() {
    if (isLooted) return;
    isLooted = true;
    CancelInvoke();
    if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->AddKeys(1);
    CollectionManager* collection = CollectionManager::Instance();
    if (collection == nullptr) {
        Pool::Despawn(gameObject());
        return;
    }
    collection->PlayLootVfx(gameObject()->transform().Position());
    // The flight runs on the collection manager, so a handle left from an earlier flight must be
    // stopped there.
    if (lootRoutine) collection->StopRoutine(lootRoutine);
    lootRoutine = collection->StartRoutine(
        collection->Fly(gameObject(), collection->keyUITransform, kIconOffset, 1.0f));
}
