/*
 * Computes points on cubic curves and turns between vectors, without keeping any state. The
 * shorter Blerp forms only place the two control points and leave the sum to the last one.
 */
#include "core/more_maths.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

bool MoreMaths::IsNaN(glm::vec3 toCheck) {
    return std::isnan(toCheck.x) || std::isnan(toCheck.y) || std::isnan(toCheck.z);
}

glm::vec3 MoreMaths::Blerp(glm::vec3 startPos, glm::vec3 endPos, float t) {
    return Blerp(startPos, endPos, glm::mix(startPos, endPos, 0.25f),
                 glm::mix(startPos, endPos, 0.75f), t);
}

glm::vec3 MoreMaths::Blerp(glm::vec3 startPos, glm::vec3 endPos, float controlPointY, float t) {
    glm::vec3 p1 = glm::mix(startPos, endPos, 0.25f);
    glm::vec3 p2 = glm::mix(startPos, endPos, 0.75f);
    // The arc stays below this height when both ends do: with ends at 0 and control points at 8,
    // its top is 6.
    p1.y = controlPointY;
    p2.y = controlPointY;
    return Blerp(startPos, endPos, p1, p2, t);
}

glm::vec3 MoreMaths::Blerp(glm::vec3 startPos, glm::vec3 endPos, glm::vec3 controlPoint1,
                           glm::vec3 controlPoint2, float t) {
    // At `t` 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
    const float s = 1.0f - t;
    return (s * s * s) * startPos + (3.0f * s * s * t) * controlPoint1 +
           (3.0f * s * t * t) * controlPoint2 + (t * t * t) * endPos;
}

glm::vec3 MoreMaths::Slerp(glm::vec3 a, glm::vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    constexpr float kTiny = 1e-6f;
    // A vector this short has no usable direction, and dividing by its length could give NaN.
    if (lengthA < kTiny || lengthB < kTiny) return a + (b - a) * t;
    const glm::vec3 dirA = a / lengthA;
    const glm::vec3 dirB = b / lengthB;
    // Rounding can push the dot product just past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(dirA, dirB), -1.0f, 1.0f);
    // The part of `dirB` at right angles to `dirA`. For (2, 0, 0) and (0, 4, 0) at 0.5, the result
    // is 45 degrees between them with length 3.
    const glm::vec3 across = dirB - dirA * cosine;
    const float acrossLength = glm::length(across);
    const float length = lengthA + (lengthB - lengthA) * t;
    // Parallel (or opposite) vectors have no plane to turn in: blend straight.
    if (acrossLength < kTiny) return glm::normalize(dirA + (dirB - dirA) * t) * length;
    const float angle = std::acos(cosine) * t;
    return (dirA * std::cos(angle) + (across / acrossLength) * std::sin(angle)) * length;
}
