// The key a lucky push drops on the table: a tap (or ten seconds untouched) adds a key to the
// player's balance, and the key flies to the key count's icon.
#pragma once

#include "core/i_lootable.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <glm/vec3.hpp>

class Rigidbody;

class SpinKey : public Behaviour, public ILootable {
public:
    /// Seconds after which an untouched key takes itself.
    static constexpr float AUTO_LOOT_DELAY = 10.0f;
    /// Where the flight ends, from the key icon's screen point (pixels across, depth).
    static constexpr glm::vec3 kIconOffset{-15.0f, 0.0f, 2.0f};

    Rigidbody* rb = nullptr;
    bool isLooted = false;

    void Awake() override;
    void Loot() override;
    void AutoLoot() override;
    void OnSpawn() override;
    void OnDespawn() override;

private:
    void SetPhysics(bool on);

    RoutineHandle lootRoutine;
};
