// The collection of collectible figurines: pushes sometimes drop one, and every owned piece
// raises the push value. The collection itself is built with its window and items; until then
// nothing is owned and nothing drops.
#pragma once

#include "core/i_collection.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/hook.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

#include <vector>

class Object;

class CollectionManager : public Behaviour, public ICollection {
public:
    static CollectionManager* Instance() { return Singleton<CollectionManager>::Get(); }

    void Awake() override {
        if (Singleton<CollectionManager>::Register(this, SingletonPolicy::KeepFirst))
            Hook<ICollection>::Register(this);
    }

    /// Chances per push, checked in order, of dropping a collectible.
    std::vector<float> collectiblesChances;

    /// The sum over all kinds of weight multiplier × pieces owned; the push value is multiplied
    /// by 1 + this.
    float GetTotalWeightMultiplier() const override { return 0.0f; }
    /// Every kind is at its maximum: rewards that would drop collectibles pay gold instead.
    bool IsComplete() const override { return false; }
    /// A collectible's worth in push values once the collection is complete.
    float CollectionToMoneyMultiplier() const override { return 0.0f; }
    /// The template of a kind drawn uniformly among those not at their maximum.
    ObjectTemplate GetRandomCollectibleNoChance() const override { return {}; }
    /// The collectible template to drop for the chance `chance` of collectiblesChances.
    const std::vector<float>& CollectiblesChances() const override { return collectiblesChances; }
    Object* GetCollectible(float chance) override {
        (void)chance;
        return nullptr;
    }
};
