#include "progression/triangle.h"

#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/random/random.h"

#include <cmath>

glm::vec3 Triangle::Point(int index) const {
    const Transform* point = points[index];
    if (point == nullptr) {
        Log::Error("Triangle: point {} is not set; using the origin", index);
        return glm::vec3(0.0f);
    }
    return point->Position();
}

glm::vec3 Triangle::GetRandomPointWithY(float y) const {
    // Taking the square root of one draw spreads the points evenly over the area instead of
    // bunching them at corner A.
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    const float s = std::sqrt(r1);
    const glm::vec3 a = A();
    const glm::vec3 b = B();
    const glm::vec3 c = C();
    const float wa = 1.0f - s;
    const float wb = s * (1.0f - r2);
    const float wc = s * r2;
    return {wa * a.x + wb * b.x + wc * c.x, y, wa * a.z + wb * b.z + wc * c.z};
}
