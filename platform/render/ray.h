// A half-line in world space: what a finger on the screen points at, for physics queries.
#pragma once

#include <glm/vec3.hpp>

struct Ray {
    glm::vec3 origin{0.0f};
    /// Unit length.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
