// Switches a dropped object's collider on after a short delay, so that it falls from the pipe
// before it can be collected. The wait runs on the level manager's object: a switch of play
// area while the object falls does not leave its collider off for good.
#pragma once

#include "core/level_manager.h"
#include "platform/engine/behaviour.h"

class Collider;

class ColliderWake : public Behaviour {
public:
    /// Switches `collider` off now and on again after `delaySeconds` of game time.
    static void After(Collider* collider, float delaySeconds);

    /// A wake still waiting is dropped with its object.
    void OnDespawn() override { wake.Stop(); }
    void OnDestroy() override { wake.Stop(); }

private:
    HostedRoutine wake;
};
