// Small geometry helpers for things that fly across the table: coins flying to the balance, the
// thrown dynamite.
#pragma once

#include <glm/vec3.hpp>

class MoreMaths {
public:
    /// True if any of the three coordinates is NaN.
    static bool IsNaN(glm::vec3 toCheck);

    /// Cubic Bézier from start to end with the control points at 1/4 and 3/4 of the straight
    /// line: straight motion that eases in and out. `t` is not clamped.
    static glm::vec3 Blerp(glm::vec3 startPos, glm::vec3 endPos, float t);
    /// As above, but both control points are lifted to the height `controlPointY`: an arc.
    static glm::vec3 Blerp(glm::vec3 startPos, glm::vec3 endPos, float controlPointY, float t);
    /// Cubic Bézier through the two given control points.
    static glm::vec3 Blerp(glm::vec3 startPos, glm::vec3 endPos, glm::vec3 controlPoint1,
                           glm::vec3 controlPoint2, float t);
    /// The spherical interpolation of two vectors: the direction turns by the angle between
    /// them and the length changes linearly, at `t` (clamped to 0 … 1).
    static glm::vec3 Slerp(glm::vec3 a, glm::vec3 b, float t);
};
