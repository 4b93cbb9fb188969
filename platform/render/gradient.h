// A colour ramp over 0 … 1 (RGBA, alpha included): a trail's colour from head to tail, a
// particle's colour over its life.
#pragma once

#include <glm/vec4.hpp>

#include <vector>

struct GradientKey {
    /// Position on the ramp, 0 … 1.
    float time = 0.0f;
    glm::vec4 color{1.0f};
};

class Gradient {
public:
    /// White, opaque everywhere.
    Gradient() = default;
    /// Keys are sorted by time; times are clamped to 0 … 1.
    explicit Gradient(std::vector<GradientKey> keys);
    static Gradient Constant(glm::vec4 color);
    /// From `start` at 0 to `end` at 1.
    static Gradient Linear(glm::vec4 start, glm::vec4 end);

    /// Linear blend between the neighbouring keys; the first or last key's colour beyond them.
    glm::vec4 Evaluate(float t) const;
    const std::vector<GradientKey>& Keys() const { return keys; }

private:
    std::vector<GradientKey> keys{{0.0f, glm::vec4(1.0f)}};
};
