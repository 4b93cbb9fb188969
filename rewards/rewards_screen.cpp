/*
 * Builds the boost and double-value part of the game scene and hands the pieces to BoostManager
 * and DoubleValueManager. The icons are registered first, since the buttons look their sprites up
 * as they are made. Each offer slot is wired to its BoostRewardUI, and the hand and the rain's
 * corner markers go to the boost manager. The double-value manager is created on an inactive
 * object, gets its play-screen button and window, and is then switched on so that its Awake finds
 * them.
 */
#include "rewards/rewards_screen.h"

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_art.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "rewards/boost_manager.h"
#include "rewards/boost_reward_ui.h"
#include "rewards/double_value_manager.h"
#include "ui/gui_manager.h"
#include "ui/window_builder.h"
#include "ui/window_icons.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>
#include <string>

// Index: [Icons] [Pieces] [Boost buttons] [Hand and rain] [Double value]

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.16f, 0.09f, 0.03f, 0.95f};
constexpr glm::vec4 kSoftInk{0.36f, 0.24f, 0.16f, 1.0f};
constexpr glm::vec4 kGoldTop{1.0f, 0.95f, 0.55f, 1.0f};
constexpr glm::vec4 kGoldBottom{1.0f, 0.7f, 0.16f, 1.0f};
constexpr glm::vec4 kPill{0.08f, 0.1f, 0.2f, 0.7f};

// These names are the atlas keys and, through Icon, also the names of the picture objects.
constexpr const char* kHandSprite = "BoostHand";
constexpr const char* kChestSprite = "BoostChest";
constexpr const char* kTapSprite = "BoostTap";
constexpr const char* kRainSprite = "BoostRain";

/// The table's measures the hand and the rain keep inside (world units).
constexpr float kTableHalfWidth = 5.0f;
// Less the margins BuildHandAndRain takes off, hand targets keep within 4.2 of the middle on x and
// 6.1 on z.
constexpr float kTableHalfDepth = 7.0f;

// [SECTION] Icons

/// An open glove: the collecting hand.
void PaintHand(PixelCanvas& canvas) {
    const glm::vec4 glove{1.0f, 0.86f, 0.62f, 1.0f};
    // The shape is a distance field, negative inside, and Union joins the parts into one outline.
    // The same function serves the ink and the glove, so the two can't drift apart.
    const auto hand = [](glm::vec2 q) {
        float d = Sdf::Box(q, {0.0f, -0.3f}, {0.42f, 0.36f}, 0.22f);
        for (int i = 0; i < 4; ++i) {
            // The fingers stand at x = -0.33, -0.11, 0.11 and 0.33; the middle two reach up to
            // 0.72 and the outer two to 0.58.
            const float x = -0.33f + 0.22f * static_cast<float>(i);
            const float top = i == 1 || i == 2 ? 0.72f : 0.58f;
            d = Sdf::Union(d, Sdf::Capsule(q, {x, -0.1f}, {x, top}, 0.1f));
        }
        return Sdf::Union(d, Sdf::Capsule(q, {-0.38f, -0.35f}, {-0.72f, 0.05f}, 0.11f));
    };
    // Taking 0.07 off the distance grows the shape by that much. The ink goes down first, so the
    // glove painted over it leaves an even dark rim.
    canvas.Fill([&](glm::vec2 q) { return hand(q) - 0.07f; }, kInk);
    canvas.Fill(hand,
                [&](glm::vec2 q) { return glm::mix(glove * 0.82f, glove, q.y * 0.5f + 0.6f); });
}

/// A finger tapping, with the ripple of the tap.
void PaintTap(PixelCanvas& canvas) {
    const glm::vec4 skin{1.0f, 0.86f, 0.62f, 1.0f};
    const glm::vec4 ripple{0.45f, 0.9f, 1.0f, 1.0f};
    // The ripple is painted before the finger and centred just above the fingertip's end point,
    // 0.5 against 0.45, so the finger covers its lower part.
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Outline(Sdf::Circle(q, {0.0f, 0.5f}, 0.3f), 0.05f);
        },
        ripple);
    const auto finger = [](glm::vec2 q) {
        // A capsule for the finger joined to a box for the fist, which sits a little to the right
        // so that the finger rises from its left side.
        return Sdf::Union(Sdf::Capsule(q, {0.0f, 0.45f}, {0.0f, -0.2f}, 0.13f),
                          Sdf::Box(q, {0.12f, -0.5f}, {0.3f, 0.28f}, 0.16f));
    };
    canvas.Fill([&](glm::vec2 q) { return finger(q) - 0.07f; }, kInk);
    canvas.Fill(finger, skin);
}

/// A cloud raining gold coins.
void PaintRain(PixelCanvas& canvas) {
    const glm::vec4 cloud{0.9f, 0.95f, 1.0f, 1.0f};
    const auto puffs = [](glm::vec2 q) {
        // A flat rounded base with two puffs of different size on top, joined so that the ink runs
        // round the whole cloud and not round each puff.
        float d = Sdf::Box(q, {0.0f, 0.25f}, {0.6f, 0.2f}, 0.2f);
        d = Sdf::Union(d, Sdf::Circle(q, {-0.25f, 0.45f}, 0.28f));
        return Sdf::Union(d, Sdf::Circle(q, {0.2f, 0.52f}, 0.34f));
    };
    canvas.Fill([&](glm::vec2 q) { return puffs(q) - 0.07f; }, kInk);
    canvas.Fill(puffs, cloud);
    const std::array<glm::vec2, 3> drops{{{-0.45f, -0.35f}, {0.05f, -0.6f}, {0.5f, -0.3f}}};
    // Each coin gets its own ink disc of 0.24 and a gold one of 0.18 over it, which leaves a rim
    // of 0.06. They come after the cloud and so lie on top of it.
    for (const glm::vec2 drop : drops) {
        canvas.Fill([drop](glm::vec2 q) { return Sdf::Circle(q, drop, 0.24f); }, kInk);
        canvas.Fill([drop](glm::vec2 q) { return Sdf::Circle(q, drop, 0.18f); }, SpriteArt::kGold);
    }
}

void RegisterIcons() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr) return;
    // Each sprite is added when the atlas doesn't hold it yet, so building the screen again with
    // the same atlas adds no second copy.
    if (atlas->Find(kHandSprite) == nullptr) atlas->AddItemSprite(kHandSprite, PaintHand);
    if (atlas->Find(kTapSprite) == nullptr) atlas->AddItemSprite(kTapSprite, PaintTap);
    if (atlas->Find(kRainSprite) == nullptr) atlas->AddItemSprite(kRainSprite, PaintRain);
    if (atlas->Find(kChestSprite) == nullptr)
        atlas->AddItemSprite(kChestSprite, ItemShape::Chest, SpriteArt::kWood);
}

// [SECTION] Pieces

Image* Icon(Object* parent, std::string_view sprite, glm::vec2 size, glm::vec2 position) {
    Image* image =
        WindowBuilder::Panel(parent, std::string(sprite), {0.5f, 0.5f}, size, position, kWhite);
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    // Without an atlas the image is still made, with no sprite, so callers can use the result
    // unchecked.
    image->sprite = atlas != nullptr ? atlas->Find(sprite) : nullptr;
    image->preserveAspect = true;
    // The picture lets presses through to the button it lies on.
    image->raycastTarget = false;
    return image;
}

Text* Outlined(Text* text, float width) {
    // The same text is returned, so the call can be wrapped round the making of a label.
    text->outlineWidth = width;
    text->outlineColor = kInk;
    return text;
}

/// Big gold "2x" lettering.
Text* TwoX(Object* parent, const char* name, glm::vec2 size, glm::vec2 position, float fontSize) {
    Text* text = WindowBuilder::Label(parent, name, {0.5f, 0.5f}, size, position, "2x", fontSize,
                                      kWhite, TextAlignment::Center, true);
    text->gradient = VertexGradient::TopBottom(kGoldTop, kGoldBottom);
    text->shadow = true;
    return Outlined(text, 3.0f);
}

/// A round fill over a button, growing clockwise from the top.
Image* RadialFill(Object* parent, const char* name, glm::vec2 size, glm::vec4 color) {
    // A corner radius of half the width turns the square panel into a disc: 96 units wide gives a
    // radius of 48.
    Image* fill =
        WindowBuilder::Panel(parent, name, {0.5f, 0.5f}, size, {0.0f, 0.0f}, color, size.x * 0.5f);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillOrigin = FillOrigin::Top;
    // Starts empty; whoever holds the returned image raises fillAmount.
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    return fill;
}

/// A horizontal bar whose fill shows a share.
Image* Bar(Object* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    Image* track = WindowBuilder::Panel(parent, "Bar", anchor, size, position,
                                        {0.0f, 0.0f, 0.0f, 0.45f}, size.y * 0.5f);
    track->raycastTarget = false;
    // The fill is centred and 6 units smaller than the track, which leaves 3 units of track on
    // each side. The window's 460 by 40 bar gets a fill of 454 by 34 with a radius of 17.
    Image* fill =
        WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, size - glm::vec2(6.0f),
                             {0.0f, 0.0f}, kWhite, (size.y - 6.0f) * 0.5f);
    fill->gradient =
        VertexGradient::TopBottom({0.85f, 0.6f, 1.0f, 1.0f}, {0.55f, 0.25f, 0.9f, 1.0f});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    // The fill is returned and not the track, because the fill's fillAmount is what shows the
    // share.
    return fill;
}

// [SECTION] Boost buttons

constexpr glm::vec2 kBoostButtonSize{104.0f, 104.0f};

/// One offer slot: a round button with one picture per boost picture id (in the data's
/// order: hand, chest, tap, 2x, rain, gold), its two fills and what it gives below it.
Object* BoostButton(Object* hud, int id, glm::vec2 position) {
    Button* button =
        WindowBuilder::LookButton(hud, RewardsScreen::kBoostButtonPrefix + std::to_string(id),
                                  {0.0f, 1.0f}, kBoostButtonSize, position, ButtonLook::Blue);
    Object* root = button->gameObject();
    BoostRewardUI* display = root->AddComponent<BoostRewardUI>();
    // The id ties the slot to its number in Build's loop and is also part of the object's name,
    // which has to stay unique among the slots.
    display->buttonId = id;
    display->button = button;
    const glm::vec2 picture{78.0f, 78.0f};
    // Position in this list is the picture id, so the entries can't be reordered without changing
    // which picture a boost shows. The pictures share one spot, raised by 6 units, and are handed
    // over as objects so that each can be switched on or off by itself.
    display->uiPerUpgrade_SORTED = {
        Icon(root, kHandSprite, picture, {0.0f, 6.0f})->gameObject(),
        Icon(root, kChestSprite, picture, {0.0f, 6.0f})->gameObject(),
        Icon(root, kTapSprite, picture, {0.0f, 6.0f})->gameObject(),
        TwoX(root, "Double", {100.0f, 80.0f}, {0.0f, 6.0f}, 52.0f)->gameObject(),
        Icon(root, kRainSprite, picture, {0.0f, 6.0f})->gameObject(),
        Icon(root, SpriteAtlas::kGoldCoin, picture, {0.0f, 6.0f})->gameObject(),
    };
    // The offer running out lightens the button; a running boost darkens what has passed.
    display->cooldownImage = RadialFill(root, "Offer Time", kBoostButtonSize - glm::vec2(8.0f),
                                        {1.0f, 1.0f, 1.0f, 0.45f});
    display->timerImage = RadialFill(root, "Boost Time", kBoostButtonSize - glm::vec2(8.0f),
                                     {0.05f, 0.05f, 0.15f, 0.55f});

    Image* pill = WindowBuilder::Panel(root, "Gives", {0.5f, 0.0f}, {140.0f, 46.0f}, {0.0f, -34.0f},
                                       kPill, 23.0f);
    // Neither the pill nor the fills take presses, so the button beneath them stays the target.
    pill->raycastTarget = false;
    // The value and the caption are two labels of the same make in the same place. Looping over
    // the addresses of the display's fields fills both and keeps their look in step; what sets
    // them apart is the gold gradient given to the value afterwards.
    for (Text** label : {&display->valueDisplay, &display->captionDisplay}) {
        *label = Outlined(
            WindowBuilder::Label(pill->gameObject(), "Label", {0.5f, 0.5f}, {132.0f, 42.0f},
                                 {0.0f, 0.0f}, "", 30.0f, kWhite, TextAlignment::Center, true),
            2.5f);
        (*label)->autoSize = true;
        (*label)->fontSizeMin = 14.0f;
    }
    display->valueDisplay->gradient = VertexGradient::TopBottom(kGoldTop, kGoldBottom);
    button->onClick.Subscribe(display, &BoostRewardUI::ClaimBoost);
    // The slot starts inactive, with its parts already wired, so an empty button isn't seen before
    // there is an offer.
    root->SetActive(false);
    return root;
}

// [SECTION] Hand and rain

std::shared_ptr<Material> Colored(const char* name, glm::vec4 color) {
    return Material::Create(Shader::Standard, name, color);
}

/// A big cartoon glove hovering over the table, palm down.
Object* BuildHand(Object* coreArea) {
    Object* hand = Object::Create("Auto Collect Hand", coreArea);
    // Palm, fingers and thumb share this one material, so a change to it recolours the whole
    // glove; the cuff has its own.
    const auto glove = Colored("Glove", {1.0f, 0.97f, 0.92f, 1.0f});
    Object* palm = Object::Create("Palm", hand);
    // Squashing the sphere to 0.45 of its height gives a flat palm, slightly longer than wide.
    palm->transform().SetLocalScale({1.0f, 0.45f, 1.1f});
    palm->AddComponent<MeshRenderer>(Mesh::Sphere(0.6f), glove);
    for (int i = 0; i < 4; ++i) {
        Object* finger = Object::Create("Finger", hand);
        // The fingers stand 0.28 apart, at x = -0.42, -0.14, 0.14 and 0.42, in front of the palm
        // on +z.
        const float x = -0.42f + 0.28f * static_cast<float>(i);
        finger->transform().SetLocalPosition({x, -0.05f, 0.75f});
        // Turning by 80 degrees about x lays the capsule's y axis almost flat along z. The 10
        // degrees short of flat keep the finger from lying quite level.
        finger->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(80.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        finger->AddComponent<MeshRenderer>(Mesh::Capsule(0.13f, 0.7f), glove);
    }
    Object* thumb = Object::Create("Thumb", hand);
    thumb->transform().SetLocalPosition({-0.65f, -0.05f, 0.2f});
    thumb->transform().SetLocalRotation(
        glm::angleAxis(glm::radians(70.0f), glm::vec3(0.3f, 0.0f, 1.0f)));
    thumb->AddComponent<MeshRenderer>(Mesh::Capsule(0.14f, 0.6f), glove);
    Object* cuff = Object::Create("Cuff", hand);
    // The cuff sits on the side away from the fingers, and the quarter turn about x points the
    // cylinder's axis along the hand.
    cuff->transform().SetLocalPosition({0.0f, 0.0f, -0.75f});
    cuff->transform().SetLocalRotation(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    cuff->AddComponent<MeshRenderer>(Mesh::Cylinder(0.5f, 0.35f),
                                     Colored("Cuff", {0.95f, 0.35f, 0.25f, 1.0f}));
    return hand;
}

void BuildHandAndRain(BoostManager* boosts, Object* managers, Object* coreArea) {
    // The point is a separate object from the hand, which is hung under the same parent. The
    // manager keeps a pointer to its transform, so the point has to live as long as the manager
    // uses it.
    Object* point = Object::Create("Auto Collect Point", coreArea);
    boosts->autoCollectPosition = &point->transform();
    boosts->autoCollectHand = BuildHand(coreArea);
    // Targets stay over the felt, clear of the walls.
    boosts->minMaxOffsetFromZero = {kTableHalfWidth - 0.8f, 0.0f, kTableHalfDepth - 0.9f};
    // 1.1 up and 0.4 towards -z, which is the cuff's side of the hand as BuildHand lays it out.
    boosts->handOffsetFromCollectPosition = {0.0f, 1.1f, -0.4f};

    // The near corners sit a little deeper than usual: closer in, the view's top corners lie
    // beyond the table's near wall.
    boosts->nearPointsDistFromCamera = 4.5f;
    // The markers are bare objects that carry just a transform; nothing here gives them a
    // position.
    const auto marker = [managers](const char* name) {
        return &Object::Create(name, managers)->transform();
    };
    // In both pairs index 0 is left and index 1 is right; the triangles below count on that.
    boosts->nearPoints = {marker("Rain Near Left"), marker("Rain Near Right")};
    boosts->farPoints = {marker("Rain Far Left"), marker("Rain Far Right")};
    // The four corners are split into two triangles along the line from near right to far left.
    // The first takes near left, near right and far left, the second far right, far left and near
    // right. Together they cover the area between the corners, and swapping a pair's left and
    // right in one of them would make them overlap and leave a gap.
    boosts->coinRainSpawnBounds.tris[0].points = {boosts->nearPoints[0], boosts->nearPoints[1],
                                                  boosts->farPoints[0]};
    boosts->coinRainSpawnBounds.tris[1].points = {boosts->farPoints[1], boosts->farPoints[0],
                                                  boosts->nearPoints[1]};
}

// [SECTION] Double value

/// The play screen's button: "2x" with the countdown and the share left under it.
Object* DoubleValueButton(Object* hud, DoubleValueManager* manager) {
    // The left margin of 14 is the same as that of the offer slots, which start further down at
    // -292.
    Button* button =
        WindowBuilder::LookButton(hud, RewardsScreen::kDoubleValueButton, {0.0f, 1.0f},
                                  {84.0f, 84.0f}, {14.0f, -138.0f}, ButtonLook::Purple);
    Object* root = button->gameObject();
    TwoX(root, "Label", {80.0f, 70.0f}, {0.0f, 2.0f}, 44.0f);
    Image* pill = WindowBuilder::Panel(root, "Countdown", {0.5f, 0.0f}, {100.0f, 50.0f},
                                       {0.0f, -44.0f}, kPill, 16.0f);
    pill->raycastTarget = false;
    // The whole pill is the panel, so hiding it takes the countdown and the bar away together when
    // the time is over.
    manager->outTimerPanel = pill->gameObject();
    // The text is left empty because the manager's UpdateUI writes it, first during Awake. It
    // hangs from the pill's top edge while the bar stands on the bottom edge.
    manager->outTimer = Outlined(
        WindowBuilder::Label(pill->gameObject(), "Time", {0.5f, 1.0f}, {96.0f, 30.0f},
                             {0.0f, -2.0f}, "", 24.0f, kWhite, TextAlignment::Center, true),
        2.0f);
    manager->outTimeProgress = Bar(pill->gameObject(), {0.5f, 0.0f}, {84.0f, 12.0f}, {0.0f, 5.0f});
    button->onClick.Subscribe(manager, &DoubleValueManager::ShowWindow);
    return root;
}

Object* DoubleValueWindow(Object* canvas, DoubleValueManager* manager) {
    WindowFrame frame = WindowBuilder::Frame(canvas, GuiWindow::Store, "double_value_title",
                                             {600.0f, 820.0f}, false);
    // The frame comes from the shared builder as a Store window, so it gets a name of its own
    // here.
    frame.root->name = "Double Value Window";
    Button* close = WindowBuilder::LookButton(frame.panel, "Close", {1.0f, 1.0f}, {84.0f, 84.0f},
                                              {12.0f, 30.0f}, ButtonLook::Red, "\u2717", 48.0f);
    // Closing goes straight to the manager, the same object whose ShowWindow opened the window.
    close->onClick.Subscribe(manager, &DoubleValueManager::HideWindow);
    Object* panel = frame.panel;

    // 65 points match the manager's minFontSize, the lower end of the pulse. The box is large
    // enough in height for the 85 points of the upper end.
    manager->incomeText = TwoX(panel, "Income", {400.0f, 150.0f}, {0.0f, 230.0f}, 65.0f);
    // Made without text, since the manager's Awake fills in the phrase with maxMinutes. The ad
    // button's label below is filled the same way with minutesPerAd.
    manager->hypeDescription =
        WindowBuilder::Label(panel, "Description", {0.5f, 0.5f}, {520.0f, 130.0f}, {0.0f, 90.0f},
                             "", 32.0f, kSoftInk, TextAlignment::Center);
    manager->timer =
        Outlined(WindowBuilder::Label(panel, "Time", {0.5f, 0.5f}, {400.0f, 96.0f}, {0.0f, -40.0f},
                                      "00:00", 76.0f, kWhite, TextAlignment::Center, true),
                 3.5f);
    manager->timeProgress = Bar(panel, {0.5f, 0.5f}, {460.0f, 40.0f}, {0.0f, -120.0f});

    Text* label = nullptr;
    // The builder hands the button's label back through the last argument, which is how it can be
    // moved and passed on below.
    manager->adButton =
        WindowBuilder::LookButton(panel, "Watch Ad", {0.5f, 0.0f}, {380.0f, 110.0f}, {0.0f, 50.0f},
                                  ButtonLook::Green, "", 44.0f, &label);
    RectTransform* place = RectTransform::Of(label->gameObject());
    // Added to the builder's own offset, this moves the label right and makes room for the video
    // icon at -120.
    place->anchoredPosition.x += 36.0f;
    manager->buttonText = label;
    Icon(manager->adButton->gameObject(), WindowIcons::kVideo, {76.0f, 76.0f}, {-120.0f, 0.0f});
    manager->adButton->onClick.Subscribe(manager, &DoubleValueManager::AdButton);
    // The window is still active at this point; the manager's Awake hides it, which works because
    // this pointer is set first.
    manager->window = frame.root;
    return frame.root;
}

}  // namespace

RewardsParts RewardsScreen::Build(Canvas* overlay, Object* managers, Object* coreArea,
                                  GUIManager& gui) {
    // Has to come before the first button: Icon looks its sprite up once, when the image is made,
    // and would keep an empty one.
    RegisterIcons();
    RewardsParts parts;
    Object* canvas = overlay->gameObject();
    Object* hud = Object::Create("Rewards HUD", canvas);
    // Stretched over the canvas, so that children anchored to the HUD's top left corner sit at the
    // screen's.
    RectTransform::Of(hud)->SetStretch();
    // Under the windows, like the rest of the main screen.
    hud->transform().SetSiblingIndex(1);

    parts.boosts = managers->AddComponent<BoostManager>();
    // The number of slots comes from the manager just added. They stack downwards 150 units apart,
    // at y = -292, -442, -592 and so on, and are appended in id order, so each call adds them to
    // the GUI's list in the order of their ids.
    for (int id = 0; id < parts.boosts->numberOfBoostButtons; ++id) {
        gui.boostRewardButtons.push_back(
            BoostButton(hud, id, {14.0f, -292.0f - 150.0f * static_cast<float>(id)}));
    }
    BuildHandAndRain(parts.boosts, managers, coreArea);

    // The timer reads its displays when it wakes: they are made first.
    Object* holder = Object::Create("Double Value", managers);
    // On an active object, adding the component would let it wake at once. Awake skips displays
    // that are still null and doesn't come back to them, so the description and the ad label would
    // stay empty and the window open.
    holder->SetActive(false);
    parts.doubleValue = holder->AddComponent<DoubleValueManager>();
    parts.doubleValueButton = DoubleValueButton(hud, parts.doubleValue);
    DoubleValueWindow(canvas, parts.doubleValue);
    // Switching the holder on lets Awake run with the button's and the window's parts in place; it
    // then writes the texts, starts the countdown and hides the window.
    holder->SetActive(true);
    return parts;
}
