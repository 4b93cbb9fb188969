/*
 * Paints the interface's icons from signed distance functions, which are negative inside a shape,
 * in a square centred on the origin with y pointing up. DrawItem, DrawCoin and DrawRating pick a
 * painter; most painters call Shape for shadow, outline and face, then add details and a shine.
 * Each Fill goes over the ones before it, so the order of calls is the stacking order. Shades are
 * mostly derived from one or two given colours with Lighten and Darken, and nothing is remembered
 * between icons.
 */
#include "platform/ui/sprite_art.h"

#include "platform/ui/pixel_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Moves each channel part of the way to white and keeps alpha: 0.2 lightened by 0.5 becomes 0.6.
glm::vec4 Lighten(glm::vec4 c, float amount) {
    return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), c.a);
}

// Scales the channels towards black and keeps alpha: 0.8 darkened by 0.25 becomes 0.6.
glm::vec4 Darken(glm::vec4 c, float amount) {
    return glm::vec4(glm::vec3(c) * (1.0f - amount), c.a);
}

/// Light from the top: `top` at y = `high`, `bottom` at y = `low`.
glm::vec4 Vertical(glm::vec2 q, glm::vec4 top, glm::vec4 bottom, float high = 1.0f,
                   float low = -1.0f) {
    // Halfway between the two heights gives an even mix, and beyond them the end colours hold.
    // `high` and `low` must differ, as their difference is the divisor.
    return glm::mix(bottom, top, glm::clamp((q.y - low) / (high - low), 0.0f, 1.0f));
}

/// Light from a point up and to the left, falling off over `reach`.
glm::vec4 Lit(glm::vec2 q, glm::vec2 light, glm::vec4 near, glm::vec4 far, float reach) {
    // At the light itself the colour is `near`; from `reach` outwards it is plain `far`. `reach`
    // must not be zero.
    return glm::mix(near, far, glm::clamp(glm::length(q - light) / reach, 0.0f, 1.0f));
}

constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.35f};
constexpr glm::vec2 kShadowOffset{0.03f, -0.06f};
constexpr float kShadowSoftness = 6.0f;
// Width added outside the shape, so painters must leave room for it: a disc of radius 0.86 ends at
// 0.905 with its outline.
constexpr float kOutline = 0.045f;
constexpr float kPi = 3.14159265f;

/// A shape with its soft shadow, a dark outline, and its face coloured by `face`.
template <class Distance, class Face>
void Shape(PixelCanvas& canvas, Distance d, Face face, glm::vec4 outline) {
    // Sampling at q minus the offset moves the shape by plus the offset, here right and down.
    canvas.Fill([&](glm::vec2 q) { return d(q - kShadowOffset); }, kShadow, kShadowSoftness);
    // Subtracting from a distance grows the shape. The face painted next covers the middle and
    // leaves only a ring of kOutline showing.
    canvas.Fill([&](glm::vec2 q) { return d(q) - kOutline; }, outline);
    canvas.Fill(d, face);
}

/// A soft white spot, the shine of a polished surface.
void Shine(PixelCanvas& canvas, glm::vec2 center, float radius, float strength) {
    canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, center, radius); },
                glm::vec4(1.0f, 1.0f, 1.0f, strength), 10.0f);
}

/// A four-pointed sparkle.
void Sparkle(PixelCanvas& canvas, glm::vec2 center, float size) {
    // Tips and notches alternate clockwise from the top. The notches sit at 0.22 of the size on
    // both axes, which pulls the sides in and makes the arms thin.
    const std::array<glm::vec2, 8> corners{
        center + glm::vec2(0.0f, size),  center + glm::vec2(0.22f, 0.22f) * size,
        center + glm::vec2(size, 0.0f),  center + glm::vec2(0.22f, -0.22f) * size,
        center + glm::vec2(0.0f, -size), center + glm::vec2(-0.22f, -0.22f) * size,
        center + glm::vec2(-size, 0.0f), center + glm::vec2(-0.22f, 0.22f) * size};
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, corners); }, glm::vec4(1.0f));
}

/// The corners of a regular polygon of `sides` around the centre, one of them at the top.
std::vector<glm::vec2> Corners(int sides, float radius) {
    // Corners run counterclockwise from the top: four sides at radius 1 give (0, 1), (-1, 0), (0,
    // -1) and (1, 0). Zero sides skip the loop, so the division by `sides` is not reached and the
    // list is empty.
    std::vector<glm::vec2> corners;
    for (int i = 0; i < sides; ++i) {
        const float angle = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / sides;
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners;
}

void Coin(PixelCanvas& canvas, glm::vec4 c, CoinMarks marks) {
    // A polygon's flats sit a little inside the round coin's edge; its corners reach out, within
    // the canvas, to keep its size.
    const int sides = marks.sides >= 3 && marks.sides <= 12 ? marks.sides : 0;
    // A polygon's flats lie at its corner radius times cos(pi / sides), so dividing by that cosine
    // puts them at 0.86, level with the round coin. The cap of 0.95 takes over up to seven sides:
    // eight give a radius of about 0.93, while six would need 0.99 and get 0.95, with flats at
    // about 0.82. A round coin has 0 sides and must not reach the division.
    const std::vector<glm::vec2> edge =
        Corners(sides, sides > 0 ? std::min(0.95f, 0.86f / std::cos(kPi / sides)) : 0.0f);
    // The one distance that face and ring are also cut from; adding to it shrinks the shape. On a
    // round coin, 0.16 gives a face of radius 0.70 and 0.28 puts the ring at 0.58.
    const auto rim = [&](glm::vec2 q) {
        return sides > 0 ? Sdf::Polygon(q, edge) : Sdf::Circle(q, glm::vec2(0.0f), 0.86f);
    };
    Shape(
        canvas, rim, [&](glm::vec2 q) { return Vertical(q, Lighten(c, 0.15f), Darken(c, 0.45f)); },
        Darken(c, 0.65f));
    // The face, lit from the top left, sits inside the rim and follows its shape.
    canvas.Fill([&](glm::vec2 q) { return rim(q) + 0.16f; },
                [&](glm::vec2 q) {
                    return Lit(q, {-0.3f, 0.35f}, Lighten(c, 0.45f), Darken(c, 0.15f), 1.3f);
                });
    // An engraved ring: shadowed at its top edge, catching light at its bottom.
    canvas.Fill(
        [&](glm::vec2 q) { return Sdf::Outline(rim(q) + 0.28f, 0.03f); },
        [&](glm::vec2 q) { return Vertical(q, Darken(c, 0.35f), Lighten(c, 0.35f), 0.6f, -0.6f); });
    // The embossed star (smaller over pips): its shadow down-right, its face lit from above.
    const int pips = std::clamp(marks.pips, 0, 5);
    // The pips reach in to 0.40 from the centre. The small star ends near 0.34 at the bottom and
    // clears them, while the large one would go down to about 0.44.
    const float star = pips > 0 ? 0.3f : 0.4f;
    const float inner = star * 0.425f;
    canvas.Fill(
        [=](glm::vec2 q) {
            // Growing the star by 0.02 also rounds its points. The shadow and the face need the
            // same amount to match in size.
            return Sdf::Star(q, {0.03f, -0.05f}, star, inner) - 0.02f;
        },
        Darken(c, 0.4f));
    canvas.Fill(
        [=](glm::vec2 q) {
            return Sdf::Star(q, {0.0f, -0.02f}, star, inner) - 0.02f;
        },
        [&](glm::vec2 q) { return Vertical(q, Lighten(c, 0.6f), Lighten(c, 0.05f), 0.4f, -0.4f); });
    // The pips: deep round punches along the bottom of the face, between the star's lower
    // points, dark enough to count on the smallest icon.
    for (int i = 0; i < pips; ++i) {
        // The row is centred on straight down, in steps of 0.5 radians from left to right: three
        // pips sit at -0.5, 0 and 0.5 from the middle, two at -0.25 and 0.25. At radius 0.49
        // neighbours are about 0.24 apart, so pips 0.18 wide do not touch.
        const float angle =
            kPi * 1.5f + (static_cast<float>(i) - 0.5f * static_cast<float>(pips - 1)) * 0.5f;
        const glm::vec2 at = 0.49f * glm::vec2(std::cos(angle), std::sin(angle));
        canvas.Fill([at](glm::vec2 q) { return Sdf::Circle(q, at, 0.09f); }, Darken(c, 0.75f));
        // The lighter floor is shifted down and right but stays within the dark punch, leaving a
        // thicker dark edge at the upper left that makes the hole look deep.
        canvas.Fill(
            [at](glm::vec2 q) { return Sdf::Circle(q, at + glm::vec2(0.02f, -0.02f), 0.05f); },
            Darken(c, 0.3f));
    }
    Shine(canvas, {-0.34f, 0.44f}, 0.14f, 0.55f);
}

void Key(PixelCanvas& canvas, glm::vec4 c) {
    // Drawn along its own x axis, then turned to lie diagonally (bow at the top left) and
    // enlarged by kSize to fill the square.
    constexpr float kTurn = 0.7f;
    constexpr float kSize = 1.2f;
    const float cosTurn = std::cos(kTurn);
    const float sinTurn = std::sin(kTurn);
    // Maps a canvas point into the key's own space. Turning the point counterclockwise turns the
    // drawn key clockwise, which brings the bow, at negative x, to the top left; dividing by kSize
    // enlarges it.
    const auto along = [=](glm::vec2 q) {
        return glm::vec2(q.x * cosTurn - q.y * sinTurn, q.x * sinTurn + q.y * cosTurn) / kSize;
    };
    const auto key = [=](glm::vec2 q) {
        const glm::vec2 p = along(q);
        const float bow = Sdf::Subtract(Sdf::Circle(p, {-0.5f, 0.0f}, 0.34f),
                                        Sdf::Circle(p, {-0.5f, 0.0f}, 0.14f));
        // The shaft starts inside the ring of the bow so the two join, but its round end stops at
        // about x -0.285, short of the hole's edge at -0.36.
        float d = Sdf::Union(bow, Sdf::Capsule(p, {-0.2f, 0.0f}, {0.82f, 0.0f}, 0.085f));
        // Both teeth begin on the shaft's axis, hidden in its thickness, and hang to -0.30 and
        // -0.24.
        d = Sdf::Union(d, Sdf::Box(p, {0.56f, -0.15f}, {0.06f, 0.15f}, 0.02f));
        d = Sdf::Union(d, Sdf::Box(p, {0.76f, -0.12f}, {0.06f, 0.12f}, 0.02f));
        // Distances measured in the key's space are 1.2 times too short for the canvas. Without
        // scaling back, the 0.045 outline would come out 0.054 wide.
        return d * kSize;
    };
    Shape(
        canvas, key,
        [&](glm::vec2 q) {
            // Shaded across the shaft in the key's own space, so the light side turns with the
            // key. Vertical reads only y, hence the zero x.
            return Vertical(glm::vec2(0.0f, along(q).y), Lighten(c, 0.45f), Darken(c, 0.25f), 0.35f,
                            -0.35f);
        },
        Darken(c, 0.6f));
    canvas.Fill(
        [=](glm::vec2 q) {
            const glm::vec2 p = along(q);
            return Sdf::Capsule(p, {-0.1f, 0.035f}, {0.7f, 0.035f}, 0.02f) * kSize;
        },
        glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    Shine(canvas, {-0.5f, 0.42f}, 0.1f, 0.5f);
}

void Chest(PixelCanvas& canvas, glm::vec4 wood, glm::vec4 metal) {
    const auto body = [](glm::vec2 q) { return Sdf::Box(q, {0.0f, -0.32f}, {0.82f, 0.4f}, 0.08f); };
    const auto lid = [](glm::vec2 q) {
        // The second term is negative above y 0.08 and cuts the box off there. Only the strongly
        // rounded upper corners remain, which gives the domed lid.
        return Sdf::Intersect(Sdf::Box(q, {0.0f, 0.2f}, {0.82f, 0.42f}, 0.32f), 0.08f - q.y);
    };
    // Shadow and outline are taken from lid and body together, so no outline runs along the seam
    // between them.
    const auto chest = [&](glm::vec2 q) { return Sdf::Union(body(q), lid(q)); };
    Shape(
        canvas, chest,
        [&](glm::vec2 q) {
            return Vertical(q, Lighten(wood, 0.1f), Darken(wood, 0.35f), 0.08f, -0.72f);
        },
        Darken(wood, 0.65f));
    // Repaints the lid over the shared face, with its own gradient from its top at 0.62 to the
    // seam at 0.08.
    canvas.Fill(lid,
                [&](glm::vec2 q) { return Vertical(q, Lighten(wood, 0.3f), wood, 0.62f, 0.08f); });
    // Planks.
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Box(q, {0.0f, -0.32f}, {0.8f, 0.012f});
        },
        Darken(wood, 0.5f));
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Box(q, {0.0f, 0.36f}, {0.8f, 0.012f});
        },
        Darken(wood, 0.4f));
    // Metal bands and trim, and the lock.
    const auto metalFace = [&](glm::vec2 q) {
        return Vertical(q, Lighten(metal, 0.5f), Darken(metal, 0.2f), 0.6f, -0.7f);
    };
    for (const float x : {-0.5f, 0.5f}) {
        const auto band = [&, x](glm::vec2 q) {
            // The box is taller than the chest at both ends; intersecting it with the chest trims
            // the band to the curve of the lid.
            return Sdf::Intersect(Sdf::Box(q, {x, -0.05f}, {0.09f, 0.7f}), chest(q));
        };
        // The dark copy, 0.025 larger, goes first so the metal leaves it visible as an edge.
        canvas.Fill([&](glm::vec2 q) { return band(q) - 0.025f; }, Darken(metal, 0.55f));
        canvas.Fill(band, metalFace);
    }
    canvas.Fill(
        [](glm::vec2 q) {
            // The trim is centred on the seam at y 0.08 and hides where the lid meets the body.
            return Sdf::Box(q, {0.0f, 0.08f}, {0.83f, 0.055f}) - 0.02f;
        },
        Darken(metal, 0.55f));
    canvas.Fill([](glm::vec2 q) { return Sdf::Box(q, {0.0f, 0.08f}, {0.82f, 0.045f}); }, metalFace);
    canvas.Fill(
        [](glm::vec2 q) {
            // Painted after the trim so the lock lies on top of it. The metal plate that follows
            // is 0.03 smaller on each side, which leaves this as its border.
            return Sdf::Box(q, {0.0f, -0.02f}, {0.15f, 0.19f}, 0.05f);
        },
        Darken(metal, 0.55f));
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Box(q, {0.0f, -0.02f}, {0.12f, 0.16f}, 0.04f);
        },
        metalFace);
    canvas.Fill(
        [](glm::vec2 q) {
            // A round hole with a narrow slot below. Its colour is fixed, so it stays dark
            // whatever metal is passed.
            return Sdf::Union(Sdf::Circle(q, {0.0f, 0.02f}, 0.04f),
                              Sdf::Box(q, {0.0f, -0.06f}, {0.018f, 0.06f}));
        },
        glm::vec4(0.12f, 0.07f, 0.03f, 1.0f));
    Shine(canvas, {-0.45f, 0.45f}, 0.1f, 0.35f);
}

void Diamond(PixelCanvas& canvas, glm::vec4 c) {
    const std::array<glm::vec2, 5> outline{glm::vec2{-0.9f, 0.25f}, glm::vec2{-0.5f, 0.65f},
                                           glm::vec2{0.5f, 0.65f}, glm::vec2{0.9f, 0.25f},
                                           glm::vec2{0.0f, -0.85f}};
    // Facets: three on the crown, four on the pavilion, each its own shade.
    const auto facet = [&](glm::vec2 q) {
        if (q.y > 0.25f) {
            // The side facets' inner edge runs from x 0.3 at the girdle to 0.5 at the top, where
            // it meets the outline's corner; at y 0.45 it is at 0.4.
            const float edge = 0.3f + (q.y - 0.25f) / 0.4f * 0.2f;
            if (q.x < -edge) return Lighten(c, 0.35f);
            if (q.x > edge) return Lighten(c, 0.1f);
            return Lighten(c, 0.6f);
        }
        // Follows the line from the bottom tip through the point up to the girdle, 1.1 above the
        // tip, and takes the x there. The point (0.15, -0.3) is halfway up and lands at 0.3.
        // Comparing that x makes the facets narrow to the tip, and they meet the crown's edges at
        // 0.3. The lower bound of 0.01 avoids dividing by zero at the tip.
        const float atGirdle = q.x * 1.1f / glm::max(q.y + 0.85f, 0.01f);
        if (atGirdle < -0.3f) return Darken(c, 0.05f);
        if (atGirdle < 0.0f) return Lighten(c, 0.3f);
        if (atGirdle < 0.3f) return Darken(c, 0.22f);
        return Darken(c, 0.42f);
    };
    Shape(
        canvas, [&](glm::vec2 q) { return Sdf::Polygon(q, outline); }, facet, Darken(c, 0.6f));
    Sparkle(canvas, {-0.45f, 0.45f}, 0.2f);
    Sparkle(canvas, {0.35f, -0.05f}, 0.1f);
}

void StarIcon(PixelCanvas& canvas, glm::vec4 c) {
    // The centre is a little low because a star's upper point reaches further than its lower ones.
    // Subtracting 0.04 rounds the points.
    const auto star = [](glm::vec2 q) { return Sdf::Star(q, {0.0f, -0.06f}, 0.9f, 0.42f) - 0.04f; };
    Shape(
        canvas, star,
        [&](glm::vec2 q) {
            return Lit(q, {-0.25f, 0.35f}, Lighten(c, 0.5f), Darken(c, 0.2f), 1.3f);
        },
        Darken(c, 0.55f));
    canvas.Fill(
        [](glm::vec2 q) {
            // A smaller, half transparent star shifted up and left, with a soft edge, so the
            // middle seems to bulge towards the light.
            return Sdf::Star(q, {-0.04f, 0.0f}, 0.42f, 0.2f);
        },
        glm::vec4(glm::vec3(Lighten(c, 0.7f)), 0.45f), 3.0f);
    Shine(canvas, {-0.18f, 0.3f}, 0.08f, 0.6f);
}

void LevelArrow(PixelCanvas& canvas, glm::vec4 badge, glm::vec4 arrow) {
    const auto circle = [](glm::vec2 q) { return Sdf::Circle(q, glm::vec2(0.0f), 0.86f); };
    Shape(
        canvas, circle,
        [&](glm::vec2 q) {
            return Lit(q, {-0.3f, 0.4f}, Lighten(badge, 0.4f), Darken(badge, 0.3f), 1.5f);
        },
        Darken(badge, 0.6f));
    // Clockwise from the tip: the head is 1.04 wide and the shaft 0.4.
    const std::array<glm::vec2, 7> shape{glm::vec2{0.0f, 0.62f},   glm::vec2{0.52f, 0.06f},
                                         glm::vec2{0.2f, 0.06f},   glm::vec2{0.2f, -0.58f},
                                         glm::vec2{-0.2f, -0.58f}, glm::vec2{-0.2f, 0.06f},
                                         glm::vec2{-0.52f, 0.06f}};
    // The arrow's shadow is a darker badge colour, shifted right and down, and has to be painted
    // before the arrow.
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q - glm::vec2(0.03f, -0.05f), shape); },
                Darken(badge, 0.5f));
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, shape); },
                [&](glm::vec2 q) { return Vertical(q, arrow, Darken(arrow, 0.12f), 0.6f, -0.6f); });
    Shine(canvas, {-0.4f, 0.45f}, 0.12f, 0.4f);
}

void Heart(PixelCanvas& canvas, glm::vec4 c) {
    const auto heart = [](glm::vec2 q) {
        constexpr float kScale = 1.55f;
        // Moves the lower tip to the origin and scales down, so the heart's notch sits at (0, 1).
        // Taking the absolute x next lets one half serve for both.
        glm::vec2 p = (q - glm::vec2(0.0f, -0.8f)) / kScale;
        p.x = std::abs(p.x);
        if (p.y + p.x > 1.0f) {
            // Above the line x + y = 1 the edge is the round lobe, a circle of radius sqrt(2) / 4
            // around (0.25, 0.75).
            return (glm::length(p - glm::vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f) * kScale;
        }
        const glm::vec2 a = p - glm::vec2(0.0f, 1.0f);
        // `a` runs to the notch and `b` to the nearest point of the straight side x = y; the
        // maximum with 0 stops that side at the tip. For p = (0, 0.5) the squares are 0.25 and
        // 0.125, so the distance is about 0.354, negative because x is less than y.
        const glm::vec2 b = p - 0.5f * glm::max(p.x + p.y, 0.0f);
        const float side = p.x - p.y >= 0.0f ? 1.0f : -1.0f;
        // Scaled back to canvas units, as the outline and soft edge expect.
        return std::sqrt(glm::min(glm::dot(a, a), glm::dot(b, b))) * side * kScale;
    };
    Shape(
        canvas, heart,
        [&](glm::vec2 q) {
            return Lit(q, {-0.35f, 0.35f}, Lighten(c, 0.45f), Darken(c, 0.3f), 1.4f);
        },
        Darken(c, 0.6f));
    Shine(canvas, {-0.42f, 0.38f}, 0.12f, 0.6f);
}

void Crown(PixelCanvas& canvas, glm::vec4 metal, glm::vec4 jewels) {
    const std::array<glm::vec2, 7> outline{glm::vec2{-0.75f, -0.55f}, glm::vec2{0.75f, -0.55f},
                                           glm::vec2{0.82f, 0.42f},   glm::vec2{0.4f, 0.02f},
                                           glm::vec2{0.0f, 0.58f},    glm::vec2{-0.4f, 0.02f},
                                           glm::vec2{-0.82f, 0.42f}};
    Shape(
        canvas, [&](glm::vec2 q) { return Sdf::Polygon(q, outline); },
        [&](glm::vec2 q) {
            return Vertical(q, Lighten(metal, 0.4f), Darken(metal, 0.3f), 0.6f, -0.55f);
        },
        Darken(metal, 0.6f));
    canvas.Fill(
        [](glm::vec2 q) {
            // The band's half width of 0.76 matches the crown's slightly sloping sides at this
            // height.
            return Sdf::Box(q, {0.0f, -0.42f}, {0.76f, 0.1f});
        },
        Darken(metal, 0.25f));
    // These repeat the outline's three upper points; if one is moved, the other has to follow or
    // the balls float free.
    for (const glm::vec2 tip :
         {glm::vec2{-0.82f, 0.42f}, glm::vec2{0.0f, 0.58f}, glm::vec2{0.82f, 0.42f}}) {
        canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, tip, 0.12f); }, Darken(metal, 0.6f));
        canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, tip, 0.09f); }, Lighten(metal, 0.3f));
    }
    for (const float x : {-0.42f, 0.0f, 0.42f}) {
        canvas.Fill(
            [=](glm::vec2 q) {
                return Sdf::Circle(q, {x, -0.42f}, 0.08f);
            },
            [=](glm::vec2 q) {
                // The light's reach is sized to the jewel, about its radius, so the highlight
                // fades to the full jewel colour before the far rim.
                return Lit(q, {x - 0.03f, -0.39f}, Lighten(jewels, 0.5f), jewels, 0.1f);
            });
    }
    Shine(canvas, {-0.5f, 0.0f}, 0.1f, 0.4f);
}

void Orb(PixelCanvas& canvas, glm::vec4 c) {
    const auto ball = [](glm::vec2 q) { return Sdf::Circle(q, glm::vec2(0.0f), 0.84f); };
    Shape(
        canvas, ball,
        [&](glm::vec2 q) {
            return Lit(q, {-0.3f, 0.35f}, Lighten(c, 0.55f), Darken(c, 0.55f), 1.5f);
        },
        Darken(c, 0.7f));
    // Light bounced from below, then the bright window reflection.
    canvas.Fill(
        [](glm::vec2 q) {
            // Negating a circle keeps what lies outside it. Cutting the raised circle out of the
            // orb leaves a crescent along the bottom, from y -0.8 to -0.6 on the middle axis.
            return Sdf::Intersect(Sdf::Circle(q, glm::vec2(0.0f), 0.8f),
                                  -Sdf::Circle(q, {0.0f, 0.25f}, 0.85f));
        },
        glm::vec4(glm::vec3(Lighten(c, 0.3f)), 0.5f), 4.0f);
    Shine(canvas, {-0.3f, 0.38f}, 0.16f, 0.75f);
}

}  // namespace

// The second colour is used by the chest and the crown for metal and jewels respectively, and by
// the arrow for the arrow itself; the other shapes ignore it. A coin from here has default marks;
// DrawCoin takes chosen ones.
void SpriteArt::DrawItem(PixelCanvas& canvas, ItemShape shape, glm::vec4 primary,
                         glm::vec4 secondary) {
    switch (shape) {
        case ItemShape::Coin:
            Coin(canvas, primary, {});
            break;
        case ItemShape::Key:
            Key(canvas, primary);
            break;
        case ItemShape::Chest:
            Chest(canvas, primary, secondary);
            break;
        case ItemShape::Diamond:
            Diamond(canvas, primary);
            break;
        case ItemShape::Star:
            StarIcon(canvas, primary);
            break;
        case ItemShape::Arrow:
            LevelArrow(canvas, primary, secondary);
            break;
        case ItemShape::Heart:
            Heart(canvas, primary);
            break;
        case ItemShape::Crown:
            Crown(canvas, primary, secondary);
            break;
        case ItemShape::Orb:
            Orb(canvas, primary);
            break;
    }
}

void SpriteArt::DrawCoin(PixelCanvas& canvas, glm::vec4 color, CoinMarks marks) {
    Coin(canvas, color, marks);
}

// Lower ranks look better: 0 is a gold star with glow and sparkles, 1 plain gold, 2 silver. Any
// other number, negative ones included, gives the grey star.
void SpriteArt::DrawRating(PixelCanvas& canvas, int rank) {
    switch (rank) {
        case 0:
            // The glow goes first, so the star covers its middle and only the soft edge shows
            // around it.
            canvas.Fill([](glm::vec2 q) { return Sdf::Circle(q, glm::vec2(0.0f), 0.55f); },
                        glm::vec4(1.0f, 0.9f, 0.4f, 0.6f), 24.0f);
            StarIcon(canvas, kGold);
            Sparkle(canvas, {0.7f, 0.7f}, 0.22f);
            Sparkle(canvas, {-0.72f, -0.55f}, 0.16f);
            break;
        case 1:
            StarIcon(canvas, kGold);
            break;
        case 2:
            StarIcon(canvas, kSilver);
            break;
        default:
            // Lighten and Darken keep alpha, so the 0.85 carries through to the star's face and
            // outline.
            StarIcon(canvas, glm::vec4(0.45f, 0.45f, 0.5f, 0.85f));
            break;
    }
}
