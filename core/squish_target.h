// A looping squash-and-stretch on a play-area object (a pickup waiting to be tapped, a shop
// item): it flattens and widens, then stretches back up, again and again while enabled, and
// returns to its own shape when disabled.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"

#include <glm/vec3.hpp>

class Transform;

class SquishTarget : public Behaviour {
public:
    /// The object squashed (this object when unset).
    Transform* squishRoot = nullptr;
    /// Half-cycles per second, and the squash factor (above 1).
    float squishSpeed = 2.0f;
    float squishStrength = 1.15f;
    /// The height factor of the squashed pose.
    float transitionStrength = 0.92f;
    /// The transform in use, and its pose when enabled.
    Transform* t = nullptr;
    glm::vec3 startScale{1.0f};
    glm::vec3 startPos{0.0f};
    /// Phase offset of the shop items' squish (unused by the loop).
    float shopSquishInitOffset = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Squish();
    /// One half-cycle toward the given pose.
    Routine MoveTo(glm::vec3 scale, glm::vec3 position);

    RoutineHandle running;
};
