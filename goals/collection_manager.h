// The collection of collectible figurines: pushes sometimes drop one from the pipe, rewards drop
// others, and every owned piece raises the push value by its kind's weight. A kind at its
// maximum no longer drops; once every kind is complete, rewards that would drop collectibles pay
// gold instead. It also flies taken pieces and keys to their icons and bumps the icons.
#pragma once

#include "core/i_collection.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class Collectible;
class ICollectible;
class Object;
class Transform;

class CollectionManager : public Behaviour, public ICollection {
public:
    static CollectionManager* Instance() { return Singleton<CollectionManager>::Get(); }

    /// Stored pieces owned of a kind: this followed by the kind's id.
    static constexpr const char* COLLECTIBLE_ID_PREFIX = "COLLECTIBLE_ID_PREFIX";

    /// The entries of the collection, in id order.
    std::vector<Collectible*> collectibles;
    /// The pickup template of each entry, parallel to `collectibles`.
    std::vector<ObjectTemplate> collectiblePrefabs;
    /// A piece's worth in push values once the collection is complete.
    float collectionToMoneyMultiplier = 10.0f;
    /// The collection icon and the key icon of the play screen (their Transforms bump).
    Transform* collectionUITransform = nullptr;
    Transform* keyUITransform = nullptr;
    /// Offset of the flight target from the icon (screen pixels across, world units of depth)
    /// and flight time (seconds).
    glm::vec3 flyOffset{0.0f};
    float flySpeed = 0.6f;
    /// Depth in front of the camera of the icons' world points (world units).
    float flyDepth = 6.0f;
    /// Played where a pickup is taken, and where it vanishes.
    ObjectTemplate lootVfx;
    ObjectTemplate despawnFx;
    /// Growth of an icon bump (added to its scale) and its time (seconds).
    float bumpMultiplier = 0.3f;
    float bumpTime = 0.4f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::vector<Collectible*>& Collectibles() const { return collectibles; }
    const std::vector<float>& CollectiblesChances() const override { return collectiblesChances; }
    bool IsComplete() const override { return isComplete; }
    float CollectionToMoneyMultiplier() const override { return collectionToMoneyMultiplier; }

    ObjectTemplate GetCollectible(float chance) const override;
    /// GetCollectible with a chance drawn from 0 … the largest chance left.
    ObjectTemplate GetRandomCollectible() const;
    ObjectTemplate GetRandomCollectibleNoChance() const override;
    float GetTotalWeightMultiplier() const override;
    /// Pieces that complete the whole collection, and pieces owned.
    int CompleteCollectionCount() const;
    int CurrentCollectionCount() const;

    /// A piece was taken (the hub's OnCollectibleLooted): one more of its kind, up to the max.
    void AddToCollection(ICollectible* collectible);
    void UpdateCollectibleSpawnChances();
    void CheckForCompleteCollection();

    /// Bumps the collection icon, or the key icon.
    void BumpUI();
    void AddKey();

    /// Plays the effect of a piece or a key taken at `position`.
    void PlayLootVfx(glm::vec3 position) const;

    /// Flies `pickup` from where it is to the world point under `icon`, its screen point moved
    /// by `offset` (pixels across, depth),
    /// shrinking from `fromScale` to nothing; then the vanishing effect, the bump of `icon` and
    /// back to the pool. Start it on an object that outlives the pickup.
    Routine Fly(Object* pickup, Transform* icon, glm::vec3 offset, float fromScale);

private:
    Routine Bump(Transform* icon);
    /// Loads every entry's pieces owned from the store.
    void LoadOwned();

    std::vector<Collectible*> notMaxedCollectibles;
    std::vector<float> collectiblesChances;
    bool isComplete = false;
    glm::vec3 startScale{1.0f};
    bool subscribed = false;
};
