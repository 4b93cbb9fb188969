// The pusher companion: a hand beside the button that pushes it by itself, once every 1/speed
// seconds, or once per press-and-release animation when that takes longer. A change of speed
// (a level bought) takes effect at the next push.
#pragma once

#include "core/level_manager.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <glm/gtc/quaternion.hpp>

class ICompanionPace;
class Transform;

class ButtonPusher : public Behaviour {
public:
    /// The companion's data: its speed is pushes per second.
    const ICompanionPace* data = nullptr;
    /// Speed of each pose change (a pose takes about 1/animSpeed seconds).
    float animSpeed = 4.0f;
    /// Transforms whose rotations are the pressed and the rest pose.
    Transform* pushTargetRotation = nullptr;
    Transform* releaseTargetRotation = nullptr;

    /// Takes the rest pose and starts pushing (run by the level manager's object, so the
    /// pushing goes on through a switch of play area).
    void Start() override;
    void OnDestroy() override { tapping.Stop(); }

private:
    HostedRoutine tapping;
    Routine TapTap();
    /// Turns from the current rotation to `target`'s, one step per frame.
    Routine Pose(const Transform* target);
};
