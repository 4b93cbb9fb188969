/*
 * Paints the icons of the windows and registers them in a sprite atlas under the names they are
 * looked up by. Each painter composes one picture from signed distance functions, negative inside
 * a shape, on a canvas whose y points up and whose shapes stay within about -1 to 1. Later fills
 * cover earlier ones, so the order of calls inside a painter is the depth order from back to
 * front. Registration hands these painters, some ready-made item shapes and the coin ladder to the
 * atlas.
 */
#include "ui/window_icons.h"

#include "core/coin_templates.h"
#include "core/game_data.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/sprite_art.h"
#include "platform/ui/sprite_atlas.h"

#include <array>
#include <cmath>

namespace {

// Moves each channel towards white by `amount` and keeps alpha: 0.25 lightened by 0.3 gives 0.475.
// An amount of 1 is pure white.
glm::vec4 Lighten(glm::vec4 c, float amount) {
    return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), c.a);
}

// Scales the channels towards black and keeps alpha, so 0.6, the usual outline amount here, leaves
// 40% of the colour: 0.92 becomes 0.368.
glm::vec4 Darken(glm::vec4 c, float amount) {
    return glm::vec4(glm::vec3(c) * (1.0f - amount), c.a);
}

/// `top` at y = high fading to `bottom` at y = low.
glm::vec4 Vertical(glm::vec2 q, glm::vec4 top, glm::vec4 bottom, float high, float low) {
    // The clamp holds the end colours beyond the range. With high 0.2 and low -0.7, y = -0.25
    // gives an even blend. `high` must differ from `low`, or this divides by zero.
    return glm::mix(bottom, top, glm::clamp((q.y - low) / (high - low), 0.0f, 1.0f));
}

/// `q` turned by `radians` about `pivot` the other way, so a shape drawn upright appears turned.
glm::vec2 Turned(glm::vec2 q, glm::vec2 pivot, float radians) {
    // The sample point is rotated backwards because moving the point one way moves the picture the
    // other way. A positive angle therefore turns the picture counterclockwise: with 0.65 about
    // the origin, a detail drawn at (0, 0.48) shows up near (-0.29, 0.38).
    const float c = std::cos(-radians);
    const float s = std::sin(-radians);
    const glm::vec2 p = q - pivot;
    return pivot + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c);
}

constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.35f};
// Right and down, since y points up.
constexpr glm::vec2 kShadowOffset{0.03f, -0.06f};
// Subtracted from a distance, this pushes the zero line outwards, so the outline is added around a
// shape instead of eating into its face.
constexpr float kOutline = 0.045f;

/// A shape with a soft shadow below it and a dark outline, its face coloured by `face`.
template <class Distance, class Face>
void Shape(PixelCanvas& canvas, Distance d, Face face, glm::vec4 outline) {
    // Shadow, outline and face are each filled whole, one over the other, so this order must stay:
    // only the ring outside the face remains of the outline. Sampling at `q - kShadowOffset`
    // shifts the shape by +kShadowOffset. `face` may be a plain colour or a function of the point,
    // as it goes straight to Fill.
    canvas.Fill([&](glm::vec2 q) { return d(q - kShadowOffset); }, kShadow, 6.0f);
    canvas.Fill([&](glm::vec2 q) { return d(q) - kOutline; }, outline);
    canvas.Fill(d, face);
}

void Shine(PixelCanvas& canvas, glm::vec2 center, float radius, float strength) {
    canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, center, radius); },
                glm::vec4(1.0f, 1.0f, 1.0f, strength), 10.0f);
}

void Spark(PixelCanvas& canvas, glm::vec2 center, float size) {
    // The glow goes down first so that the star stays crisp on top of it.
    canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, center, size * 0.9f); },
                glm::vec4(1.0f, 0.6f, 0.1f, 0.7f), 10.0f);
    // The corners run clockwise from the top and alternate between tips at `size` and notches at
    // about 0.35 of it (0.25 on both axes), which makes a four-pointed star. They must stay in
    // outline order, or the edges would cross.
    const std::array<glm::vec2, 8> corners{
        center + glm::vec2(0.0f, size),  center + glm::vec2(0.25f, 0.25f) * size,
        center + glm::vec2(size, 0.0f),  center + glm::vec2(0.25f, -0.25f) * size,
        center + glm::vec2(0.0f, -size), center + glm::vec2(-0.25f, -0.25f) * size,
        center + glm::vec2(-size, 0.0f), center + glm::vec2(-0.25f, 0.25f) * size};
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, corners); },
                glm::vec4(1.0f, 0.95f, 0.55f, 1.0f));
}

/// The push button: a red cap on a dark base, seen slightly from above.
void PushButton(PixelCanvas& canvas) {
    const glm::vec4 red{0.92f, 0.18f, 0.14f, 1.0f};
    const glm::vec4 base{0.25f, 0.26f, 0.3f, 1.0f};
    // An approximate distance to an ellipse: zero on its edge, exact along the shorter radius and
    // understated along the longer one. The sign is right everywhere, so fills are exact, but an
    // offset such as kOutline widens the long sides more.
    const auto ellipse = [](glm::vec2 q, glm::vec2 c, glm::vec2 r) {
        return (glm::length((q - c) / r) - 1.0f) * glm::min(r.x, r.y);
    };
    // The side of a short cylinder: the box spans y -0.7 to -0.3 and the ellipse centred on its
    // lower edge rounds the bottom. The ellipse filled next, centred on the upper edge, is the
    // visible top.
    const auto plinth = [&](glm::vec2 q) {
        return Sdf::Union(Sdf::Box(q, {0.0f, -0.5f}, {0.86f, 0.2f}, 0.05f),
                          ellipse(q, {0.0f, -0.7f}, {0.86f, 0.2f}));
    };
    Shape(
        canvas, plinth,
        [&](glm::vec2 q) { return Vertical(q, Lighten(base, 0.3f), base, -0.3f, -0.9f); },
        Darken(base, 0.6f));
    canvas.Fill(
        [&](glm::vec2 q) {
            return ellipse(q, {0.0f, -0.3f}, {0.86f, 0.2f});
        },
        Lighten(base, 0.25f));
    // Built like the base: the box runs from -0.33 to 0.23, with an ellipse centred on each end.
    // The upper one is drawn separately as `top`, so it can have its own outline and shading.
    const auto cap = [&](glm::vec2 q) {
        return Sdf::Union(Sdf::Box(q, {0.0f, -0.05f}, {0.62f, 0.28f}),
                          ellipse(q, {0.0f, -0.33f}, {0.62f, 0.16f}));
    };
    canvas.Fill([&](glm::vec2 q) { return cap(q) - kOutline; }, Darken(red, 0.6f));
    canvas.Fill(cap, [&](glm::vec2 q) {
        // Light in the middle and darker towards the sides makes the flat box look round: the
        // blend is 1 at x = 0 and about 0.19 at the edge, x = 0.62.
        return glm::mix(Darken(red, 0.25f), Lighten(red, 0.1f),
                        glm::clamp(1.0f - std::abs(q.x) * 1.3f, 0.0f, 1.0f));
    });
    const auto top = [&](glm::vec2 q) { return ellipse(q, {0.0f, 0.23f}, {0.62f, 0.17f}); };
    canvas.Fill([&](glm::vec2 q) { return top(q) - kOutline; }, Darken(red, 0.6f));
    // The gradient limits are the ellipse's own extent, 0.23 plus and minus 0.17; move them along
    // with it.
    canvas.Fill(top,
                [&](glm::vec2 q) { return Vertical(q, Lighten(red, 0.45f), red, 0.4f, 0.06f); });
    Shine(canvas, {-0.25f, 0.28f}, 0.1f, 0.7f);
}

/// Three red sticks tied together, the fuse alight.
void Dynamite(PixelCanvas& canvas) {
    const glm::vec4 red{0.86f, 0.16f, 0.12f, 1.0f};
    // The fuse is painted before the sticks so that the middle one, whose top is at 0.5, hides its
    // lower end.
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Capsule(q, {0.0f, 0.45f}, {0.28f, 0.72f}, 0.035f);
        },
        glm::vec4(0.3f, 0.28f, 0.25f, 1.0f));
    // The middle stick comes last because the sticks are 0.38 wide but only 0.36 apart, and it has
    // to overlap both neighbours. It also sits 0.07 lower, as if nearer to the viewer.
    for (const float x : {-0.36f, 0.36f, 0.0f}) {
        const float y = x == 0.0f ? -0.12f : -0.05f;
        Shape(
            canvas,
            [=](glm::vec2 q) {
                return Sdf::Box(q, {x, y}, {0.19f, 0.62f}, 0.08f);
            },
            [=](glm::vec2 q) {
                // The brightest line lies 0.05 left of the stick's centre and the shade is fully
                // dark 0.2 away from it.
                return glm::mix(Darken(red, 0.3f), Lighten(red, 0.25f),
                                glm::clamp(1.0f - std::abs(q.x - x + 0.05f) * 5.0f, 0.0f, 1.0f));
            },
            Darken(red, 0.6f));
        canvas.Fill(
            [=](glm::vec2 q) {
                return Sdf::Box(q, {x, y + 0.62f}, {0.15f, 0.05f}, 0.03f);
            },
            Lighten(red, 0.5f));
    }
    // Each band is filled twice, first grown by 0.03 in dark brown as a rim, then at its real
    // size. Painted after the sticks, the bands appear to hold them together.
    for (const float y : {-0.42f, 0.22f}) {
        canvas.Fill(
            [=](glm::vec2 q) {
                return Sdf::Box(q, {0.0f, y}, {0.6f, 0.07f}, 0.02f) - 0.03f;
            },
            glm::vec4(0.25f, 0.16f, 0.08f, 1.0f));
        canvas.Fill(
            [=](glm::vec2 q) {
                return Sdf::Box(q, {0.0f, y}, {0.6f, 0.07f}, 0.02f);
            },
            glm::vec4(0.72f, 0.55f, 0.3f, 1.0f));
    }
    // Placed just past the fuse's end at (0.28, 0.72), so the fuse must be moved together with it.
    Spark(canvas, {0.32f, 0.76f}, 0.24f);
}

/// A wooden-handled hammer, head up and turned.
void Hammer(PixelCanvas& canvas) {
    constexpr float kTurn = 0.65f;
    const glm::vec4 wood{0.7f, 0.45f, 0.22f, 1.0f};
    const glm::vec4 steel{0.62f, 0.66f, 0.72f, 1.0f};
    const auto handle = [=](glm::vec2 q) {
        return Sdf::Capsule(Turned(q, {0.0f, 0.0f}, kTurn), {0.0f, -0.85f}, {0.0f, 0.35f}, 0.11f);
    };
    Shape(
        canvas, handle,
        [=](glm::vec2 q) {
            // Shading uses the turned-back point, so the light side follows the handle: fully
            // light from x = -0.125, fully dark from 0.125.
            const float x = Turned(q, {0.0f, 0.0f}, kTurn).x;
            return glm::mix(Darken(wood, 0.3f), Lighten(wood, 0.25f),
                            glm::clamp(0.5f - x * 4.0f, 0.0f, 1.0f));
        },
        Darken(wood, 0.6f));
    // In upright coordinates, a long block with a slightly taller plate at its right end. Both
    // turn about the same origin as the handle, which keeps the pieces joined at any kTurn.
    const auto head = [=](glm::vec2 q) {
        const glm::vec2 p = Turned(q, {0.0f, 0.0f}, kTurn);
        return Sdf::Union(Sdf::Box(p, {0.0f, 0.48f}, {0.62f, 0.22f}, 0.06f),
                          Sdf::Box(p, {0.62f, 0.48f}, {0.08f, 0.27f}, 0.04f));
    };
    Shape(
        canvas, head,
        [=](glm::vec2 q) {
            const float y = Turned(q, {0.0f, 0.0f}, kTurn).y;
            // Only y matters to Vertical, so x is passed as zero. The limits 0.7 and 0.26 are the
            // block's upper and lower edges before turning.
            return Vertical(glm::vec2(0.0f, y), Lighten(steel, 0.5f), Darken(steel, 0.3f), 0.7f,
                            0.26f);
        },
        Darken(steel, 0.65f));
    // Here a position is turned, not a sample point, hence the negated angle: it carries the
    // upright spot (-0.35, 0.6) to where it appears on the tilted head, about (-0.64, 0.27).
    Shine(canvas, Turned({-0.35f, 0.6f}, {0.0f, 0.0f}, -kTurn), 0.08f, 0.7f);
}

/// A slab of ground split by a crack, with shake marks either side.
void Earthquake(PixelCanvas& canvas) {
    const glm::vec4 earth{0.62f, 0.42f, 0.25f, 1.0f};
    const glm::vec4 grass{0.35f, 0.72f, 0.28f, 1.0f};
    const auto slab = [](glm::vec2 q) { return Sdf::Box(q, {0.0f, -0.22f}, {0.72f, 0.5f}, 0.12f); };
    Shape(
        canvas, slab,
        [&](glm::vec2 q) { return Vertical(q, earth, Darken(earth, 0.35f), 0.2f, -0.7f); },
        Darken(earth, 0.6f));
    // The second distance is negative above y = 0.12, so the intersection keeps the slab's top
    // strip, up to 0.28, with its rounded corners. The next fill lightens the part above 0.2 in
    // the same way.
    canvas.Fill([&](glm::vec2 q) { return Sdf::Intersect(slab(q), 0.12f - q.y); }, grass);
    canvas.Fill([&](glm::vec2 q) { return Sdf::Intersect(slab(q), 0.2f - q.y) + 0.0f; },
                glm::vec4(glm::vec3(Lighten(grass, 0.3f)), 1.0f));
    // Listed down the right edge of the crack and back up the left. The first two points lie at
    // 0.3, above the slab's top at 0.28, so the crack reaches the surface; intersecting with the
    // slab trims the excess.
    const std::array<glm::vec2, 10> crack{glm::vec2{-0.12f, 0.3f},   glm::vec2{0.08f, 0.3f},
                                          glm::vec2{-0.04f, 0.05f},  glm::vec2{0.12f, -0.12f},
                                          glm::vec2{-0.02f, -0.35f}, glm::vec2{0.06f, -0.72f},
                                          glm::vec2{-0.1f, -0.72f},  glm::vec2{-0.12f, -0.36f},
                                          glm::vec2{-0.04f, -0.14f}, glm::vec2{-0.2f, 0.04f}};
    canvas.Fill([&](glm::vec2 q) { return Sdf::Intersect(Sdf::Polygon(q, crack), slab(q)); },
                glm::vec4(0.15f, 0.08f, 0.04f, 1.0f));
    for (const float side : {-1.0f, 1.0f}) {
        for (const float y : {0.45f, 0.0f, -0.45f}) {
            canvas.Fill(
                [=](glm::vec2 q) {
                    // `side` mirrors the x coordinates, so the marks on both sides lean outwards
                    // towards the bottom.
                    return Sdf::Capsule(q, {side * 0.8f, y + 0.1f}, {side * 0.92f, y - 0.05f},
                                        0.035f);
                },
                glm::vec4(0.35f, 0.3f, 0.28f, 0.9f));
        }
    }
}

/// A mole peeking out of its hill.
void Mole(PixelCanvas& canvas) {
    const glm::vec4 fur{0.45f, 0.32f, 0.26f, 1.0f};
    const glm::vec4 dirt{0.55f, 0.36f, 0.18f, 1.0f};
    // The box continues the round head downwards to y = -0.7, where the hill, painted later,
    // covers its straight lower edge.
    const auto head = [](glm::vec2 q) {
        return Sdf::Union(Sdf::Circle(q, {0.0f, 0.1f}, 0.52f),
                          Sdf::Box(q, {0.0f, -0.3f}, {0.52f, 0.4f}));
    };
    Shape(
        canvas, head,
        [&](glm::vec2 q) {
            return Vertical(q, Lighten(fur, 0.25f), Darken(fur, 0.3f), 0.6f, -0.5f);
        },
        Darken(fur, 0.6f));
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Circle(q, {0.0f, -0.08f}, 0.3f);
        },
        glm::vec4(0.8f, 0.68f, 0.6f, 1.0f));
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Circle(q, {0.0f, 0.04f}, 0.11f);
        },
        glm::vec4(0.95f, 0.45f, 0.55f, 1.0f));
    Shine(canvas, {-0.03f, 0.08f}, 0.03f, 0.8f);
    for (const float x : {-0.2f, 0.2f}) {
        canvas.Fill(
            [=](glm::vec2 q) {
                return Sdf::Circle(q, {x, 0.28f}, 0.07f);
            },
            glm::vec4(0.08f, 0.06f, 0.05f, 1.0f));
        canvas.Fill(
            [=](glm::vec2 q) {
                // Both glints shift up and left from their eyes rather than mirroring, so the
                // light seems to come from one side.
                return Sdf::Circle(q, {x - 0.02f, 0.3f}, 0.025f);
            },
            glm::vec4(1.0f));
    }
    for (const float side : {-1.0f, 1.0f}) {
        canvas.Fill(
            [=](glm::vec2 q) {
                return Sdf::Capsule(q, {side * 0.12f, -0.12f}, {side * 0.36f, -0.05f}, 0.012f);
            },
            glm::vec4(0.3f, 0.22f, 0.2f, 0.9f));
    }
    // The top of a large circle, peaking at y = -0.35, cut flat at -0.92. It has to follow the
    // head and face so the mole seems to stand behind it, and the stones have to follow the hill.
    const auto hill = [](glm::vec2 q) {
        return Sdf::Intersect(Sdf::Circle(q, {0.0f, -1.35f}, 1.0f), -0.92f - q.y);
    };
    Shape(
        canvas, hill,
        [&](glm::vec2 q) {
            return Vertical(q, Lighten(dirt, 0.15f), Darken(dirt, 0.35f), -0.35f, -0.9f);
        },
        Darken(dirt, 0.6f));
    for (const glm::vec2 stone :
         {glm::vec2{-0.45f, -0.62f}, glm::vec2{0.35f, -0.7f}, glm::vec2{0.05f, -0.52f}}) {
        canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, stone, 0.05f); }, Darken(dirt, 0.45f));
    }
}

/// A round black bomb with its fuse alight.
void Bomb(PixelCanvas& canvas) {
    const glm::vec4 iron{0.22f, 0.24f, 0.3f, 1.0f};
    const auto ball = [](glm::vec2 q) { return Sdf::Circle(q, {-0.08f, -0.14f}, 0.66f); };
    Shape(
        canvas, ball,
        [&](glm::vec2 q) {
            // The blend runs by distance from a highlight up and left of the ball's centre. The
            // farthest edge is about 1.06 away, so 1.1 takes it almost to the darkest shade.
            return glm::mix(
                Lighten(iron, 0.35f), Darken(iron, 0.5f),
                glm::clamp(glm::length(q - glm::vec2(-0.35f, 0.15f)) / 1.1f, 0.0f, 1.0f));
        },
        glm::vec4(0.05f, 0.05f, 0.07f, 1.0f));
    const auto neck = [](glm::vec2 q) {
        // Turning about the neck's own centre keeps it in place on the ball's rim; the negative
        // angle tips it clockwise, to the upper right, where the fuse continues.
        return Sdf::Box(Turned(q, {0.32f, 0.44f}, -0.7f), {0.32f, 0.44f}, {0.16f, 0.12f}, 0.03f);
    };
    Shape(canvas, neck, Lighten(iron, 0.2f), glm::vec4(0.05f, 0.05f, 0.07f, 1.0f));
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Capsule(q, {0.42f, 0.56f}, {0.58f, 0.72f}, 0.035f);
        },
        glm::vec4(0.75f, 0.65f, 0.45f, 1.0f));
    Spark(canvas, {0.64f, 0.76f}, 0.22f);
    Shine(canvas, {-0.35f, 0.16f}, 0.13f, 0.6f);
}

/// The ad badge: a rounded screen with a play triangle.
void Video(PixelCanvas& canvas) {
    const glm::vec4 screen{0.55f, 0.3f, 0.9f, 1.0f};
    const auto body = [](glm::vec2 q) { return Sdf::Box(q, {0.0f, 0.0f}, {0.82f, 0.6f}, 0.2f); };
    Shape(
        canvas, body,
        [&](glm::vec2 q) {
            return Vertical(q, Lighten(screen, 0.3f), Darken(screen, 0.2f), 0.6f, -0.6f);
        },
        Darken(screen, 0.6f));
    const std::array<glm::vec2, 3> play{glm::vec2{-0.22f, 0.34f}, glm::vec2{0.36f, 0.0f},
                                        glm::vec2{-0.22f, -0.34f}};
    // Subtracting 0.04 grows the triangle beyond the listed corners.
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, play) - 0.04f; }, glm::vec4(1.0f));
}

}  // namespace

void WindowIcons::Register(SpriteAtlas& atlas) {
    // The names are lookup keys: an icon requested under a name that was not registered has no
    // sprite, so rename them together with their users.
    atlas.AddItemSprite("icon_button_value", PushButton);
    atlas.AddItemSprite("icon_diamond", ItemShape::Diamond, SpriteArt::kDiamond);
    atlas.AddItemSprite("icon_special_chest", ItemShape::Chest, SpriteArt::kWood, SpriteArt::kGold);
    atlas.AddItemSprite("icon_dynamite", Dynamite);
    atlas.AddItemSprite("icon_hammer", Hammer);
    atlas.AddItemSprite("icon_earthquake", Earthquake);
    atlas.AddItemSprite("icon_mole", Mole);
    atlas.AddItemSprite("icon_bomber", Bomb);
    atlas.AddItemSprite(kVideo, Video);
    // Each tier's icon carries the edge and pips of its coins on the table.
    const std::vector<const CoinData*> ladder = GameData::SortedCoins();
    for (size_t tier = 0; tier < ladder.size(); ++tier) {
        const CoinData& coin = *ladder[tier];
        // Coins without a sprite name are skipped, and so are names already in the atlas, which
        // keeps the earlier picture. `tier` is the zero-based position in the sorted ladder, so
        // the marks depend on that order.
        if (!coin.SpriteAsset.empty() && atlas.Find(coin.SpriteAsset) == nullptr) {
            atlas.AddCoinSprite(coin.SpriteAsset, glm::vec4(coin.color, 1.0f),
                                CoinTemplates::MarksOf(static_cast<int>(tier)));
        }
    }
}
