/*
 * Runs an endless routine that eases a transform between two poses derived from the one captured
 * on enabling. Disabling stops the routine before writing that captured pose back, so the next
 * enabling measures from the resting shape and the deformation does not build up.
 */
#include "core/squish_target.h"

#include "core/more_maths.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

void SquishTarget::OnEnable() {
    t = squishRoot != nullptr ? squishRoot : &transform();
    startScale = t->LocalScale();
    startPos = t->LocalPosition();
    running = StartRoutine(Squish());
}

void SquishTarget::OnDisable() {
    StopRoutine(running);
    if (t == nullptr) return;
    t->SetLocalScale(startScale);
    t->SetLocalPosition(startPos);
}

Routine SquishTarget::MoveTo(glm::vec3 scale, glm::vec3 position) {
    const glm::vec3 fromScale = t->LocalScale();
    const glm::vec3 fromPos = t->LocalPosition();
    for (float progress = 0.0f; progress < 1.0f;) {
        // The cap makes the last step land on exactly 1; at squishSpeed 2 a half-cycle takes about
        // half a second.
        progress = std::min(1.0f, progress + Time::smoothDeltaTime() * squishSpeed);
        t->SetLocalScale(MoreMaths::Slerp(fromScale, scale, progress));
        t->SetLocalPosition(MoreMaths::Slerp(fromPos, position, progress));
        co_await NextFrame{};
    }
}

Routine SquishTarget::Squish() {
    const glm::vec3 squashed{startScale.x * squishStrength, startScale.y / squishStrength,
                             startScale.z};
    const glm::vec3 stretched{startScale.x / squishStrength, startScale.y * squishStrength,
                              startScale.z};
    // The height is scaled, not offset: a startPos.y of 1 sinks to 0.92 and rises to about 1.087,
    // while 0 stays at 0.
    const glm::vec3 low{startPos.x, startPos.y * transitionStrength, startPos.z};
    const glm::vec3 high{startPos.x, startPos.y / transitionStrength, startPos.z};
    for (;;) {
        co_await MoveTo(squashed, low);
        co_await MoveTo(stretched, high);
    }
}
