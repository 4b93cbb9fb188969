/*
 * Builds the main screen on the table's overlay and hands back pointers to the parts that other
 * code has to drive. Hud::Build puts the painted icons into the current sprite atlas first,
 * because each icon looks its sprite up once, when it is made. It then creates one stretched
 * object and hangs the pills, texts and menu buttons under it, subscribing the buttons to the
 * window manager and giving the menu animators a shared starting controller. The small builders in
 * the unnamed namespace nest: pills and buttons are made first, then icons and labels are added to
 * the object they return.
 */
#include "scenes/hud.h"

#include "core/player_balance_ui.h"
#include "monetisation/shop_window.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_art.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "scenes/effects_setup.h"
#include "scenes/table_builder.h"
#include "ui/gui_manager.h"
#include "ui/multi_image_button.h"
#include "ui/upgrade_ui.h"
#include "ui/window_builder.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Atlas keys. RegisterIcons stores the sprites under these names and Icon looks them up by the
// same names, so both sides have to use the constants.
constexpr const char* kKeySprite = "HudKey";
constexpr const char* kCompanionsSprite = "HudCompanions";
constexpr const char* kMapSprite = "HudMap";
constexpr const char* kMissionsSprite = "HudMissions";

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kPill{0.08f, 0.1f, 0.2f, 0.62f};
constexpr glm::vec4 kPillRim{1.0f, 0.82f, 0.32f, 0.9f};
constexpr glm::vec4 kOutline{0.16f, 0.09f, 0.03f, 0.95f};
// The two ends of the gold gradient that the balance and the push value share.
constexpr glm::vec4 kGoldTop{1.0f, 0.95f, 0.55f, 1.0f};
constexpr glm::vec4 kGoldBottom{1.0f, 0.7f, 0.16f, 1.0f};

// [SECTION] Icons

/// A friendly robot head: the companions.
void PaintCompanions(PixelCanvas& canvas) {
    // Fills stack in call order, so each painter lays down the dark silhouette first and the
    // details last. Moving the ink fill down would cover the picture.
    const glm::vec4 ink{0.13f, 0.16f, 0.3f, 1.0f};
    const glm::vec4 metal{0.72f, 0.86f, 1.0f, 1.0f};
    const glm::vec4 glow{0.4f, 1.0f, 0.6f, 1.0f};
    const auto head = [](glm::vec2 q) { return Sdf::Box(q, {0.0f, -0.15f}, {0.7f, 0.58f}, 0.28f); };
    const auto antenna = [](glm::vec2 q) {
        return Sdf::Union(Sdf::Capsule(q, {0.0f, 0.4f}, {0.0f, 0.72f}, 0.06f),
                          Sdf::Circle(q, {0.0f, 0.78f}, 0.13f));
    };
    // Taking 0.1 off a signed distance moves the edge outwards by 0.1, so this ink shape peeks out
    // as a rim around the head and antenna painted next. The union is taken before the growth,
    // which gives one rim around both instead of a line between them.
    canvas.Fill([&](glm::vec2 q) { return Sdf::Union(head(q), antenna(q)) - 0.1f; }, ink);
    canvas.Fill(antenna, glow);
    // The mix factor is the height plus 0.6: the darker tone at y = -0.6, the full metal colour at
    // y = 0.4. glm::mix does not clamp, so points outside that band run slightly past either tone.
    canvas.Fill(head, [&](glm::vec2 q) { return glm::mix(metal * 0.8f, metal, q.y + 0.6f); });
    // The eyes are mirrored through the sign of x: -0.3 for the first pass and 0.3 for the second.
    // The glowing pupil sits 0.03 higher than its dark socket.
    for (float side : {-1.0f, 1.0f}) {
        canvas.Fill(
            [side](glm::vec2 q) {
                return Sdf::Circle(q, {0.3f * side, -0.05f}, 0.15f);
            },
            ink);
        canvas.Fill(
            [side](glm::vec2 q) {
                return Sdf::Circle(q, {0.3f * side, -0.02f}, 0.07f);
            },
            glow);
    }
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Box(q, {0.0f, -0.45f}, {0.28f, 0.06f}, 0.06f);
        },
        ink);
}

/// A folded map with a red pin: the worlds.
void PaintMap(PixelCanvas& canvas) {
    const glm::vec4 ink{0.2f, 0.13f, 0.06f, 1.0f};
    // Neighbouring panels share their fold corners: the first ends at x = -0.3 with y from -0.78
    // to 0.62, and the second starts with the same two points. A corner moved in one panel has to
    // be moved in its neighbour too, or a gap opens at the fold.
    const std::array<std::array<glm::vec2, 4>, 3> panels{{
        {{{-0.85f, -0.6f}, {-0.3f, -0.78f}, {-0.3f, 0.62f}, {-0.85f, 0.8f}}},
        {{{-0.3f, -0.78f}, {0.3f, -0.6f}, {0.3f, 0.8f}, {-0.3f, 0.62f}}},
        {{{0.3f, -0.6f}, {0.85f, -0.78f}, {0.85f, 0.62f}, {0.3f, 0.8f}}},
    }};
    // One shade per panel, by index. The darker middle one makes the folds visible.
    const glm::vec4 shades[] = {
        {0.98f, 0.9f, 0.62f, 1.0f}, {0.86f, 0.76f, 0.5f, 1.0f}, {0.98f, 0.9f, 0.62f, 1.0f}};
    canvas.Fill(
        [&](glm::vec2 q) {
            // The first panel seeds the distance and is then joined once more by the loop, which
            // changes nothing, since the union of a shape with itself is that shape. All three are
            // joined before the growth, so ink surrounds the whole map and not each fold.
            float d = Sdf::Polygon(q, panels[0]);
            for (const auto& panel : panels)
                d = Sdf::Union(d, Sdf::Polygon(q, panel));
            return d - 0.08f;
        },
        ink);
    for (size_t i = 0; i < panels.size(); ++i) {
        canvas.Fill([&, i](glm::vec2 q) { return Sdf::Polygon(q, panels[i]); }, shades[i]);
    }
    // The route to the pin, as dots.
    for (int i = 0; i < 4; ++i) {
        // Four dots stepping right by 0.28 along a sine curve: the first at (-0.6, -0.45), the
        // second at about (-0.32, -0.30), the last at about (0.24, -0.42), below and to the left
        // of the pin's tip.
        const glm::vec2 dot{-0.6f + 0.28f * static_cast<float>(i),
                            -0.45f + 0.18f * std::sin(static_cast<float>(i))};
        canvas.Fill([dot](glm::vec2 q) { return Sdf::Circle(q, dot, 0.05f); },
                    glm::vec4{0.85f, 0.3f, 0.2f, 1.0f});
    }
    // The triangle points down to (0.4, -0.08). Its top edge at y = 0.28 lies inside the pin's
    // circle, which reaches down to y = 0.2, so the two join into one drop shape.
    const std::array<glm::vec2, 3> tip{{{0.22f, 0.28f}, {0.58f, 0.28f}, {0.4f, -0.08f}}};
    const auto pin = [&](glm::vec2 q) {
        return Sdf::Union(Sdf::Circle(q, {0.4f, 0.4f}, 0.2f), Sdf::Polygon(q, tip));
    };
    canvas.Fill([&](glm::vec2 q) { return pin(q) - 0.06f; }, ink);
    canvas.Fill(pin, glm::vec4{0.95f, 0.25f, 0.2f, 1.0f});
    canvas.Fill([](glm::vec2 q) { return Sdf::Circle(q, {0.4f, 0.42f}, 0.08f); }, kWhite);
}

/// A clipboard with two ticked lines: the missions.
void PaintMissions(PixelCanvas& canvas) {
    const glm::vec4 ink{0.2f, 0.13f, 0.06f, 1.0f};
    const glm::vec4 tick{0.3f, 0.8f, 0.3f, 1.0f};
    // Board and clip are named because each is used twice, once in the joint silhouette and once
    // for its own colour. This keeps the rim in step with the shape it surrounds.
    const auto board = [](glm::vec2 q) {
        return Sdf::Box(q, {0.0f, -0.08f}, {0.62f, 0.78f}, 0.12f);
    };
    const auto clip = [](glm::vec2 q) { return Sdf::Box(q, {0.0f, 0.72f}, {0.3f, 0.14f}, 0.08f); };
    canvas.Fill([&](glm::vec2 q) { return Sdf::Union(board(q), clip(q)) - 0.08f; }, ink);
    canvas.Fill(board, glm::vec4{0.95f, 0.78f, 0.45f, 1.0f});
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Box(q, {0.0f, -0.12f}, {0.5f, 0.62f}, 0.06f);
        },
        glm::vec4{1.0f, 0.98f, 0.92f, 1.0f});
    // Painted after the board because the two overlap at the top; the clip has to lie over it.
    canvas.Fill(clip, glm::vec4{0.6f, 0.64f, 0.72f, 1.0f});
    // Each pass draws one row. For y = 0.22 the tick runs from (-0.38, 0.22) down to (-0.25, 0.09)
    // and up to (-0.02, 0.37), and the dark line beside it stays level at 0.22.
    for (float y : {0.22f, -0.32f}) {
        canvas.Fill(
            [y](glm::vec2 q) {
                return Sdf::Union(Sdf::Capsule(q, {-0.38f, y}, {-0.25f, y - 0.13f}, 0.06f),
                                  Sdf::Capsule(q, {-0.25f, y - 0.13f}, {-0.02f, y + 0.15f}, 0.06f));
            },
            tick);
        canvas.Fill(
            [y](glm::vec2 q) {
                return Sdf::Capsule(q, {0.1f, y}, {0.38f, y}, 0.05f);
            },
            ink);
    }
}

// Adds only the sprites the atlas does not have yet, so building the screen again with the same
// atlas does not add them twice. With no current atlas it does nothing, and Icon then leaves its
// images without a sprite.
void RegisterIcons() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr) return;
    if (atlas->Find(kKeySprite) == nullptr)
        atlas->AddItemSprite(kKeySprite, ItemShape::Key, SpriteArt::kGold);
    if (atlas->Find(kCompanionsSprite) == nullptr)
        atlas->AddItemSprite(kCompanionsSprite, PaintCompanions);
    if (atlas->Find(kMapSprite) == nullptr) atlas->AddItemSprite(kMapSprite, PaintMap);
    if (atlas->Find(kMissionsSprite) == nullptr)
        atlas->AddItemSprite(kMissionsSprite, PaintMissions);
}

// [SECTION] Pieces

Image* Icon(Object* parent, const char* sprite, glm::vec2 anchor, glm::vec2 size,
            glm::vec2 position) {
    // The sprite's name also serves as the object's name.
    Image* image = WindowBuilder::Panel(parent, sprite, anchor, size, position, kWhite);
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    // Looked up once, here. A sprite added to the atlas later does not reach an image that has
    // already been built.
    image->sprite = atlas != nullptr ? atlas->Find(sprite) : nullptr;
    image->preserveAspect = true;
    // The picture must not catch taps meant for the button it lies on.
    image->raycastTarget = false;
    return image;
}

// The colour is common to the whole screen; callers choose the width to suit the font, from 2 on
// the small "LV" to 3.5 on the balance.
void Outlined(Text* text, float width) {
    text->outlineWidth = width;
    text->outlineColor = kOutline;
}

/// A dark translucent pill with a thin gold rim; content goes under the returned face.
Object* Pill(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
             glm::vec2 position) {
    // A corner radius of half the height turns the ends into half circles. The rim is 6 units
    // larger in both directions, 3 on each side, so its radius grows by 3 to keep the curves
    // parallel: a pill 70 high has radius 35, and its rim is 76 high with radius 38.
    const float radius = size.y * 0.5f;
    Image* rim = WindowBuilder::Panel(parent, name, anchor, size + glm::vec2(6.0f), position,
                                      kPillRim, radius + 3.0f);
    rim->raycastTarget = false;
    // The face is centred in the rim, so `position` places the rim and everything else follows it.
    // Neither of the two catches taps.
    Image* face = WindowBuilder::Panel(rim->gameObject(), "Face", {0.5f, 0.5f}, size, {0.0f, 0.0f},
                                       kPill, radius);
    face->raycastTarget = false;
    return face->gameObject();
}

/// A menu button with its picture over its caption, and the attention wiggle.
Button* MenuButton(Object* parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                   ButtonLook look, const char* sprite, const std::string& caption,
                   Animator** anim) {
    // `anim` is an output and is written without a check, so callers must pass a valid address.
    const glm::vec2 size{180.0f, Hud::kMenuButtonHeight};
    Button* button = WindowBuilder::LookButton(parent, name, anchor, size, position, look);
    Object* root = button->gameObject();
    Icon(root, sprite, {0.5f, 1.0f}, {72.0f, 72.0f}, {0.0f, 6.0f});
    Text* label = WindowBuilder::Label(root, "Label", {0.5f, 0.0f}, {168.0f, 44.0f}, {0.0f, 8.0f},
                                       caption, 30.0f, kWhite, TextAlignment::Center, true);
    // Captions come from the localization and differ in length, so the text may shrink from 30
    // down to 16 to stay inside its 168 by 44 box.
    label->autoSize = true;
    label->fontSizeMin = 16.0f;
    Outlined(label, 2.5f);
    *anim = root->AddComponent<Animator>();
    return button;
}

// [SECTION] Animations

std::shared_ptr<const AnimatorController> AttentionController(const char* name,
                                                              AnimationMotion motion) {
    // Both sets use the same parameter and the same two states and differ only in the motion. Code
    // that switches "wiggle" on and off therefore works with either controller.
    auto controller = std::make_shared<AnimatorController>(name);
    controller->AddParameter("wiggle", AnimatorParameterType::Bool);
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Wiggle", 1.2f, true, std::move(motion));
    // The two transitions test the same flag in opposite ways, so the animator stays in the
    // wiggle, pass after pass, until the flag is cleared.
    controller->AddTransition("Idle", "Wiggle").When(AnimatorConditionMode::If, "wiggle");
    controller->AddTransition("Wiggle", "Idle").When(AnimatorConditionMode::IfNot, "wiggle");
    return controller;
}

/// Half the pass wobbles (squash and stretch under a swelling envelope), half rests.
AnimationPose Wiggle(float t) {
    // The scale in a pose is an offset from the resting size, so a pose left at its defaults means
    // rest.
    AnimationPose pose;
    // Stretches the first half of the pass onto 0 to 1. With the 1.2 second state this means 0.6
    // seconds of movement and 0.6 of rest.
    const float p = t * 2.0f;
    if (p >= 1.0f) return pose;
    // The envelope is zero at both ends of the movement and 0.12 in its middle, so the button
    // neither jumps when it starts nor when it comes to rest.
    const float envelope = 0.12f * std::sin(p * glm::pi<float>());
    const float wobble = std::sin(p * 6.0f * glm::pi<float>());
    // The wobble has opposite signs on the two axes, so the button gets wider as it gets lower,
    // while the 0.5 adds a slight growth on both. At p = 5/12 the wobble is 1 and the envelope
    // about 0.116, which gives roughly +0.174 in width and -0.058 in height.
    pose.scale = glm::vec3(envelope * (0.5f + wobble), envelope * (0.5f - wobble), 0.0f);
    return pose;
}

/// Two quick hops in size, then rest.
AnimationPose Bounce(float t) {
    AnimationPose pose;
    // The hops take the first 0.4 of the pass, 0.48 seconds of 1.2.
    const float p = t * 2.5f;
    if (p >= 1.0f) return pose;
    // The absolute value folds one full sine wave into two upward hops, and the last factor makes
    // the second one smaller: 0.16 * 0.9 = 0.144 at p = 0.25, then 0.16 * 0.7 = 0.112 at p = 0.75.
    const float hop = 0.16f * std::abs(std::sin(p * 2.0f * glm::pi<float>())) * (1.0f - 0.4f * p);
    pose.scale = glm::vec3(hop, hop, 0.0f);
    return pose;
}

// [SECTION] Main screen

/// The button's level badge, its progress bar and the push value, under the balance.
UpgradeUI* ButtonLevel(Object* hud) {
    // The row component sits on the pill's face, and the texts and the bar made below are handed
    // to it through its fields. They have to be set here, because the row is returned as finished.
    Object* pill = Pill(hud, "Button Level", {0.5f, 1.0f}, {430.0f, 70.0f}, {14.0f, -168.0f});
    UpgradeUI* row = pill->AddComponent<UpgradeUI>();
    row->upgradeUIType = UpgradeUIType::DisplayReward;
    row->useProgressFill = true;
    row->levelPrefix = "";

    // A radius of half the 96 unit side makes the badge a circle. It is taller than the 70 unit
    // pill and is shifted left past its edge, so it overlaps the pill's end like a medal.
    Image* badge = WindowBuilder::Panel(pill, "Badge", {0.0f, 0.5f}, {96.0f, 96.0f}, {-56.0f, 0.0f},
                                        kWhite, 48.0f);
    badge->gradient =
        VertexGradient::TopBottom({1.0f, 0.72f, 0.25f, 1.0f}, {0.93f, 0.36f, 0.1f, 1.0f});
    badge->raycastTarget = false;
    Object* face = badge->gameObject();
    Outlined(WindowBuilder::Label(face, "LV", {0.5f, 1.0f}, {80.0f, 30.0f}, {0.0f, -10.0f}, "LV",
                                  24.0f, kWhite, TextAlignment::Center, true),
             2.0f);
    row->level = WindowBuilder::Label(face, "Level", {0.5f, 0.0f}, {84.0f, 56.0f}, {0.0f, 10.0f},
                                      "", 48.0f, kWhite, TextAlignment::Center, true);
    row->level->autoSize = true;
    row->level->fontSizeMin = 18.0f;
    Outlined(row->level, 3.0f);

    // The track is 200 by 30 and the fill 194 by 24, which leaves a border of 3 units all round;
    // the radius drops from 15 to 12 to match.
    Image* track = WindowBuilder::Panel(pill, "Progress", {0.0f, 0.5f}, {200.0f, 30.0f},
                                        {54.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.45f}, 15.0f);
    track->raycastTarget = false;
    Image* fill = WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {194.0f, 24.0f},
                                       {0.0f, 0.0f}, kWhite, 12.0f);
    fill->gradient =
        VertexGradient::TopBottom({0.6f, 0.95f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.16f, 1.0f});
    // A filled image shows only the share given by fillAmount, so progress changes that value and
    // never the rectangle. It starts at 0, an empty bar.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    row->progressFill = fill;

    // Icon takes a C string, so the name goes through a temporary std::string. That string lives
    // until the call ends, which is as long as the pointer may be used.
    Icon(pill, std::string(SpriteAtlas::kGoldCoin).c_str(), {1.0f, 0.5f}, {44.0f, 44.0f},
         {-118.0f, 0.0f});
    // Aligned left so that the amount starts right beside the coin, however many digits it has.
    row->valueDisplay =
        WindowBuilder::Label(pill, "Push Value", {1.0f, 0.5f}, {110.0f, 56.0f}, {-10.0f, 0.0f}, "",
                             38.0f, kWhite, TextAlignment::Left, true);
    row->valueDisplay->autoSize = true;
    row->valueDisplay->fontSizeMin = 16.0f;
    row->valueDisplay->gradient = VertexGradient::TopBottom(kGoldTop, kGoldBottom);
    Outlined(row->valueDisplay, 2.5f);
    return row;
}

/// The pill behind the balance, and the balance itself dressed in gold.
void Balance(Object* hud, const TableScene& table) {
    // Size and place are read from the balance text, which the table has already built, so the
    // pill follows any change of layout made there. The text stays under its own parent; only the
    // pill goes under `hud`.
    const RectTransform* text = RectTransform::Of(table.balanceText->gameObject());
    // The rim hangs from the same top edge; raised by its width, the face centres on the text.
    Pill(hud, "Balance Pill", {0.5f, 1.0f}, text->sizeDelta,
         text->anchoredPosition + glm::vec2(0.0f, 3.0f));
    table.balanceText->gradient = VertexGradient::TopBottom(kGoldTop, kGoldBottom);
    table.balanceText->autoSize = true;
    table.balanceText->fontSizeMin = 24.0f;
    table.balanceText->shadow = true;
    Outlined(table.balanceText, 3.5f);
}

// Returns the count label, so that Build can pass it on to the balance display.
Text* Keys(Object* hud) {
    Object* pill = Pill(hud, "Keys", {1.0f, 1.0f}, {150.0f, 64.0f}, {-27.0f, -37.0f});
    Icon(pill, kKeySprite, {0.0f, 0.5f}, {64.0f, 64.0f}, {-4.0f, 0.0f});
    Text* count = WindowBuilder::Label(pill, "Count", {1.0f, 0.5f}, {84.0f, 56.0f}, {-14.0f, 0.0f},
                                       "0", 40.0f, kWhite, TextAlignment::Center, true);
    count->autoSize = true;
    Outlined(count, 2.5f);
    return count;
}

}  // namespace

// The vector is returned by value, but its entries point to the same controllers on every call.
// Order matters: Build starts the buttons on the first entry.
std::vector<KeyAnimPair> Hud::MenuButtonAnimations() {
    // Controllers never change once built: every scene and every world can share them.
    static const std::vector<KeyAnimPair> sets{
        {"wiggle", AttentionController("Menu Wiggle", Wiggle)},
        {"bounce", AttentionController("Menu Bounce", Bounce)}};
    return sets;
}

HudParts Hud::Build(TableScene& table, GUIManager& gui) {
    RegisterIcons();
    HudParts parts;
    // Under everything else on the overlay: the balance draws over its pill, the windows over
    // the whole main screen.
    Object* hud = Object::Create("HUD", table.overlay->gameObject());
    RectTransform::Of(hud)->SetStretch();
    hud->transform().SetAsFirstSibling();

    Balance(hud, table);
    parts.keyText = Keys(hud);
    // The balance display gets the label made here, so the label must not be destroyed while that
    // display still writes to it.
    table.balance->keyText = parts.keyText;
    parts.buttonLevel = ButtonLevel(hud);

    parts.companionsButton =
        MenuButton(hud, kCompanionsButton, {0.0f, 0.0f}, {24.0f, kMenuRowY}, ButtonLook::Blue,
                   kCompanionsSprite, Localization::Get("companions_title", "Companions"),
                   &parts.companionsAnim);
    // The subscription is made with the manager's address, so `gui` has to live for as long as the
    // button can be tapped.
    parts.companionsButton->onClick.Subscribe(&gui, &GUIManager::ToggleCompanionsWindow);
    parts.mapButton =
        MenuButton(hud, kMapButton, {1.0f, 0.0f}, {-24.0f, kMenuRowY}, ButtonLook::Purple,
                   kMapSprite, Localization::Get("map_title", "Map"), &parts.mapAnim);
    parts.mapButton->onClick.Subscribe(&gui, &GUIManager::ToggleMapsWindow);
    // Over the companions, on the left edge.
    parts.missionsButton = MenuButton(
        hud, kMissionsButton, {0.0f, 0.0f}, {24.0f, kMenuRowY + kMenuButtonHeight + 24.0f},
        ButtonLook::Green, kMissionsSprite, Localization::Get("missions_button", "Missions"),
        &parts.missionsAnim);
    parts.missionsButton->onClick.Subscribe(&gui, &GUIManager::ToggleMissionsWindow);

    // The shop, under the keys it sells.
    parts.storeButton =
        EffectsSetup::IconButton(hud, kStoreButton, {1.0f, 1.0f}, {84.0f, 84.0f}, {-24.0f, -126.0f},
                                 ButtonLook::Green, ShopWindow::kChestSprite, {66.0f, 66.0f});
    parts.storeButton->onClick.Subscribe(&gui, &GUIManager::ToggleStoreWindow);

    // This button is not made here but looked up by name. If it is not found, both of its fields
    // stay null, and callers have to allow for that.
    if (Object* upgrades = Object::Find(kUpgradesButton)) {
        // In the row with the other two, over the banner.
        RectTransform* place = RectTransform::Of(upgrades);
        // Only the height changes; the button keeps the horizontal place it was built with.
        place->anchoredPosition.y = kMenuRowY;
        parts.upgradesButton = upgrades->GetComponent<Button>();
        parts.upgradesAnim = upgrades->AddComponent<Animator>();
    }
    // The first set plays until the button animation set (from the boot) hands out its choice.
    const std::shared_ptr<const AnimatorController> first = MenuButtonAnimations().front().anim;
    for (Animator* anim :
         {parts.companionsAnim, parts.upgradesAnim, parts.mapAnim, parts.missionsAnim}) {
        // Null for the upgrades animator when its button was not found.
        if (anim != nullptr) anim->SetController(first);
    }
    return parts;
}
