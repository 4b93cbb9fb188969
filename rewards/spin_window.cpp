/*
 * Builds the prize wheel's screen and the main screen's button for it, and hands the spin manager
 * the objects it works with. BuildWindow registers the pictures first, because the icons refer to
 * them by sprite name, then lays out the wheel and the buttons. The manager's PricesWithWeights
 * must be filled before that call, as the plates, spokes and pegs are made from it. What travels
 * back is the wheel object, the radius, the turning and rewards lists, the two spin buttons and
 * the countdown text. The close button and the main screen's button both go through Toggle, which
 * alone counts the openings.
 */
#include "rewards/spin_window.h"

#include "goals/figurine.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "rewards/spin_manager.h"
#include "ui/gui_manager.h"
#include "ui/window_builder.h"
#include "ui/window_icons.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <string>

namespace {

constexpr const char* kWheelSprite = "SpinWheel";
constexpr const char* kPointerSprite = "SpinPointer";
constexpr const char* kKeySprite = "SpinKeyIcon";
constexpr glm::vec2 kWheelCentre{0.0f, 90.0f};
constexpr glm::vec4 kWhite{1.0f};

// Slice colours of the painted wheel, used again for the prize plates; both uses take the index
// modulo the array's size, so a longer prize list starts over at the first colour.
constexpr std::array<glm::vec4, 8> kPlates{{
    {1.0f, 0.42f, 0.38f, 1.0f},
    {1.0f, 0.78f, 0.25f, 1.0f},
    {0.45f, 0.85f, 0.45f, 1.0f},
    {0.35f, 0.75f, 1.0f, 1.0f},
    {0.72f, 0.5f, 1.0f, 1.0f},
    {1.0f, 0.55f, 0.8f, 1.0f},
    {0.3f, 0.9f, 0.85f, 1.0f},
    {1.0f, 0.62f, 0.3f, 1.0f},
}};

/// A wheel of eight coloured slices: the main screen's button.
void PaintWheel(PixelCanvas& canvas) {
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Circle(q, {0.0f, 0.0f}, 0.92f);
        },
        glm::vec4{0.25f, 0.12f, 0.3f, 1.0f});
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Circle(q, {0.0f, 0.0f}, 0.8f);
        },
        [](glm::vec2 q) {
            // Taking x before y in atan2 measures the angle clockwise from straight up, as a part
            // of a full turn. The added 1 keeps it positive, since a negative number must not be
            // cast to size_t. Straight up gives 1.0, so 8 % 8 = slice 0; right gives 1.25, so 10 %
            // 8 = slice 2; left gives 0.75, slice 6.
            const float turn = std::atan2(q.x, q.y) / glm::two_pi<float>() + 1.0f;
            return kPlates[static_cast<size_t>(turn * 8.0f) % kPlates.size()];
        });
    canvas.Fill([](glm::vec2 q) { return Sdf::Circle(q, {0.0f, 0.0f}, 0.2f); }, kWhite);
}

/// The pointer over the wheel, pointing down at the winning prize.
void PaintPointer(PixelCanvas& canvas) {
    // Two triangles with the tip at the bottom; the smaller one is filled second, which leaves the
    // larger one's dark colour as a border.
    const std::array<glm::vec2, 3> outer{{{-0.75f, 0.8f}, {0.75f, 0.8f}, {0.0f, -0.9f}}};
    const std::array<glm::vec2, 3> inner{{{-0.55f, 0.68f}, {0.55f, 0.68f}, {0.0f, -0.62f}}};
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, outer); },
                glm::vec4{0.25f, 0.12f, 0.3f, 1.0f});
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, inner); },
                glm::vec4{1.0f, 0.3f, 0.3f, 1.0f});
}

// Both Build methods call this, so they may run in either order; the Find checks keep a picture
// from being added twice. Without an atlas it does nothing, not even for the figurines.
void RegisterPictures() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr) return;
    if (atlas->Find(kWheelSprite) == nullptr) atlas->AddItemSprite(kWheelSprite, PaintWheel);
    if (atlas->Find(kPointerSprite) == nullptr) atlas->AddItemSprite(kPointerSprite, PaintPointer);
    if (atlas->Find(kKeySprite) == nullptr)
        atlas->AddItemSprite(kKeySprite, ItemShape::Key, SpriteArt::kGold);
    Figurine::RegisterPictures();
}

// Gives the sprite name for a prize kind. All collectibles share the picture of figurine 0,
// whichever piece is won.
std::string IconOf(SpinRewardKind kind) {
    switch (kind) {
        case SpinRewardKind::Coin:
            return std::string(SpriteAtlas::kGoldCoin);
        case SpinRewardKind::Collectible:
            return Figurine::SpriteName(0);
        case SpinRewardKind::SpecialChest:
            return "icon_special_chest";
        case SpinRewardKind::Diamond:
            return "icon_diamond";
    }
    // Reached only by a value outside the four kinds; the name is then empty.
    return {};
}

/// A round plate (a panel rounded into a circle).
Image* Disc(Object* parent, const std::string& name, float radius, glm::vec2 position,
            glm::vec4 color) {
    // The side is twice the radius and the corner rounding is the radius itself, which turns the
    // square panel into a circle.
    Image* disc = WindowBuilder::Panel(parent, name, {0.5f, 0.5f}, glm::vec2(radius * 2.0f),
                                       position, color, radius);
    disc->raycastTarget = false;
    return disc;
}

// Later children lie over earlier ones, so the order of creation matters: rim, face, spokes and
// pegs, plates, then the hub. Dots, pegs and plates are all created at the centre; the lists given
// to the manager carry what is needed to place them around the wheel.
void BuildWheel(Object* window, SpinManager& spin) {
    Object* wheel = Object::Create("Wheel", window);
    RectTransform::Of(wheel)->SetFixed({0.5f, 0.5f}, glm::vec2(SpinWindow::kWheelRadius * 2.0f),
                                       kWheelCentre);
    Disc(wheel, "Rim", SpinWindow::kWheelRadius, {0.0f, 0.0f}, {0.25f, 0.12f, 0.3f, 1.0f});
    Disc(wheel, "Face", SpinWindow::kWheelRadius - 18.0f, {0.0f, 0.0f}, {1.0f, 0.96f, 0.88f, 1.0f});
    spin.wheelContainer = wheel;
    spin.radius = SpinWindow::kPrizeDistance;

    // Between two prizes: a spoke of dots from the hub and a peg on the rim, turning with them.
    const float half = 180.0f / static_cast<float>(spin.PricesWithWeights.size());
    for (size_t i = 0; i < spin.PricesWithWeights.size(); ++i) {
        // Odd multiples of half a segment fall midway between prizes. With eight prizes half is
        // 22.5 degrees, so the spokes stand at 22.5, 67.5 and so on up to 337.5.
        const float angle = half * (2.0f * static_cast<float>(i) + 1.0f);
        for (float distance : {95.0f, 150.0f, 205.0f}) {
            Object* dot =
                Disc(wheel, "Spoke", 7.0f, {0.0f, 0.0f}, {0.85f, 0.7f, 0.55f, 1.0f})->gameObject();
            spin.turning.push_back({dot, angle, distance});
        }
        Object* peg =
            Disc(wheel, "Peg", 11.0f, {0.0f, 0.0f}, {1.0f, 0.85f, 0.3f, 1.0f})->gameObject();
        // At 280 - 9 = 271 from the centre, a peg of radius 11 reaches from 260 to 282 and so
        // covers the rim's ring, which runs from 262 to 280.
        spin.turning.push_back({peg, angle, SpinWindow::kWheelRadius - 9.0f});
    }
    for (size_t i = 0; i < spin.PricesWithWeights.size(); ++i) {
        const SpinRewardData& reward = spin.PricesWithWeights[i].reward;
        // At the prize distance of 185 a plate of radius 62 spans 123 to 247, clear of the hub
        // (54) and inside the face (262). Eight plates have centres about 142 apart, more than
        // their width of 124, so neighbours do not touch.
        Image* plate = Disc(wheel, "Prize " + std::to_string(i + 1), 62.0f, {0.0f, 0.0f},
                            kPlates[i % kPlates.size()]);
        Image* icon =
            WindowBuilder::Icon(plate->gameObject(), "Icon", IconOf(reward.kind), {0.5f, 0.5f},
                                glm::vec2(reward.rescaleFactor), {0.0f, 10.0f});
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        Text* amount =
            WindowBuilder::Label(plate->gameObject(), "Amount", {0.5f, 0.0f}, {120.0f, 34.0f},
                                 {0.0f, 4.0f}, "x " + std::to_string(reward.amountToSpawn), 28.0f,
                                 kWhite, TextAlignment::Center, true);
        amount->outlineWidth = 3.0f;
        // The entry keeps the address of the reward inside PricesWithWeights, so that list must
        // not move its elements while the entry is in use.
        spin.rewards.push_back({plate->gameObject(), icon, amount, &reward});
    }
    Disc(wheel, "Hub", 54.0f, {0.0f, 0.0f}, {0.25f, 0.12f, 0.3f, 1.0f});
    WindowBuilder::Icon(wheel, "Hub Key", kKeySprite, {0.5f, 0.5f}, {70.0f, 70.0f}, {0.0f, 0.0f})
        ->raycastTarget = false;
    // The pointer is a child of the window, not of the wheel, so it stays put while the wheel's
    // parts turn. Centred 290 above the wheel's centre and 80 high, its box reaches down to 250,
    // over the rim.
    WindowBuilder::Icon(window, "Pointer", kPointerSprite, {0.5f, 0.5f}, {80.0f, 80.0f},
                        kWheelCentre + glm::vec2(0.0f, SpinWindow::kWheelRadius + 10.0f))
        ->raycastTarget = false;
}

}  // namespace

// Call it once per manager: BuildWheel appends to turning and rewards and does not clear them
// first.
Object* SpinWindow::BuildWindow(Object* canvas, SpinManager& spin) {
    RegisterPictures();
    Object* window = Object::Create(kWindow, canvas);
    RectTransform::Of(window)->SetStretch();
    WindowBuilder::Panel(window, "Backdrop", {0.5f, 0.5f}, {720.0f, 1280.0f}, {0.0f, 0.0f},
                         {0.05f, 0.03f, 0.1f, 0.92f});
    // Child 0 is the backdrop because it was the first child made; anything created before it
    // would be stretched in its place.
    RectTransform::Of(window->transform().Child(0)->gameObject())->SetStretch();
    WindowBuilder::Label(window, "Title", {0.5f, 1.0f}, {640.0f, 90.0f}, {0.0f, -150.0f},
                         Localization::Get("spin_title", "Spin the wheel!"), 60.0f, kWhite,
                         TextAlignment::Center, true)
        ->outlineWidth = 5.0f;
    BuildWheel(window, spin);

    // One pointer serves both spin buttons. LookButton sets it to the new button's text, so each
    // caption must be written before the next call.
    Text* label = nullptr;
    spin.spinButton =
        WindowBuilder::LookButton(window, "Spin", {0.5f, 0.5f}, {320.0f, 112.0f}, {0.0f, -300.0f},
                                  ButtonLook::Green, "", 44.0f, &label);
    label->text = Localization::Get("spin_button", "SPIN");
    spin.spinButton->onClick.Subscribe(&spin, &SpinManager::Spin);
    // It has the same place and size as the paid button and is built later, so it covers that one
    // whenever both are active.
    spin.freeSpinButton =
        WindowBuilder::LookButton(window, "Free Spin", {0.5f, 0.5f}, {320.0f, 112.0f},
                                  {0.0f, -300.0f}, ButtonLook::Purple, "", 40.0f, &label);
    label->text = Localization::Get("spin_free_button", "FREE SPIN");
    WindowBuilder::Icon(spin.freeSpinButton->gameObject(), "Video", WindowIcons::kVideo,
                        {0.0f, 0.5f}, {64.0f, 64.0f}, {-20.0f, 0.0f})
        ->raycastTarget = false;
    spin.freeSpinButton->onClick.Subscribe(&spin, &SpinManager::FreeSpin);

    WindowBuilder::Label(window, "Free Key Label", {0.5f, 0.5f}, {500.0f, 40.0f}, {0.0f, -400.0f},
                         Localization::Get("spin_free_key_in", "Free key in"), 30.0f, kWhite,
                         TextAlignment::Center, true);
    // The zeros are a starting text; the manager gets the pointer to write the time left.
    spin.remainingTimeTextInner = WindowBuilder::Label(
        window, "Free Key Countdown", {0.5f, 0.5f}, {500.0f, 50.0f}, {0.0f, -445.0f}, "00:00:00",
        40.0f, {1.0f, 0.85f, 0.3f, 1.0f}, TextAlignment::Center, true);

    Button* close = WindowBuilder::LookButton(window, "Close", {1.0f, 1.0f}, {96.0f, 96.0f},
                                              {-30.0f, -130.0f}, ButtonLook::Red, "X", 48.0f);
    close->onClick.Subscribe(window, [window] { Toggle(window); });
    // Closed last, so the first Toggle opens the window.
    window->SetActive(false);
    return window;
}

Button* SpinWindow::BuildButton(Object* parent, glm::vec2 position, GUIManager& gui,
                                Object* window) {
    RegisterPictures();
    Button* button = WindowBuilder::LookButton(parent, kButton, {1.0f, 1.0f}, {84.0f, 84.0f},
                                               position, ButtonLook::Purple);
    WindowBuilder::Icon(button->gameObject(), "Icon", kWheelSprite, {0.5f, 0.5f}, {70.0f, 70.0f},
                        {0.0f, 2.0f})
        ->raycastTarget = false;
    button->onClick.Subscribe(&gui, &GUIManager::ToggleSpinToWinWindow);
    // A second subscriber to the same click: the GUI manager gets its own call, while this one
    // shows or hides the window.
    button->onClick.Subscribe(window, [window] { Toggle(window); });
    return button;
}

void SpinWindow::Toggle(Object* window) {
    if (window == nullptr) return;
    if (!window->ActiveSelf()) {
        // Counts openings, not clicks: open, close and open again adds 2.
        ++GUIManager::spinButtonPresses;
        // Over every window opened before it.
        window->transform().SetAsLastSibling();
    }
    window->SetActive(!window->ActiveSelf());
}
