// The rewards standing on the piggy-bank lane. Each one watches the rolling pig: when the lane
// has carried it up to the pig, it bursts, the pig shrinks a little, its coins are thrown off the
// lane and its chests pop. They are the show of a roll; the pay-out is the reward window alone.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/pool/pool.h"

#include <glm/vec2.hpp>

class Rigidbody;
class Transform;

class PigReward : public Behaviour {
public:
    /// Played where the reward bursts (destroyed after 2 s).
    ObjectTemplate destroyEffect;
    /// Seconds a burst effect stays.
    static constexpr float kEffectSeconds = 2.0f;

    void OnEnable() override;
    void Start() override;

    /// The burst: haptics, the pig shrinks, the effect, coins thrown and chests popped.
    void DestroyAll();
    bool Destroyed() const { return destroyed; }

private:
    Routine WatchPig();

    Transform* pig = nullptr;
    bool destroyed = false;
    RoutineHandle watching;
};

/// A coin of a reward: thrown off the lane when its reward bursts.
class PigCoinReward : public Behaviour {
public:
    Rigidbody* rigidbody = nullptr;
    /// The throw's force, drawn in this range.
    glm::vec2 minMaxThrowForce{15.0f, 30.0f};

    void Throw();
};

/// A chest of a reward: pops (two bursts of its reward's effect) and hides.
class PigChestReward : public Behaviour {
public:
    void Pop(const ObjectTemplate& effect);
};
