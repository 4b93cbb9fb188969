// A small RGBA raster that the sprite art is painted on, shape by shape. Shapes are given by a
// signed distance (negative inside) in normalised coordinates: the canvas spans -1 … 1 on both
// axes with y up; edges are anti-aliased from the distance, so every icon is smooth at any size.
#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <vector>

class PixelCanvas {
public:
    PixelCanvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    /// Straight (not premultiplied) RGBA, 0 … 1; transparent outside the canvas.
    glm::vec4 Get(int x, int y) const;
    /// Lays `color` over the pixel, `coverage` (0 … 1) of it.
    void Blend(int x, int y, glm::vec4 color, float coverage);

    /// Paints a shape: `distance(q)` is its signed distance at the normalised point q,
    /// `color(q)` its colour there. `softness` widens the edge (1: a crisp anti-aliased edge,
    /// more: a blur that many pixels wide, for shadows and glows).
    template <class Distance, class Color>
    void Fill(Distance distance, Color color, float softness = 1.0f) {
        const float pixelsPerUnit = 0.5f * static_cast<float>(width);
        const float spread = glm::max(softness, 1.0f);
        // Distances change by at most one unit per unit moved, so a block whose middle is far
        // enough outside the shape is skipped whole.
        const float blockReach = 0.5f * spread + kBlock * 0.7072f;
        for (int by = 0; by < height; by += kBlock) {
            for (int bx = 0; bx < width; bx += kBlock) {
                const glm::vec2 middle =
                    Normalised(bx, by) +
                    glm::vec2(0.5f, -0.5f) * (static_cast<float>(kBlock - 1) / pixelsPerUnit);
                if (distance(middle) * pixelsPerUnit > blockReach) continue;
                for (int y = by; y < glm::min(by + kBlock, height); ++y) {
                    for (int x = bx; x < glm::min(bx + kBlock, width); ++x) {
                        const glm::vec2 q = Normalised(x, y);
                        const float coverage =
                            glm::clamp(0.5f - distance(q) * pixelsPerUnit / spread, 0.0f, 1.0f);
                        if (coverage > 0.0f) Blend(x, y, color(q), coverage);
                    }
                }
            }
        }
    }
    template <class Distance>
    void Fill(Distance distance, glm::vec4 color, float softness = 1.0f) {
        Fill(
            distance, [color](glm::vec2) { return color; }, softness);
    }

    /// The normalised point at the centre of pixel (x, y).
    glm::vec2 Normalised(int x, int y) const;

private:
    static constexpr int kBlock = 8;

    int width;
    int height;
    std::vector<glm::vec4> pixels;
};

/// Signed distances of the shapes the art is made of (normalised units, negative inside).
struct Sdf {
    static float Circle(glm::vec2 q, glm::vec2 center, float radius) {
        return glm::length(q - center) - radius;
    }
    /// A box with rounded corners; `halfSize` includes the rounding.
    static float Box(glm::vec2 q, glm::vec2 center, glm::vec2 halfSize, float radius = 0.0f);
    /// A round-ended bar from a to b.
    static float Capsule(glm::vec2 q, glm::vec2 a, glm::vec2 b, float radius);
    /// Any simple polygon (corners in order).
    static float Polygon(glm::vec2 q, std::span<const glm::vec2> corners);
    /// A five-pointed star standing on two points; `inner` is the radius of its inner corners.
    static float Star(glm::vec2 q, glm::vec2 center, float outer, float inner);
    static float Union(float a, float b) { return glm::min(a, b); }
    static float Subtract(float a, float b) { return glm::max(a, -b); }
    static float Intersect(float a, float b) { return glm::max(a, b); }
    /// A band `halfWidth` wide on both sides of a shape's edge.
    static float Outline(float d, float halfWidth) { return glm::abs(d) - halfWidth; }
};
