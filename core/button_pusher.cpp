/*
 * Runs an endless push cycle that turns the hand between two rotations and presses the active
 * button. Each round of TapTap reads the speed afresh, pushes, waits for the pressed pose,
 * releases, waits for the rest pose and then sleeps for what is left of the period.
 */
#include "core/button_pusher.h"

#include "core/i_companion_pace.h"
#include "core/raycast_button_push.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <cmath>

namespace {

/// Seconds a pusher without a usable speed waits before it looks again.
constexpr float kIdleRecheckSeconds = 1.0f;

}  // namespace

void ButtonPusher::Start() {
    if (releaseTargetRotation != nullptr)
        transform().SetRotation(releaseTargetRotation->Rotation());
    tapping.Start(*this, TapTap());
}

Routine ButtonPusher::Pose(const Transform* target) {
    const glm::quat from = transform().Rotation();
    // Without a target the hand stays still but takes the same time, which keeps the rhythm.
    const glm::quat to = target != nullptr ? target->Rotation() : from;
    for (float t = 0.0f; t <= 1.0f;) {
        t += Time::deltaTime() * animSpeed;
        transform().SetRotation(glm::slerp(from, to, std::min(t, 1.0f)));
        co_await EndOfFrame{};
    }
}

Routine ButtonPusher::TapTap() {
    for (;;) {
        const float speed = data != nullptr ? data->CurrentSpeed_perSec() : 0.0f;
        // A companion at level 0 (or a curve that gives no speed) does not push.
        if (!(speed > 0.0f) || !std::isfinite(speed)) {
            co_await WaitForSeconds(kIdleRecheckSeconds);
            continue;
        }
        RaycastButtonPush* button = RaycastButtonPush::Active();
        if (button != nullptr) button->Push();
        co_await Pose(pushTargetRotation);
        // The active button may change during the pose, so the old pointer is only compared, and
        // used only if it is still the active one.
        if (button != nullptr && RaycastButtonPush::Active() == button) button->Release();
        co_await Pose(releaseTargetRotation);
        // The two poses use up 2/animSpeed of the period: at animSpeed 4 and speed 1 the rest is 1
        // - 0.5 = 0.5 s, and from speed 2 upwards there is none.
        const float rest = 1.0f / speed - 2.0f / animSpeed;
        if (rest > 0.0f) co_await WaitForSeconds(rest);
    }
}
