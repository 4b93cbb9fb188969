/*
 * Keeps count of the owned figurines, picks which one drops next, and moves taken pickups to their
 * icons. Awake loads the stored counts, derives the drop lists from them and subscribes to the
 * looted event; from then on AddToCollection raises and stores a count, and rebuilds the lists
 * when a kind reaches its maximum. Entries and pickup templates share one index, so both lists
 * must be filled in the same order before Awake. The flights and bumps are routines that only
 * change what is seen, not the counts.
 */
#include "goals/collection_manager.h"

#include "core/game_events_manager.h"
#include "goals/collectible.h"
#include "goals/stat_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/rect_transform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <string>

// Index: [Set-up] [Drops] [Adding pieces] [Flights and bumps]

namespace {

// Seconds until a played effect is handed back to the pool; a longer effect would be cut short.
constexpr float kEffectSeconds = 2.0f;

void PlayEffect(const ObjectTemplate& effect, glm::vec3 position) {
    // Effects are optional: one that is unset or unknown to the pool is skipped silently, and the
    // pickup carries on without it.
    if (!effect.IsSet() || !Pool::HasTemplate(effect.name)) return;
    if (Object* played = Pool::Spawn(effect, position)) Pool::Despawn(played, kEffectSeconds);
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Set-up
//-------------------------------------------------------------------------------------------------

void CollectionManager::Awake() {
    // A second manager stops here without subscribing, so a taken piece is not counted twice. Its
    // subscribed flag stays false, which makes OnDestroy leave the hub alone.
    if (!Singleton<CollectionManager>::Register(this, SingletonPolicy::KeepFirst)) return;
    Hook<ICollection>::Register(this);
    // The push value counts the pieces owned from the first push on, whatever runs first.
    LoadOwned();
    UpdateCollectibleSpawnChances();
    // Worked out here and not through CheckForCompleteCollection, which would raise the completion
    // event again at each load of a finished collection.
    isComplete = std::all_of(collectibles.begin(), collectibles.end(),
                             [](const Collectible* c) { return c->Owned >= c->maxToComplete; });
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnCollectibleLooted.Subscribe(this, &CollectionManager::AddToCollection);
        subscribed = true;
    }
}

void CollectionManager::Start() {
    if (Instance() != this) return;
    // The resting scale is read once, before the bumps, so that a bump started during another does
    // not take an enlarged icon as its normal size.
    if (collectionUITransform != nullptr) startScale = collectionUITransform->LocalScale();
    if (StatManager* stats = StatManager::Instance()) {
        std::vector<CollectibleCount> counts;
        for (const Collectible* entry : collectibles)
            counts.push_back({entry->Owned, entry->maxToComplete});
        stats->TransferCollectibleLegacyToNew(counts);
    }
}

void CollectionManager::OnDestroy() {
    if (!subscribed) return;
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnCollectibleLooted.Unsubscribe(this, &CollectionManager::AddToCollection);
}

// The key is the prefix followed by the id, so id 3 is read from the prefix with a 3 after it. A
// stored count is not cut to the maximum: if a maximum is lowered from 10 to 8, a stored 10 stays,
// which is why the completeness tests use >= and not ==.
void CollectionManager::LoadOwned() {
    for (Collectible* entry : collectibles)
        entry->Owned = Prefs::GetCount(COLLECTIBLE_ID_PREFIX + std::to_string(entry->id));
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Drops
//-------------------------------------------------------------------------------------------------

void CollectionManager::UpdateCollectibleSpawnChances() {
    notMaxedCollectibles.clear();
    collectiblesChances.clear();
    for (Collectible* entry : collectibles) {
        if (entry->Owned >= entry->maxToComplete) continue;
        notMaxedCollectibles.push_back(entry);
        collectiblesChances.push_back(entry->spawnChance);
    }
    // Ascending order puts the largest remaining chance at the back, where GetRandomCollectible
    // reads it. After the sort the chances no longer line up with notMaxedCollectibles.
    std::sort(collectiblesChances.begin(), collectiblesChances.end());
}

// The first unfinished entry whose chance reaches the given value wins, not the closest one. With
// chances 0.005, 0.02 and 0.01, a value of 0.008 gives the second entry, and 0.03 gives an unset
// template, meaning no drop.
ObjectTemplate CollectionManager::GetCollectible(float chance) const {
    for (size_t i = 0; i < collectibles.size() && i < collectiblePrefabs.size(); ++i) {
        const Collectible* entry = collectibles[i];
        if (entry->Owned < entry->maxToComplete && entry->spawnChance >= chance)
            return collectiblePrefabs[i];
    }
    return {};
}

ObjectTemplate CollectionManager::GetRandomCollectible() const {
    // With every kind complete there is no largest chance to read, and back() on an empty vector
    // is undefined. Otherwise the draw stays within reach of at least one unfinished entry.
    if (collectiblesChances.empty()) return {};
    return GetCollectible(Random::Range(0.0f, collectiblesChances.back()));
}

ObjectTemplate CollectionManager::GetRandomCollectibleNoChance() const {
    if (notMaxedCollectibles.empty()) return {};
    // Each unfinished kind is equally likely, whatever its spawnChance. The integer Range has to
    // leave out its upper bound: with 3 kinds left, the index must be 0, 1 or 2.
    const Collectible* entry = notMaxedCollectibles[static_cast<size_t>(
        Random::Range(0, static_cast<int>(notMaxedCollectibles.size())))];
    // The index has to be looked up again because the unfinished list closes its gaps. With kinds
    // A, B, C and B complete, C is at 1 there but its template is at 2.
    const auto at = std::find(collectibles.begin(), collectibles.end(), entry);
    const size_t index = static_cast<size_t>(at - collectibles.begin());
    return index < collectiblePrefabs.size() ? collectiblePrefabs[index] : ObjectTemplate{};
}

// A fraction to add, not a whole factor: 3 pieces at 0.1 and 2 at 0.05 give 0.4, and nothing owned
// gives 0.
float CollectionManager::GetTotalWeightMultiplier() const {
    float sum = 0.0f;
    for (const Collectible* entry : collectibles)
        sum += entry->weightMultiplier * static_cast<float>(entry->Owned);
    return sum;
}

int CollectionManager::CompleteCollectionCount() const {
    int sum = 0;
    for (const Collectible* entry : collectibles)
        sum += entry->maxToComplete;
    return sum;
}

int CollectionManager::CurrentCollectionCount() const {
    int sum = 0;
    for (const Collectible* entry : collectibles)
        sum += entry->Owned;
    return sum;
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Adding pieces
//-------------------------------------------------------------------------------------------------

void CollectionManager::AddToCollection(ICollectible* collectible) {
    if (collectible == nullptr) return;
    // The pickup and the collection's entry are separate objects that share an id. The count is
    // kept on the entry, since the pickup goes back to the pool.
    const auto entry =
        std::find_if(collectibles.begin(), collectibles.end(),
                     [&](const Collectible* c) { return c->id == collectible->GetID(); });
    if (entry == collectibles.end()) return;
    Collectible* kind = *entry;
    // A piece beyond the maximum, for example one still on the table when the kind was completed,
    // changes no count and raises no event.
    if (kind->Owned >= kind->maxToComplete) return;
    ++kind->Owned;
    Prefs::SetInt(COLLECTIBLE_ID_PREFIX + std::to_string(kind->id), kind->Owned);
    // The drop lists depend only on which kinds are full, so going from 8 to 9 of 10 needs no
    // rebuild; the tenth piece goes on to the steps below.
    if (kind->Owned < kind->maxToComplete) return;
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnCollectibleComplete.Raise(kind);
    // Listeners of either completion event run before the drop lists are rebuilt, so they still
    // see the old chances.
    CheckForCompleteCollection();
    UpdateCollectibleSpawnChances();
}

void CollectionManager::CheckForCompleteCollection() {
    isComplete = std::all_of(collectibles.begin(), collectibles.end(),
                             [](const Collectible* c) { return c->Owned >= c->maxToComplete; });
    if (!isComplete) return;
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnWholeCollectionComplete.Raise();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Flights and bumps
//-------------------------------------------------------------------------------------------------

void CollectionManager::PlayLootVfx(glm::vec3 position) const {
    PlayEffect(lootVfx, position);
}

Routine CollectionManager::Fly(Object* pickup, Transform* icon, glm::vec3 offset, float fromScale) {
    // Physics must not move the body while the loop below sets its position.
    if (Rigidbody* body = pickup->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    const glm::vec3 start = pickup->transform().Position();
    // Without an icon or a camera the target stays at the start, and the pickup shrinks where it
    // is.
    glm::vec3 target = start;
    const Camera* camera = Camera::Main();
    if (icon != nullptr && camera != nullptr) {
        const glm::vec2 screen = RectTransform::Of(icon->gameObject())->ScreenPosition();
        target = camera->ScreenToWorldPoint(
            {screen.x + offset.x, screen.y + offset.y, flyDepth + offset.z});
    }
    // Despite its name, flySpeed is a duration. At 0.3 of 0.6 seconds k is 0.5: the pickup is
    // halfway and a fromScale of 0.65 has shrunk to 0.325. The target was fixed before the loop
    // and does not follow a moving icon.
    for (float t = 0.0f; t < flySpeed; t += Time::deltaTime()) {
        const float k = glm::clamp(t / flySpeed, 0.0f, 1.0f);
        pickup->transform().SetPosition(start + (target - start) * k);
        pickup->transform().SetLocalScale(glm::vec3(fromScale * (1.0f - k)));
        co_await NextFrame();
    }
    PlayEffect(despawnFx, pickup->transform().Position());
    // Both pointers can be null and would then compare equal, so the second test sends a flight
    // without an icon to the collection bump.
    if (icon == keyUITransform && icon != nullptr) {
        AddKey();
    } else {
        BumpUI();
    }
    // Comes last, because the pool may reuse the object once it is returned; its position is read
    // for the effect before that.
    Pool::Despawn(pickup);
}

void CollectionManager::BumpUI() {
    if (collectionUITransform != nullptr) StartRoutine(Bump(collectionUITransform));
}

// Only bumps the key icon; no count of keys is changed here.
void CollectionManager::AddKey() {
    if (keyUITransform != nullptr) StartRoutine(Bump(keyUITransform));
}

Routine CollectionManager::Bump(Transform* icon) {
    const glm::vec3 target = startScale + glm::vec3(1.0f) * bumpMultiplier;
    for (float t = 0.0f; t < bumpTime * 0.5f; t += Time::smoothDeltaTime()) {
        icon->SetLocalScale(glm::mix(startScale, target, glm::clamp(t, 0.0f, 1.0f)));
        co_await NextFrame();
    }
    for (float t = 0.0f; t < bumpTime * 2.0f; t += Time::smoothDeltaTime()) {
        icon->SetLocalScale(glm::mix(icon->LocalScale(), startScale, glm::clamp(t, 0.0f, 1.0f)));
        co_await NextFrame();
    }
    // The steps above only approach the resting scale, so it is set exactly at the end.
    icon->SetLocalScale(startScale);
}
