#include "core/more_maths.h"

#include <glm/common.hpp>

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
    p1.y = controlPointY;
    p2.y = controlPointY;
    return Blerp(startPos, endPos, p1, p2, t);
}

glm::vec3 MoreMaths::Blerp(glm::vec3 startPos, glm::vec3 endPos, glm::vec3 controlPoint1,
                           glm::vec3 controlPoint2, float t) {
    const float s = 1.0f - t;
    return (s * s * s) * startPos + (3.0f * s * s * t) * controlPoint1 +
           (3.0f * s * t * t) * controlPoint2 + (t * t * t) * endPos;
}
