/*
 * Holds colour keys that the constructor makes non-empty, clamped and sorted, which Evaluate
 * relies on when it reads both ends and walks the pairs between them.
 */
#include "platform/render/gradient.h"

#include <glm/common.hpp>

#include <algorithm>

Gradient::Gradient(std::vector<GradientKey> keyList) : keys(std::move(keyList)) {
    if (keys.empty()) keys.push_back({0.0f, glm::vec4(1.0f)});
    for (auto& key : keys)
        key.time = glm::clamp(key.time, 0.0f, 1.0f);
    // Stable, so keys sharing a time keep their given order and form a hard step.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Gradient Gradient::Constant(glm::vec4 color) {
    return Gradient({{0.0f, color}});
}

Gradient Gradient::Linear(glm::vec4 start, glm::vec4 end) {
    return Gradient({{0.0f, start}, {1.0f, end}});
}

glm::vec4 Gradient::Evaluate(float t) const {
    // Written as a negation so that a NaN t also gets the first colour.
    if (!(t > keys.front().time)) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const GradientKey& a = keys[i - 1];
            const GradientKey& b = keys[i];
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 blends by 0.1 / 0.4 = 0.25.
            return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}
