// What the push, the upgrades and the ad rewards ask of the collection of collectibles. The
// collection manager registers itself as Hook<ICollection>; without it nothing drops and nothing
// is owned.
#pragma once

#include "platform/engine/hook.h"
#include "platform/pool/pool.h"

#include <vector>

class ICollection {
public:
    virtual ~ICollection() = default;
    /// Chances per push, checked in order, of dropping a collectible.
    virtual const std::vector<float>& CollectiblesChances() const = 0;
    /// The template of the first kind, in collection order, not at its maximum whose chance is at
    /// least `chance`; no template when there is none.
    virtual ObjectTemplate GetCollectible(float chance) const = 0;
    /// The sum over all kinds of weight multiplier × pieces owned; the push value is multiplied
    /// by 1 + this.
    virtual float GetTotalWeightMultiplier() const = 0;
    /// Every kind is at its maximum: rewards that would drop collectibles pay gold instead.
    virtual bool IsComplete() const = 0;
    /// A collectible's worth in push values once the collection is complete.
    virtual float CollectionToMoneyMultiplier() const = 0;
    /// The template of a kind drawn uniformly among those not at their maximum.
    virtual ObjectTemplate GetRandomCollectibleNoChance() const = 0;
};

/// The collection's weight multiplier; 0 when there is no collection.
inline float CollectionWeightMultiplier() {
    const ICollection* collection = Hook<ICollection>::Get();
    return collection != nullptr ? collection->GetTotalWeightMultiplier() : 0.0f;
}
