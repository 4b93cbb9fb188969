/*
 * Stores the raster and blends single pixels into it, and computes the signed distances that
 * describe shapes. Fill() in the header joins the two: it evaluates a distance at a pixel's
 * normalised centre, turns it into coverage and passes that to Blend().
 */
#include "platform/ui/pixel_canvas.h"

#include <cmath>

// Sizes below 1 become 1. The buffer is sized through this-> to read the clamped members, not the
// parameters; they are declared before pixels and so are already set.
PixelCanvas::PixelCanvas(int width, int height)
    : width(glm::max(width, 1)),
      height(glm::max(height, 1)),
      pixels(static_cast<size_t>(this->width) * static_cast<size_t>(this->height),
             glm::vec4(0.0f)) {}

glm::vec4 PixelCanvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void PixelCanvas::Blend(int x, int y, glm::vec4 color, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    glm::vec4& dst =
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    const float srcAlpha = glm::clamp(color.a * coverage, 0.0f, 1.0f);
    const float outAlpha = srcAlpha + dst.a * (1.0f - srcAlpha);
    if (outAlpha <= 0.0f) {
        // Keep the colour under fully transparent pixels, so filtered edges do not darken.
        dst = glm::vec4(glm::vec3(color), 0.0f);
        return;
    }
    // Division by outAlpha keeps the colour straight: half-opaque white over a clear pixel stays
    // white at alpha 0.5, while over opaque black it becomes grey 0.5 at alpha 1.
    const glm::vec3 rgb =
        (glm::vec3(color) * srcAlpha + glm::vec3(dst) * dst.a * (1.0f - srcAlpha)) / outAlpha;
    dst = glm::vec4(glm::clamp(rgb, 0.0f, 1.0f), outAlpha);
}

glm::vec2 PixelCanvas::Normalised(int x, int y) const {
    // Samples pixel centres: on a 4 by 4 canvas pixel (0, 0) is (-0.75, 0.75). Row 0 is the top,
    // hence the flipped y.
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f,
            1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f};
}

float Sdf::Box(glm::vec2 q, glm::vec2 center, glm::vec2 halfSize, float radius) {
    // Measures against a box shrunk by the radius, then takes the radius off the distance, which
    // rounds the corners.
    const glm::vec2 d = glm::abs(q - center) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(d, glm::vec2(0.0f))) + glm::min(glm::max(d.x, d.y), 0.0f) - radius;
}

float Sdf::Capsule(glm::vec2 q, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 pa = q - a;
    const glm::vec2 ba = b - a;
    // The nearest point's fraction along the bar. The tiny minimum avoids dividing by zero when a
    // equals b, leaving a circle.
    const float h = glm::clamp(glm::dot(pa, ba) / glm::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float Sdf::Polygon(glm::vec2 q, std::span<const glm::vec2> v) {
    if (v.size() < 3) return 1e9f;
    // d stays squared until the return, so one square root is enough.
    float d = glm::dot(q - v[0], q - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = q - v[i];
        const glm::vec2 b =
            w - e * glm::clamp(glm::dot(w, e) / glm::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        d = glm::min(d, glm::dot(b, b));
        // Crossing count by the winding of each edge against the point.
        const bool c1 = q.y >= v[i].y;
        const bool c2 = q.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        // An edge counts only when q.y lies between its ends, lower end included and upper end
        // excluded, so a corner level with q is not counted twice and horizontal edges do not
        // count.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float Sdf::Star(glm::vec2 q, glm::vec2 center, float outer, float inner) {
    // Folded into one tenth of the star by its mirror lines, then the distance to one edge.
    const glm::vec2 k1(0.809016994f, -0.587785252f);
    const glm::vec2 k2(-k1.x, k1.y);
    glm::vec2 p = q - center;
    p.x = std::abs(p.x);
    p -= 2.0f * glm::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * glm::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= outer;
    const float ratio = outer > 0.0f ? inner / outer : 0.0f;
    // With the tip now at the origin, this is the vector to the neighbouring inner corner divided
    // by outer. That is why h runs from 0 to outer.
    const glm::vec2 edge = ratio * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
    const float h = glm::clamp(glm::dot(p, edge) / glm::dot(edge, edge), 0.0f, outer);
    const float side = p.y * edge.x - p.x * edge.y;
    return glm::length(p - edge * h) * (side >= 0.0f ? 1.0f : -1.0f);
}
