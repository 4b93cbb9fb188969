#include "core/squish_target.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

glm::vec3 SlerpVector(glm::vec3 a, glm::vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    constexpr float kTiny = 1e-6f;
    if (lengthA < kTiny || lengthB < kTiny) return a + (b - a) * t;
    const glm::vec3 dirA = a / lengthA;
    const glm::vec3 dirB = b / lengthB;
    const float cosine = std::clamp(glm::dot(dirA, dirB), -1.0f, 1.0f);
    const glm::vec3 across = dirB - dirA * cosine;
    const float acrossLength = glm::length(across);
    const float length = lengthA + (lengthB - lengthA) * t;
    // Parallel (or opposite) vectors have no plane to turn in: blend straight.
    if (acrossLength < kTiny) return glm::normalize(dirA + (dirB - dirA) * t) * length;
    const float angle = std::acos(cosine) * t;
    return (dirA * std::cos(angle) + (across / acrossLength) * std::sin(angle)) * length;
}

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
        progress = std::min(1.0f, progress + Time::smoothDeltaTime() * squishSpeed);
        t->SetLocalScale(SlerpVector(fromScale, scale, progress));
        t->SetLocalPosition(SlerpVector(fromPos, position, progress));
        co_await NextFrame{};
    }
}

Routine SquishTarget::Squish() {
    const glm::vec3 squashed{startScale.x * squishStrength, startScale.y / squishStrength,
                             startScale.z};
    const glm::vec3 stretched{startScale.x / squishStrength, startScale.y * squishStrength,
                              startScale.z};
    const glm::vec3 low{startPos.x, startPos.y * transitionStrength, startPos.z};
    const glm::vec3 high{startPos.x, startPos.y / transitionStrength, startPos.z};
    for (;;) {
        co_await MoveTo(squashed, low);
        co_await MoveTo(stretched, high);
    }
}
