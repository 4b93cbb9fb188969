/*
 * Builds the login calendar, the free gifts window and the main screen's gift button, and adds the
 * components that run them. The pictures are registered first, because the cards name them as
 * sprites. Each window function creates its component on the managers object and hands it a panel
 * and card templates, which the component calls later to lay out its cards. Taps travel back
 * through onClick subscriptions to the calendar and the GUI manager, and Build returns the
 * pointers gathered in parts.
 */
#include "rewards/daily_gifts_screen.h"

#include "monetisation/repeat_ads.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "rewards/daily_gift_ui.h"
#include "rewards/daily_login_manager.h"
#include "rewards/free_gift_ui.h"
#include "ui/gui_manager.h"
#include "ui/interstitial_ui_click.h"
#include "ui/window_builder.h"
#include "ui/window_icons.h"

#include <fmt/format.h>

namespace {

// The pictures are stored in the atlas under these names and the icons look them up by the same
// ones, so both sides must use the constants.
constexpr const char* kGiftSprite = "icon_gift";
constexpr const char* kLockSprite = "icon_lock";
constexpr const char* kArrowSprite = "icon_gift_arrow";

// Colours are red, green, blue and alpha from 0 to 1; the single value of kWhite fills all four,
// which makes it opaque.
constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kShade{0.1f, 0.08f, 0.06f, 0.4f};
constexpr glm::vec4 kCheck{0.3f, 0.85f, 0.35f, 1.0f};
// Three day cards with gaps of 10 take 3 * 190 + 2 * 10 = 590 of the calendar's 660 width.
// Widening them means widening the frame as well.
constexpr glm::vec2 kDaySize{190.0f, 210.0f};
constexpr glm::vec2 kLastDaySize{600.0f, 170.0f};
// Three gift cards with gaps of 50 take 3 * 170 + 2 * 50 = 610 of the window's 680 width.
constexpr glm::vec2 kGiftSize{170.0f, 250.0f};

// [SECTION] Pictures

/// A red box with a golden ribbon and bow.
void PaintGift(PixelCanvas& canvas) {
    const glm::vec4 red{0.9f, 0.2f, 0.25f, 1.0f};
    const glm::vec4 gold{1.0f, 0.82f, 0.25f, 1.0f};
    const glm::vec4 ink{0.25f, 0.05f, 0.08f, 1.0f};
    // The shapes are signed distances, negative inside. The box joins a tall body with a wider,
    // flat lid.
    const auto box = [](glm::vec2 q) {
        return Sdf::Union(Sdf::Box(q, {0.0f, -0.3f}, {0.62f, 0.5f}, 0.08f),
                          Sdf::Box(q, {0.0f, 0.28f}, {0.72f, 0.14f}, 0.06f));
    };
    const auto bow = [](glm::vec2 q) {
        return Sdf::Union(Sdf::Circle(q, {-0.22f, 0.58f}, 0.2f),
                          Sdf::Circle(q, {0.22f, 0.58f}, 0.2f));
    };
    // Subtracting 0.08 from the distance grows the whole outline by that much. Filled first, the
    // dark shape is then covered by the colours except for its rim; filled last, it would hide the
    // picture.
    canvas.Fill([&](glm::vec2 q) { return Sdf::Union(box(q), bow(q)) - 0.08f; }, ink);
    canvas.Fill(box, red);
    // The term abs(q.x) - 0.12 is negative between -0.12 and 0.12, so the intersection leaves a
    // vertical ribbon that ends where the box does.
    canvas.Fill([&](glm::vec2 q) { return Sdf::Intersect(box(q), std::abs(q.x) - 0.12f); }, gold);
    canvas.Fill(bow, gold);
}

/// A padlock.
void PaintLock(PixelCanvas& canvas) {
    const glm::vec4 metal{0.85f, 0.86f, 0.9f, 1.0f};
    const glm::vec4 ink{0.15f, 0.15f, 0.2f, 1.0f};
    const auto shackle = [](glm::vec2 q) {
        // Outline keeps a band along the edge of the rounded box, which turns the filled shape
        // into a ring.
        return Sdf::Outline(Sdf::Box(q, {0.0f, 0.25f}, {0.32f, 0.42f}, 0.3f), 0.09f);
    };
    const auto body = [](glm::vec2 q) { return Sdf::Box(q, {0.0f, -0.35f}, {0.55f, 0.42f}, 0.1f); };
    canvas.Fill([&](glm::vec2 q) { return Sdf::Union(shackle(q), body(q)) - 0.08f; }, ink);
    canvas.Fill(shackle, metal);
    // Filled after the shackle, so that the body hides the ring's lower part and the shackle seems
    // to go into it.
    canvas.Fill(body, glm::vec4{1.0f, 0.78f, 0.25f, 1.0f});
    canvas.Fill([](glm::vec2 q) { return Sdf::Circle(q, {0.0f, -0.3f}, 0.1f); }, ink);
}

/// A fat arrow pointing right.
void PaintArrow(PixelCanvas& canvas) {
    // The corners follow the outline in order, from the shaft's upper left to the tip at x = 0.85
    // and back below. The shaft reaches 0.2 to either side of the middle line and the head 0.55;
    // points out of order would make the edges cross.
    const std::array<glm::vec2, 7> arrow{glm::vec2{-0.8f, 0.2f},  glm::vec2{0.1f, 0.2f},
                                         glm::vec2{0.1f, 0.55f},  glm::vec2{0.85f, 0.0f},
                                         glm::vec2{0.1f, -0.55f}, glm::vec2{0.1f, -0.2f},
                                         glm::vec2{-0.8f, -0.2f}};
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, arrow) - 0.08f; },
                glm::vec4{0.3f, 0.19f, 0.11f, 1.0f});
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, arrow); },
                glm::vec4{1.0f, 0.82f, 0.3f, 1.0f});
}

void RegisterPictures() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    // The three pictures are added together, so finding the gift means the others are there too
    // and a second build adds nothing.
    if (atlas == nullptr || atlas->Find(kGiftSprite) != nullptr) return;
    atlas->AddItemSprite(kGiftSprite, PaintGift);
    atlas->AddItemSprite(kLockSprite, PaintLock);
    atlas->AddItemSprite(kArrowSprite, PaintArrow);
}

// [SECTION] Marks shared by both windows

/// The dimmed cover with a padlock of a locked day or gift.
Object* LockedMark(Object* card, glm::vec2 size) {
    Image* cover =
        WindowBuilder::Panel(card, "Locked", {0.5f, 0.5f}, size, {0.0f, 0.0f}, kShade, 22.0f);
    // The cover lies over the whole card, and with raycasts on it would catch the taps meant for a
    // button beneath it.
    cover->raycastTarget = false;
    // In the corner, so that the gift behind it still shows.
    WindowBuilder::Icon(cover->gameObject(), "Lock", kLockSprite, {1.0f, 1.0f}, {60.0f, 60.0f},
                        {-4.0f, -4.0f})
        ->raycastTarget = false;
    // The cover's object is returned because the padlock is its child: switching this one object
    // shows or hides both.
    return cover->gameObject();
}

/// The green tick of a claimed day or gift.
Object* ClaimedMark(Object* card, glm::vec2 size) {
    // White at 0.45 alpha pales the card but lets the gift show through behind the tick.
    Image* cover = WindowBuilder::Panel(card, "Claimed", {0.5f, 0.5f}, size, {0.0f, 0.0f},
                                        glm::vec4{1.0f, 1.0f, 1.0f, 0.45f}, 22.0f);
    cover->raycastTarget = false;
    Text* tick =
        WindowBuilder::Label(cover->gameObject(), "Tick", {0.5f, 0.5f}, {120.0f, 120.0f},
                             {0.0f, 0.0f}, "\u2713", 110.0f, kCheck, TextAlignment::Center, true);
    tick->shadow = true;
    return cover->gameObject();
}

// [SECTION] Login calendar

DailyLoginButtonView DayCard(Object* panel, int day, glm::vec2 size, glm::vec2 position) {
    DailyLoginButtonView view;
    Image* face =
        WindowBuilder::RimmedPanel(panel, fmt::format("Day {}", day + 1), {0.5f, 1.0f}, size,
                                   position, 22.0f, glm::vec4{0.8f, 0.55f, 0.25f, 1.0f}, 5.0f,
                                   VertexGradient{true, glm::vec4{1.0f, 0.97f, 0.88f, 1.0f},
                                                  glm::vec4{1.0f, 0.88f, 0.65f, 1.0f}});
    Object* card = face->gameObject();
    // The face sits inside its rim, so the root is the face's parent and stands for the whole
    // card.
    view.root = card->transform().Parent()->gameObject();
    // The texts start empty; DailyLoginButton writes the day's name in UpdateUI, and the gift and
    // its amount in Init.
    view.dayText =
        WindowBuilder::Label(card, "Day", {0.5f, 1.0f}, {size.x - 16.0f, 44.0f}, {0.0f, -6.0f}, "",
                             30.0f, kInk, TextAlignment::Center, true);
    view.rewardText = WindowBuilder::Label(card, "Gift", {0.5f, 0.5f}, {120.0f, 90.0f},
                                           {0.0f, -2.0f}, "", 80.0f, kWhite, TextAlignment::Center);
    view.rewardCountText =
        WindowBuilder::Label(card, "Count", {0.5f, 0.0f}, {size.x - 16.0f, 44.0f}, {0.0f, 8.0f}, "",
                             32.0f, kInk, TextAlignment::Center, true);
    view.rewardCountText->autoSize = true;  // an amount in any notation stays in its box
    // The marks are made after the texts so that they lie over them. Both exist from the start,
    // and UpdateUI switches them on and off.
    view.locked = LockedMark(card, size);
    view.claimed = ClaimedMark(card, size);
    return view;
}

DailyGiftUI* CalendarWindow(Object* canvas, Object* managers, GUIManager& gui,
                            DailyGiftsParts& parts) {
    const WindowFrame frame = WindowBuilder::Frame(
        canvas, GuiWindow::DailyLogin, "daily_login_title", {660.0f, 880.0f}, true, &gui);
    DailyGiftUI* calendar = managers->AddComponent<DailyGiftUI>();
    calendar->panel = frame.panel;
    calendar->buttonPrefab = [](Object* panel, int day) {
        // The first six days fill two rows of three. Day index 0 gets x = -200 and y = -70; index
        // 4 is column 1 of row 1, so x = 0 and y = -70 - 222 = -292.
        const float x = (static_cast<float>(day % 3) - 1.0f) * (kDaySize.x + 10.0f);
        const float y = -70.0f - static_cast<float>(day / 3) * (kDaySize.y + 12.0f);
        return DayCard(panel, day, kDaySize, {x, y});
    };
    calendar->lastButtonPrefab = [](Object* panel, int day) {
        // The seventh day has the third row to itself, centred at y = -70 - 2 * 222 = -514. Its
        // offset uses the small cards' height, since two rows of those stand above it.
        return DayCard(panel, day, kLastDaySize, {0.0f, -70.0f - 2.0f * (kDaySize.y + 12.0f)});
    };
    parts.claimButton = WindowBuilder::LookButton(
        frame.panel, DailyGiftsScreen::kClaimButton, {0.5f, 0.0f}, {250.0f, 100.0f},
        {-140.0f, 36.0f}, ButtonLook::Green, Localization::Get("daily_login_claim"), 36.0f);
    // ClaimDay checks CanClaim itself, so the button may stay enabled: a tap while the day is
    // locked or claimed does nothing.
    parts.claimButton->onClick.Subscribe(calendar, &DailyGiftUI::ClaimDay);
    Text* adLabel = nullptr;
    // The factor is read once, here, and cut to a whole number: 3.0 gives "x3". Changing
    // adMultiplier after the build changes what is paid but not this label.
    parts.claimWithAdButton =
        WindowBuilder::LookButton(frame.panel, "Claim With Ad", {0.5f, 0.0f}, {250.0f, 100.0f},
                                  {140.0f, 36.0f}, ButtonLook::Purple,
                                  fmt::format("{} x{}", Localization::Get("daily_login_claim"),
                                              static_cast<int>(calendar->adMultiplier)),
                                  34.0f, &adLabel);
    // The icon must not take raycasts, or a tap on it would miss the button it decorates.
    WindowBuilder::Icon(parts.claimWithAdButton->gameObject(), "Video", WindowIcons::kVideo,
                        {0.0f, 1.0f}, {56.0f, 56.0f}, {-10.0f, 16.0f})
        ->raycastTarget = false;
    parts.claimWithAdButton->onClick.Subscribe(calendar, &DailyGiftUI::ClaimDayWithMultiplier);
    return calendar;
}

// [SECTION] Free gifts

FreeGiftButtonView GiftCard(Object* panel, int id) {
    FreeGiftButtonView view;
    // Card 1 is the middle one: ids 0, 1 and 2 land at x = -220, 0 and 220.
    const float x = (static_cast<float>(id) - 1.0f) * (kGiftSize.x + 50.0f);
    view.button = WindowBuilder::LookButton(panel, fmt::format("Gift {}", id + 1), {0.5f, 1.0f},
                                            kGiftSize, {x, -90.0f}, ButtonLook::Blue);
    // Here the card is the button itself, so there is no rim to climb out of and it serves
    // directly as the root.
    Object* card = view.button->gameObject();
    view.root = card;
    WindowBuilder::Icon(card, "Gift", kGiftSprite, {0.5f, 1.0f}, {110.0f, 110.0f}, {0.0f, -14.0f})
        ->raycastTarget = false;
    view.rewardText =
        WindowBuilder::Label(card, "Reward", {0.5f, 0.5f}, {kGiftSize.x - 10.0f, 50.0f},
                             {0.0f, -30.0f}, "", 32.0f, kWhite, TextAlignment::Center, true);
    view.rewardText->shadow = true;
    view.rewardText->autoSize = true;  // an amount in any notation stays in its box
    WindowBuilder::Icon(card, "Video", WindowIcons::kVideo, {0.5f, 0.0f}, {64.0f, 64.0f},
                        {0.0f, 12.0f})
        ->raycastTarget = false;
    view.locked = LockedMark(card, kGiftSize);
    view.claimed = ClaimedMark(card, kGiftSize);
    return view;
}

FreeGiftUI* GiftsWindow(Object* canvas, Object* managers, GUIManager& gui) {
    const WindowFrame frame = WindowBuilder::Frame(canvas, GuiWindow::FreeGift, "free_gift_title",
                                                   {680.0f, 480.0f}, true, &gui);
    FreeGiftUI* gifts = managers->AddComponent<FreeGiftUI>();
    gifts->panel = frame.panel;
    gifts->buttonPrefab = GiftCard;
    gifts->arrowPrefab = [](Object* panel, int position) {
        // Positions step by half the distance between cards, 220 / 2 = 110. Positions 1 and 3 land
        // at -110 and 110, in the middle of the 50 wide gaps, which the 48 wide arrow just fits.
        const float x = (static_cast<float>(position) - 2.0f) * (kGiftSize.x + 50.0f) * 0.5f;
        WindowBuilder::Icon(panel, "Arrow", kArrowSprite, {0.5f, 1.0f}, {48.0f, 48.0f},
                            {x, -190.0f})
            ->raycastTarget = false;
    };
    WindowBuilder::Label(frame.panel, "Hint", {0.5f, 0.0f}, {620.0f, 60.0f}, {0.0f, 40.0f},
                         Localization::Get("free_gift_hint"), 28.0f, kInk, TextAlignment::Center);
    return gifts;
}

/// The main screen's gift button, with today's watched gifts under it.
Button* GiftButton(Object* canvas, GUIManager& gui, RepeatAds* series) {
    Object* hud = Object::Create("Daily Gifts HUD", canvas);
    // Stretched over the canvas, so that the button's top left anchor means the corner of the
    // screen area.
    RectTransform::Of(hud)->SetStretch();
    // Under the windows, like the rest of the main screen.
    hud->transform().SetSiblingIndex(1);
    Button* button = WindowBuilder::LookButton(hud, DailyGiftsScreen::kGiftButton, {0.0f, 1.0f},
                                               {84.0f, 84.0f}, {14.0f, -612.0f}, ButtonLook::Green);
    Object* root = button->gameObject();
    WindowBuilder::Icon(root, "Icon", kGiftSprite, {0.5f, 0.5f}, {68.0f, 68.0f}, {0.0f, 2.0f})
        ->raycastTarget = false;
    Image* pill = WindowBuilder::Panel(root, "Progress", {0.5f, 0.0f}, {70.0f, 34.0f},
                                       {0.0f, -26.0f}, glm::vec4{0.2f, 0.12f, 0.08f, 0.85f}, 14.0f);
    pill->raycastTarget = false;
    // The label is created empty and handed to the series, which must therefore exist before this
    // function is called.
    series->progressDisplay =
        WindowBuilder::Label(pill->gameObject(), "Count", {0.5f, 0.5f}, {66.0f, 30.0f},
                             {0.0f, 0.0f}, "", 24.0f, kWhite, TextAlignment::Center, true);
    button->onClick.Subscribe(&gui, &GUIManager::ToggleFreeGiftWindow);
    root->AddComponent<InterstitialUIClick>();
    gui.repeatAdsButton = root;
    return button;
}

}  // namespace

DailyGiftsParts DailyGiftsScreen::Build(Canvas* overlay, Object* managers, GUIManager& gui) {
    RegisterPictures();
    DailyGiftsParts parts;
    Object* canvas = overlay->gameObject();
    const FreeGiftData& data = FreeGiftData::Get();
    // The login manager needs its tiers before DailyGiftUI::Init runs, as that draws the gifts
    // from it. Build does not call Init; the call has to come after it, when the panel and the
    // templates are set too.
    parts.login = managers->AddComponent<DailyLoginManager>();
    parts.login->freeGiftRewards = data.loginTiers;
    // CalendarWindow also writes the two claim buttons into parts, besides returning the calendar.
    parts.calendar = CalendarWindow(canvas, managers, gui, parts);
    parts.freeGifts = GiftsWindow(canvas, managers, gui);
    // Created ahead of the gift button, which stores its count label in the series.
    parts.series = managers->AddComponent<RepeatAds>();
    parts.series->adsToWatch = FreeGiftData::kFreeGifts;
    parts.series->freeGiftRewards = data.freeGiftTiers;
    parts.giftButton = GiftButton(canvas, gui, parts.series);
    return parts;
}
