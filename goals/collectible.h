// A collectible figurine in its two roles: an entry of the collection (the figurine in the
// collection window, counting the pieces owned and greyed out until the first) and a pickup
// dropped on the table, which joins the collection when tapped, or by itself after
// AUTO_LOOT_DELAY seconds, and flies to the collection icon.
#pragma once

#include "core/i_collectible.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <glm/vec4.hpp>

class Image;

class Collectible : public Behaviour, public ICollectible {
public:
    /// Seconds after which an untouched pickup takes itself.
    static constexpr float AUTO_LOOT_DELAY = 10.0f;
    /// The pickup's size on the table, and at the start of its flight.
    static constexpr float kTableScale = 0.55f;
    static constexpr float kFlightScale = 0.65f;

    /// The kind: the entry's position in the collection.
    int id = 0;
    int maxToComplete = 10;
    /// Chance threshold, 0 to 1, of the kind per push.
    float spawnChance = 0.005f;
    /// Push-value bonus per owned piece.
    float weightMultiplier = 0.0f;
    /// An entry of the collection, not a pickup.
    bool IsUIItem = false;
    /// The colour of an entry not owned yet.
    glm::vec4 disabledTint{0.15f, 0.15f, 0.2f, 0.85f};
    /// The entry's picture in the window (tinted while nothing is owned).
    Image* picture = nullptr;
    /// Pieces owned (entries only).
    int Owned = 0;
    /// The pickup has been taken.
    bool isLooted = false;

    void Collect() override;
    void AutoCollect() override;
    int GetID() const override { return id; }
    void SetId(int value) { id = value; }
    int GetOwned() const override { return Owned; }
    int GetMax() const override { return maxToComplete; }

    void OnSpawn() override;
    void OnDespawn() override;
    void OnDestroy() override;
    void Update() override;

private:
    /// Out of the pool and on the table (not yet taken, not returned).
    bool onTable = false;
    RoutineHandle flight;
};
