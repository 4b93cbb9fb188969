// The camera shake: stress (trauma, 0 … 1) shakes the camera's local pose with smooth noise,
// fading linearly by one unit per second; the camera ends exactly where it was.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec3.hpp>

class StressReceiver : public Behaviour {
public:
    /// 0 … 1.
    float _trauma = 0.0f;
    /// Shake = trauma ^ TraumaExponent.
    float TraumaExponent = 1.0f;
    /// Degrees about each axis and world units along each axis at full shake.
    glm::vec3 MaximumAngularShake{5.0f, 5.0f, 5.0f};
    glm::vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};
    /// The offsets applied last frame.
    glm::vec3 _lastPosition{0.0f};
    glm::vec3 _lastRotation{0.0f};

    /// Adds `stress` to the trauma (kept within 0 … 1); nothing with reduced motion on.
    void InduceStress(float stress);
    void Update() override;
};
