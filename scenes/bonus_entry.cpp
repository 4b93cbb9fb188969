/*
 * Paints three small pictures out of signed-distance shapes, registers them in the interface
 * atlas, and builds the buttons, cards and windows that lead to the bonus levels. Build registers
 * the pictures before anything else, because the invitation windows look theirs up by name while
 * they are being built. After that the widgets connect to the game in two ways: clicks are
 * subscribed on ArcadeUI, DailyBonusUI or GUIManager, and pointers to the built objects are stored
 * in those classes and in LevelManager. The card and invitation components are filled while their
 * object is inactive, which is switched on as the last step.
 */
#include "scenes/bonus_entry.h"

#include "bonus/arcade_ui.h"
#include "bonus/daily_bonus_ui.h"
#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"
#include "ui/window_builder.h"
#include "ui/window_icons.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

// Index: [Pictures] [Cards] [Invitations] [Main screen]

namespace {

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
// The 256 by 160 ratio (1.6) is shared by the places that show the pictures: the cards use the
// same size and the invitations 448 by 280, which is 1.75 times as large. The painters'
// coordinates also rely on it, so a new ratio means adjusting them too.
constexpr int kPictureWidth = 256;
constexpr int kPictureHeight = 160;

// [SECTION] Pictures

void Sky(PixelCanvas& canvas, glm::vec4 top, glm::vec4 bottom) {
    // The blend factor y * 0.8 + 0.5 is 0 at y = -0.625 and 1 at y = 0.625, and 0.625 is the
    // picture's height over its width (160 / 256), so the gradient spans the picture exactly.
    // glm::mix does not clamp, so a point at y = 0.7 would get 1.06 and go slightly past the top
    // colour.
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Box(q, {0.0f, 0.0f}, {1.0f, 0.7f}, 0.08f);
        },
        [top, bottom](glm::vec2 q) { return glm::mix(bottom, top, q.y * 0.8f + 0.5f); });
}

void Coin(PixelCanvas& canvas, glm::vec2 at, float radius) {
    // The dark disc goes first and the gold one, at 78% of the radius, over it, which leaves a
    // rim. A radius of 0.17 gives a gold disc of about 0.133 and a rim of about 0.037.
    canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, at, radius); }, {0.8f, 0.55f, 0.1f, 1.0f});
    canvas.Fill([=](glm::vec2 q) { return Sdf::Circle(q, at, radius * 0.78f); }, kGold);
}

/// The pig on its lane, the reward sections ahead of it.
void PigPicture(PixelCanvas& canvas) {
    Sky(canvas, {0.55f, 0.8f, 1.0f, 1.0f}, {0.45f, 0.78f, 0.4f, 1.0f});
    // A trapezoid that narrows from 1.5 wide at the bottom to 0.24 at the top, so that the lane
    // seems to run away from the viewer.
    const std::array<glm::vec2, 4> lane{glm::vec2(-0.75f, -0.62f), glm::vec2(0.75f, -0.62f),
                                        glm::vec2(0.12f, 0.35f), glm::vec2(-0.12f, 0.35f)};
    canvas.Fill([&](glm::vec2 q) { return Sdf::Polygon(q, lane); }, {0.93f, 0.78f, 0.55f, 1.0f});
    for (int i = 0; i < 3; ++i) {
        // Coins lower in the picture are nearer, so they grow and spread with i: the first pair
        // sits at y = 0.22, x = ±0.12 with radius 0.05, the third at y = -0.10, x = ±0.20 with
        // radius 0.07.
        const float y = 0.22f - 0.16f * static_cast<float>(i);
        Coin(canvas, {-0.12f - 0.04f * i, y}, 0.05f + 0.01f * i);
        Coin(canvas, {0.12f + 0.04f * i, y}, 0.05f + 0.01f * i);
    }
    const glm::vec4 pink{1.0f, 0.62f, 0.72f, 1.0f};
    const glm::vec4 deep{0.93f, 0.42f, 0.56f, 1.0f};
    // The pig is painted after the coins because its body reaches up to y = 0 and overlaps the
    // third pair. The snout, ears and eyes follow the body for the same reason: painted earlier,
    // they would be covered where they overlap it.
    canvas.Fill([](glm::vec2 q) { return Sdf::Circle(q, {0.0f, -0.3f}, 0.3f); }, pink);
    canvas.Fill([](glm::vec2 q) { return Sdf::Circle(q, {0.0f, -0.38f}, 0.1f); }, deep);
    for (float side : {-1.0f, 1.0f}) {
        canvas.Fill(
            [side](glm::vec2 q) {
                return Sdf::Circle(q, {side * 0.2f, -0.06f}, 0.07f);
            },
            deep);
        canvas.Fill(
            [side](glm::vec2 q) {
                return Sdf::Circle(q, {side * 0.11f, -0.22f}, 0.035f);
            },
            {0.12f, 0.06f, 0.08f, 1.0f});
    }
}

/// Notes sliding down the track to the hit ring.
void RhythmPicture(PixelCanvas& canvas) {
    Sky(canvas, {0.35f, 0.2f, 0.6f, 1.0f}, {0.12f, 0.08f, 0.25f, 1.0f});
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Box(q, {0.0f, 0.0f}, {0.22f, 0.7f});
        },
        {0.2f, 0.15f, 0.35f, 1.0f});
    const std::array<glm::vec4, 3> colours{glm::vec4(1.0f, 0.4f, 0.6f, 1.0f),
                                           glm::vec4(0.4f, 0.9f, 1.0f, 1.0f),
                                           glm::vec4(1.0f, 0.85f, 0.3f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        // The notes stand at y = 0.45, 0.17 and -0.11, evenly spaced above the ring at -0.45. The
        // loop count has to match the size of the colour array, which i indexes directly.
        const glm::vec2 at{0.0f, 0.45f - 0.28f * static_cast<float>(i)};
        canvas.Fill([at](glm::vec2 q) { return Sdf::Circle(q, at, 0.1f); },
                    colours[static_cast<size_t>(i)]);
    }
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Outline(Sdf::Circle(q, {0.0f, -0.45f}, 0.15f), 0.025f);
        },
        kWhite);
    for (float side : {-1.0f, 1.0f}) {
        canvas.Fill(
            [side](glm::vec2 q) {
                return Sdf::Circle(q, {side * 0.62f, 0.25f}, 0.08f);
            },
            {1.0f, 1.0f, 1.0f, 0.5f});
        canvas.Fill(
            [side](glm::vec2 q) {
                // The stem stands at 0.55 while the head's centre is at 0.62 with radius 0.08, so
                // the stem runs into the head's inner edge and the two read as one note.
                return Sdf::Capsule(q, {side * 0.55f, 0.25f}, {side * 0.55f, -0.1f}, 0.02f);
            },
            {1.0f, 1.0f, 1.0f, 0.5f});
    }
}

/// The winged coin between two pairs of pipes.
void FlappyPicture(PixelCanvas& canvas) {
    Sky(canvas, {0.45f, 0.75f, 1.0f, 1.0f}, {0.7f, 0.9f, 1.0f, 1.0f});
    const glm::vec4 pipe{0.3f, 0.75f, 0.3f, 1.0f};
    for (float x : {-0.55f, 0.6f}) {
        // The two openings are shifted in opposite directions, the left one up and the right one
        // down, so the coin's way between them slopes.
        const float gap = x < 0.0f ? 0.1f : -0.1f;
        // Each pipe runs from its end at the gap out past the picture's edge, cut at the edge.
        for (float side : {1.0f, -1.0f}) {
            canvas.Fill(
                [=](glm::vec2 q) {
                    // The box is centred 0.6 from the gap's middle with a half height of 0.38, so
                    // its inner end lies 0.22 away and the opening is 0.44 tall. For the left pair
                    // (gap 0.1) that is from -0.12 to 0.32. The outer end at 1.08 is cut back to
                    // 0.55 by the intersection.
                    return Sdf::Intersect(Sdf::Box(q, {x, gap + side * 0.6f}, {0.13f, 0.38f}),
                                          Sdf::Box(q, {0.0f, 0.0f}, {1.0f, 0.55f}));
                },
                pipe);
        }
    }
    // The wing is painted before the coin, which hides its inner part. Its far edge is about 0.25
    // from the coin's centre against a coin radius of 0.17, so a piece shows at the upper left.
    canvas.Fill([](glm::vec2 q) { return Sdf::Circle(q, {-0.12f, 0.1f}, 0.09f); }, kWhite);
    Coin(canvas, {0.0f, 0.0f}, 0.17f);
}

// [SECTION] Cards

void Card(Object* list, const ArcadeData& data, float y) {
    Image* card = WindowBuilder::Panel(list, "Card", {0.5f, 1.0f}, {560.0f, 200.0f}, {0.0f, y},
                                       {1.0f, 1.0f, 1.0f, 0.85f}, 24.0f);
    Object* root = card->gameObject();
    // The card stays inactive until its last line, so whatever runs when ArcadeUI becomes active
    // finds the data, picture, title and both buttons already set. A field added to ArcadeUI
    // should be filled before that point as well.
    root->SetActive(false);
    ArcadeUI* ui = root->AddComponent<ArcadeUI>();
    ui->data = data;
    Image* picture = WindowBuilder::Panel(root, "Picture", {0.0f, 0.5f}, {256.0f, 160.0f},
                                          {20.0f, 0.0f}, kWhite, 16.0f);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // No sprite or title text is set here: both widgets are handed to ArcadeUI empty, together
    // with the data that holds the picture's name and the title's phrase.
    ui->screenshot = picture;
    ui->title = WindowBuilder::Label(root, "Title", {1.0f, 1.0f}, {260.0f, 60.0f}, {-16.0f, -20.0f},
                                     "", 36.0f, kInk, TextAlignment::Center, true);
    Button* play =
        WindowBuilder::LookButton(root, "Play", {1.0f, 0.0f}, {220.0f, 84.0f}, {-36.0f, 24.0f},
                                  ButtonLook::Green, Localization::Get("bonus_play"), 38.0f);
    play->onClick.Subscribe(ui, &ArcadeUI::PlayButton);
    // Lies exactly over the plain play button and calls the same handler. ArcadeUI gets both
    // objects further down so that it can show one or the other; moving one button means moving
    // both.
    Button* withAd = WindowBuilder::LookButton(root, "Play With Ad", {1.0f, 0.0f}, {220.0f, 84.0f},
                                               {-36.0f, 24.0f}, ButtonLook::Purple,
                                               "    " + Localization::Get("bonus_play"), 38.0f);
    withAd->onClick.Subscribe(ui, &ArcadeUI::PlayButton);
    Image* badge = WindowBuilder::Panel(withAd->gameObject(), "Video", {0.0f, 0.5f}, {60.0f, 60.0f},
                                        {12.0f, 0.0f}, kWhite);
    // Without an atlas the badge keeps no sprite and the card is still built. The four spaces
    // before the button's text leave room for this badge at the left edge.
    if (const SpriteAtlas* atlas = SpriteAtlas::Current())
        badge->sprite = atlas->Find(WindowIcons::kVideo);
    badge->preserveAspect = true;
    badge->raycastTarget = false;
    ui->playButton = play->gameObject();
    ui->playWithAdButton = withAd->gameObject();
    root->SetActive(true);
}

void BuildArcade(Object* canvas, GUIManager& gui) {
    const WindowFrame frame = WindowBuilder::Frame(canvas, GuiWindow::Arcade, "arcade_title",
                                                   {620.0f, 780.0f}, true, &gui);
    // The values are positional, so they must follow the field order of ArcadeData. The order of
    // the entries is the order of the cards from top to bottom.
    const std::array<ArcadeData, 3> cards{
        ArcadeData{BonusEntry::kPigPicture, "arcade_card_pig", false, ArcadeGame::PiggyBank},
        ArcadeData{BonusEntry::kRhythmPicture, "arcade_card_rhythm", true, ArcadeGame::DailyBonus},
        ArcadeData{BonusEntry::kFlappyPicture, "arcade_card_flappy", true, ArcadeGame::FlappyCoin},
    };
    // Cards start at y = -80, -300 and -520. A card is 200 high, so the step of 220 leaves 20
    // between neighbours; a fourth card would start at -740 and not fit the 780 high window.
    for (size_t i = 0; i < cards.size(); ++i)
        Card(frame.panel, cards[i], -80.0f - 220.0f * static_cast<float>(i));
}

// [SECTION] Invitations

void BuildInvitation(Object* canvas, GUIManager& gui, GuiWindow slot, BonusType type,
                     const char* titlePhrase, const char* hypePrefix, const char* picture) {
    const WindowFrame frame =
        WindowBuilder::Frame(canvas, slot, titlePhrase, {600.0f, 640.0f}, true, &gui);
    Object* panel = frame.panel;
    // As with the cards, the panel is inactive while DailyBonusUI is added and filled, and is
    // switched on once the label and the button text are in place.
    panel->SetActive(false);
    Image* art = WindowBuilder::Panel(panel, "Picture", {0.5f, 1.0f}, {448.0f, 280.0f},
                                      {0.0f, -80.0f}, kWhite, 20.0f);
    if (const SpriteAtlas* atlas = SpriteAtlas::Current()) art->sprite = atlas->Find(picture);
    art->preserveAspect = true;
    art->raycastTarget = false;
    // BotArcade::TakeOffer finds this component by searching the children of the slot's window, so
    // it has to stay inside the window that belongs to the slot.
    DailyBonusUI* ui = panel->AddComponent<DailyBonusUI>();
    ui->bonusType = type;
    ui->hypeTextPrefix_Phrase = hypePrefix;
    ui->hypeDescription =
        WindowBuilder::Label(panel, "Hype", {0.5f, 1.0f}, {540.0f, 120.0f}, {0.0f, -370.0f}, "",
                             38.0f, kInk, TextAlignment::Center, true);
    Text* label = nullptr;
    // LookButton hands back the button's text object through the last argument. The text starts
    // empty and is passed to DailyBonusUI, which also receives the click.
    Button* start = WindowBuilder::LookButton(panel, "Start", {0.5f, 0.0f}, {380.0f, 100.0f},
                                              {0.0f, 36.0f}, ButtonLook::Green, "", 36.0f, &label);
    start->onClick.Subscribe(ui, &DailyBonusUI::StartBonusLevel);
    ui->buttonText = label;
    panel->SetActive(true);
}

void RegisterPictures() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    // With no atlas there is nowhere to put the pictures. The windows are built all the same, and
    // the invitations skip their sprite lookup by the same test.
    if (atlas == nullptr) return;
    atlas->AddItemSprite(BonusEntry::kPigPicture, PigPicture, kPictureWidth, kPictureHeight);
    atlas->AddItemSprite(BonusEntry::kRhythmPicture, RhythmPicture, kPictureWidth, kPictureHeight);
    atlas->AddItemSprite(BonusEntry::kFlappyPicture, FlappyPicture, kPictureWidth, kPictureHeight);
}

// [SECTION] Main screen

/// A bonus button on the main screen's right edge, with its locked twin at the same place.
Button* SideButton(Object& menu, const char* name, float y, ButtonLook look,
                   const std::string& text, Object*& locked) {
    Button* button = WindowBuilder::LookButton(&menu, name, {1.0f, 0.5f}, {150.0f, 120.0f},
                                               {-16.0f, y}, look, text, 30.0f);
    Button* twin = WindowBuilder::LookButton(
        &menu, std::string(name) + " Locked", {1.0f, 0.5f}, {150.0f, 120.0f}, {-16.0f, y},
        ButtonLook::Plain, text + "\n" + Localization::Get("bonus_locked"), 24.0f);
    // The twin cannot be pressed and starts hidden, so the unlocked button shows at first. Its
    // pointer goes out through the reference parameter, straight into the GUIManager field that
    // the caller passed.
    twin->interactable = false;
    twin->gameObject()->SetActive(false);
    locked = twin->gameObject();
    return button;
}

void BuildMainScreen(GUIManager& gui, LevelManager& levels, Object& menu) {
    Button* arcade =
        WindowBuilder::LookButton(&menu, "Arcade Button", {1.0f, 0.0f},
                                  BonusEntry::kArcadeButtonSize, BonusEntry::kArcadeButtonPosition,
                                  ButtonLook::Orange, Localization::Get("arcade_title"), 36.0f);
    arcade->onClick.Subscribe(&gui, &GUIManager::ToggleArcadeWindow);
    levels.arcadeButton = arcade->gameObject();

    // The side buttons are 120 high and placed at y = -70 and -200, which leaves 10 between them.
    Button* daily = SideButton(menu, "Daily Bonus Button", -70.0f, ButtonLook::Purple,
                               Localization::Get("arcade_card_rhythm"), gui.dailyBonusButtonLocked);
    // The window call takes an argument, so it is wrapped in a function without one. The lambda
    // holds gui by reference, so the manager must outlive the subscription.
    daily->onClick.Subscribe(&gui,
                             std::function<void()>([&gui] { gui.ShowDailyBonusWindow(false); }));
    gui.dailyBonusButtonUnlocked = daily->gameObject();
    // Both fields point to the same object, so hiding or animating it through one affects the
    // other.
    gui.dailyBonusButton_Anim = daily->gameObject();
    // Played today: a come-back face over the button.
    Button* comeBack = WindowBuilder::LookButton(daily->gameObject(), "Come Back", {0.5f, 0.5f},
                                                 {150.0f, 120.0f}, {0.0f, 0.0f}, ButtonLook::Plain,
                                                 Localization::Get("bonus_come_back"), 26.0f);
    comeBack->onClick.Subscribe(&gui, &GUIManager::BonusButtonComeTomorrow);
    comeBack->gameObject()->SetActive(false);
    gui.dailyBonusButton_ComeBack = comeBack->gameObject();

    Button* flappy =
        SideButton(menu, "Flappy Coin Button", -200.0f, ButtonLook::Blue,
                   Localization::Get("arcade_card_flappy"), gui.flappyCoinButtonLocked);
    flappy->onClick.Subscribe(&gui,
                              std::function<void()>([&gui] { gui.ShowFlappyCoinWindow(false); }));
    gui.flappyCoinButtonUnlocked = flappy->gameObject();
    gui.flappyCoinButton_Anim = flappy->gameObject();
}

}  // namespace

void BonusEntry::Build(Canvas& overlay, GUIManager& gui, LevelManager& levels, Object& bonusMenu) {
    // Has to come before BuildInvitation, whose atlas lookup by name would otherwise run before
    // the pictures are registered. The windows go on the overlay canvas, while the buttons go
    // under bonusMenu and so hide along with it.
    RegisterPictures();
    Object* canvas = overlay.gameObject();
    BuildMainScreen(gui, levels, bonusMenu);
    BuildArcade(canvas, gui);
    BuildInvitation(canvas, gui, GuiWindow::DailyBonus, BonusType::Rhythm, "bonus_title_rhythm",
                    "bonus_hype_rhythm", kRhythmPicture);
    BuildInvitation(canvas, gui, GuiWindow::Pig, BonusType::Pig, "bonus_title_pig",
                    "bonus_hype_pig", kPigPicture);
    BuildInvitation(canvas, gui, GuiWindow::FlappyCoin, BonusType::FlappyCoin, "bonus_title_flappy",
                    "bonus_hype_flappy", kFlappyPicture);
}
