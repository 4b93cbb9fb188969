#include "ui/stress_receiver.h"

#include "core/accessibility.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <glm/gtc/noise.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace {

/// How fast the noise moves (channels per second).
constexpr float kNoiseSpeed = 25.0f;

/// The turn of an offset in degrees about each local axis.
glm::quat Turn(glm::vec3 degrees) {
    return glm::quat(glm::radians(degrees));
}

/// Noise channel `k` now, in -1 … 1.
float Channel(int k, float time) {
    // Perlin noise in 0 … 1, centred.
    const float noise = 0.5f + 0.5f * glm::perlin(glm::vec2(static_cast<float>(k), time));
    return 2.0f * noise - 1.0f;
}

}  // namespace

void StressReceiver::InduceStress(float stress) {
    // A player who asked for less motion never sees the camera shake.
    if (Accessibility::ReducedMotion()) return;
    _trauma = std::clamp(_trauma + stress, 0.0f, 1.0f);
}

void StressReceiver::Update() {
    const float shake = std::pow(_trauma, TraumaExponent);
    Transform& t = transform();
    if (shake > 0.0f) {
        const float time = Time::time() * kNoiseSpeed;
        const glm::vec3 position = MaximumTranslationShake *
                                   glm::vec3(Channel(0, time), Channel(1, time), Channel(2, time)) *
                                   shake;
        const glm::vec3 rotation = MaximumAngularShake *
                                   glm::vec3(Channel(3, time), Channel(4, time), Channel(5, time)) *
                                   shake;
        t.SetLocalPosition(t.LocalPosition() + position - _lastPosition);
        // Turned as offsets on the local rotation, so taking the last one back is exact.
        t.SetLocalRotation(t.LocalRotation() * glm::inverse(Turn(_lastRotation)) * Turn(rotation));
        _lastPosition = position;
        _lastRotation = rotation;
        _trauma = std::max(0.0f, _trauma - Time::deltaTime());
    } else if (_lastPosition != glm::vec3(0.0f) || _lastRotation != glm::vec3(0.0f)) {
        t.SetLocalPosition(t.LocalPosition() - _lastPosition);
        t.SetLocalRotation(t.LocalRotation() * glm::inverse(Turn(_lastRotation)));
        _lastPosition = glm::vec3(0.0f);
        _lastRotation = glm::vec3(0.0f);
    }
}
