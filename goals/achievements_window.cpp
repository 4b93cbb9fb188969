/*
 * Builds the achievements window, its rows and the main screen's button in code, and keeps each
 * row in step with one achievement. The build functions assemble the objects and hand the
 * claim-all button, the window and the marker to the manager. Rows come from AddAchievementUI,
 * which builds one and then binds it through Initialize; from there the achievement's events
 * redraw it. A single claim and claim-all both end in GetReward, which marks the achievement
 * claimed and leaves the payout to the manager. The pictures are painted into the shared sprite
 * atlas before anything asks for them by name.
 */
#include "goals/achievements_window.h"

#include "core/upgrade.h"
#include "goals/achievement.h"
#include "goals/achievement_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_art.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "progression/companion_data.h"
#include "ui/gui_manager.h"
#include "ui/interstitial_ui_click.h"
#include "ui/window_builder.h"

#include <fmt/format.h>

#include <array>
#include <string>

// [SECTION] Pictures
// [SECTION] Row
// [SECTION] Window and button

namespace {

// Atlas keys: RegisterPictures adds the pictures under these names, and the builders and PictureOf
// look them up by the same names.
constexpr const char* kTrophySprite = "AchievementTrophy";
constexpr const char* kStarSprite = "AchievementStar";
constexpr const char* kCheckSprite = "AchievementCheck";

constexpr glm::vec4 kInk{0.3f, 0.19f, 0.11f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOutline{0.24f, 0.12f, 0.05f, 0.9f};
// The card inside is 6 units smaller each way, 614 by 144, so 3 units stay free on every side of
// it.
constexpr glm::vec2 kRowSize{620.0f, 150.0f};

// [SECTION] Pictures

/// A gold cup on a dark foot: the achievements.
void PaintTrophy(PixelCanvas& canvas) {
    const glm::vec4 ink{0.35f, 0.2f, 0.05f, 1.0f};
    const glm::vec4 gold = SpriteArt::kGold;
    const glm::vec4 light{1.0f, 0.95f, 0.6f, 1.0f};
    const std::array<glm::vec2, 4> cup{
        {{-0.55f, 0.75f}, {0.55f, 0.75f}, {0.3f, -0.05f}, {-0.3f, -0.05f}}};
    // The circle rounds off the cup's flat base: it reaches down to 0.1 - 0.36 = -0.26, while the
    // polygon ends at -0.05.
    const auto bowl = [&](glm::vec2 q) {
        return Sdf::Union(Sdf::Polygon(q, cup), Sdf::Circle(q, {0.0f, 0.1f}, 0.36f));
    };
    const auto handles = [](glm::vec2 q) {
        return Sdf::Union(Sdf::Outline(Sdf::Circle(q, {-0.55f, 0.42f}, 0.22f), 0.06f),
                          Sdf::Outline(Sdf::Circle(q, {0.55f, 0.42f}, 0.22f), 0.06f));
    };
    const auto stem = [](glm::vec2 q) {
        return Sdf::Union(Sdf::Box(q, {0.0f, -0.38f}, {0.1f, 0.2f}),
                          Sdf::Box(q, {0.0f, -0.7f}, {0.45f, 0.12f}, 0.05f));
    };
    const auto all = [&](glm::vec2 q) {
        return Sdf::Union(Sdf::Union(bowl(q), handles(q)), stem(q));
    };
    // Taking 0.07 off a signed distance grows the shape by that much, so this dark copy stands out
    // around the parts as an outline. It has to be painted first, because each later fill covers
    // what lies beneath it.
    canvas.Fill([&](glm::vec2 q) { return all(q) - 0.07f; }, ink);
    canvas.Fill(handles, gold);
    canvas.Fill(stem, glm::vec4{0.8f, 0.5f, 0.15f, 1.0f});
    // Painted after the handles so that the cup hides the inner part of their rings. The blend
    // lightens upwards: at the rim, y = 0.75, it is 0.75 of the way to the light colour, and at
    // the bottom, y = -0.26, about 0.14.
    canvas.Fill(bowl, [&](glm::vec2 q) { return glm::mix(gold, light, q.y * 0.6f + 0.3f); });
    canvas.Fill([](glm::vec2 q) { return Sdf::Star(q, {0.0f, 0.3f}, 0.24f, 0.1f); }, kWhite);
}

/// A white tick in a green disc: claimed.
void PaintCheck(PixelCanvas& canvas) {
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Circle(q, {0.0f, 0.0f}, 0.92f);
        },
        glm::vec4{0.12f, 0.45f, 0.1f, 1.0f});
    // The smaller disc leaves 0.92 - 0.8 = 0.12 of the dark one showing as a rim. Its blend factor
    // runs from 0.1 at the bottom to 0.9 at the top.
    canvas.Fill(
        [](glm::vec2 q) {
            return Sdf::Circle(q, {0.0f, 0.0f}, 0.8f);
        },
        [](glm::vec2 q) {
            return glm::mix(glm::vec4{0.25f, 0.65f, 0.2f, 1.0f},
                            glm::vec4{0.55f, 0.92f, 0.35f, 1.0f}, q.y * 0.5f + 0.5f);
        });
    canvas.Fill(
        [](glm::vec2 q) {
            // Both strokes share the end point (-0.12, -0.3) and the same radius, so the corner of
            // the tick joins without a gap.
            return Sdf::Union(Sdf::Capsule(q, {-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.11f),
                              Sdf::Capsule(q, {-0.12f, -0.3f}, {0.45f, 0.36f}, 0.11f));
        },
        kWhite);
}

// Runs for every row built as well as for the window and the button, so each picture is looked up
// first and added just once. Without a current atlas it does nothing, and a later call can still
// add them.
void RegisterPictures() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr) return;
    if (atlas->Find(kTrophySprite) == nullptr) atlas->AddItemSprite(kTrophySprite, PaintTrophy);
    if (atlas->Find(kStarSprite) == nullptr)
        atlas->AddItemSprite(kStarSprite, ItemShape::Star, SpriteArt::kGold);
    if (atlas->Find(kCheckSprite) == nullptr) atlas->AddItemSprite(kCheckSprite, PaintCheck);
}

/// The row's picture: what the chain follows, a star when there is nothing better.
std::string PictureOf(const Achievement& achi) {
    std::string sprite;
    // The related upgrade or companion may be unset; the name then stays empty and the check at
    // the end picks the star. Types not listed take the same way out.
    switch (achi.type) {
        case AchievementType::UpgradeLevel:
            if (achi.relatedUpgrade != nullptr) sprite = achi.relatedUpgrade->icon;
            break;
        case AchievementType::CompanionLevel:
            if (achi.relatedCompanion != nullptr) sprite = achi.relatedCompanion->icon;
            break;
        case AchievementType::ButtonTaps:
            sprite = "icon_button_value";
            break;
        case AchievementType::TotalMoneyCollected:
        case AchievementType::TotalMoneySpent:
            sprite = std::string(SpriteAtlas::kGoldCoin);
            break;
        case AchievementType::TotalChestsCollected:
            sprite = "icon_special_chest";
            break;
        case AchievementType::TotalDiamondsCollected:
            sprite = "icon_diamond";
            break;
        default:
            break;
    }
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    // Covers an empty name, a missing atlas and an icon the atlas does not hold, so the caller
    // gets a name that does not depend on the data being complete.
    if (sprite.empty() || atlas == nullptr || atlas->Find(sprite) == nullptr) return kStarSprite;
    return sprite;
}

// No GUI manager counts as closed, which makes UpdateUI stop after the title.
bool WindowOpen() {
    const GUIManager* gui = Singleton<GUIManager>::Get();
    return gui != nullptr && gui->IsOpen(GuiWindow::Achievements);
}

void Outlined(Text* text, float width) {
    text->outlineWidth = width;
    text->outlineColor = kOutline;
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// [SECTION] Row
//-------------------------------------------------------------------------------------------------

void AchievementUI::Initialize(Achievement* achi) {
    // Binds the row for its lifetime. It drops no earlier subscriptions, so it is meant to run
    // once per row. With a null achievement nothing is subscribed and `following` stays false,
    // which lets the other methods and OnDestroy return early.
    achievement = achi;
    if (achi == nullptr) return;
    if (const SpriteAtlas* atlas = SpriteAtlas::Current(); atlas != nullptr && picture != nullptr)
        picture->sprite = atlas->Find(PictureOf(*achi));
    UpdateUI();
    // Written here once and not in UpdateUI, so the text keeps the multiplier of this moment,
    // without decimals: 25.0 gives "x 25".
    if (claimText != nullptr)
        claimText->text = "<sprite=0> x " + fmt::format("{:.0f}", achi->rewardMultiplier);
    // UpdateUI is overloaded; the cast selects the version that takes the event's argument.
    // OnDestroy must name the same one to unsubscribe.
    achi->OnAchievementProgress.Subscribe(
        this, static_cast<void (AchievementUI::*)(Achievement*)>(&AchievementUI::UpdateUI));
    achi->OnAchievementCompleted.Subscribe(
        this, static_cast<void (AchievementUI::*)(Achievement*)>(&AchievementUI::UpdateUI));
    // Kept so that GetReward pays through, and OnDestroy leaves, the very manager subscribed to
    // here.
    manager = AchievementManager::Instance();
    if (manager != nullptr) manager->OnClaimAll.Subscribe(this, &AchievementUI::OnClaimAll);
    following = true;
}

void AchievementUI::OnDestroy() {
    // `following` is set at the end of a full Initialize, so past this line `achievement` is not
    // null. The achievement and the manager must both still exist at this point, as their events
    // are used.
    if (!following) return;
    following = false;
    const auto redraw =
        static_cast<void (AchievementUI::*)(Achievement*)>(&AchievementUI::UpdateUI);
    achievement->OnAchievementProgress.Unsubscribe(this, redraw);
    achievement->OnAchievementCompleted.Unsubscribe(this, redraw);
    if (manager != nullptr) manager->OnClaimAll.Unsubscribe(this, &AchievementUI::OnClaimAll);
}

// Catches up on what UpdateUI skipped while the window was closed. It may run before Initialize
// has set an achievement; UpdateUI then returns at once.
void AchievementUI::OnEnable() {
    UpdateUI();
}

// Gives the achievement's events a matching signature. The argument is ignored because a row draws
// its own achievement.
void AchievementUI::UpdateUI(Achievement*) {
    UpdateUI();
}

void AchievementUI::UpdateUI() {
    if (achievement == nullptr) return;
    // The title names the target in the player's notation, which may have changed since.
    if (title != nullptr) title->text = achievement->title();
    // Everything below is skipped while the window is closed, so progress events then cost little
    // more than the title. The bar, count and buttons keep their old state until a redraw with the
    // window open.
    if (!WindowOpen()) return;
    const bool completed = achievement->IsCompleted();
    // A finished link shows its target in place of the running total: 1500 collected towards 1000
    // reads "1000 / 1000".
    const BigNumber& shown = completed ? achievement->target : achievement->current;
    if (progressCount != nullptr) {
        progressCount->text =
            fmt::format("{} / {}", shown.ToString(), achievement->target.ToString());
    }
    if (progressFill != nullptr) {
        const double target = achievement->target.ToDouble();
        // Completion gives a full bar without dividing. Otherwise 250 of 1000 fills 0.25, and a
        // target of zero or less gives an empty bar instead of a division by zero.
        progressFill->fillAmount =
            completed
                ? 1.0f
                : static_cast<float>(target > 0.0 ? achievement->current.ToDouble() / target : 0.0);
    }
    const bool claimed = achievement->IsClaimed();
    if (claimButton != nullptr) {
        // Three states result: in progress shows a disabled button, completed an enabled one, and
        // claimed hides the button in favour of the check mark.
        claimButton->gameObject()->SetActive(!claimed);
        claimButton->interactable = completed;
    }
    if (checkmark != nullptr) checkmark->SetActive(claimed);
}

// The event reaches each subscribed row, so the row decides for itself whether it has something to
// claim. Whether it is the visible row of its chain plays no part.
void AchievementUI::OnClaimAll() {
    if (achievement != nullptr && !achievement->IsClaimed() && achievement->IsCompleted())
        GetReward();
}

void AchievementUI::GetReward() {
    // Checked again here because the claim button calls this method directly, without passing
    // through OnClaimAll.
    if (achievement == nullptr || !achievement->IsCompleted() || achievement->IsClaimed()) return;
    // Marked before the reward is started, so another call for the same achievement is turned away
    // by the check above and does not pay twice.
    achievement->SetClaimed();
    if (manager != nullptr) manager->GiveAchievementReward(achievement->rewardMultiplier);
    Services::Haptics().LightImpact();
    UpdateUI();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Window and button
//-------------------------------------------------------------------------------------------------

void AchievementsWindow::Awake() {
    Singleton<AchievementsWindow>::Register(this, SingletonPolicy::KeepFirst);
}

// Uses the plugged-in factory when there is one, else BuildRow. Returns null when the result
// carries no AchievementUI, so callers must check; a row object without one is destroyed first and
// leaves no empty entry in the list.
AchievementUI* AchievementsWindow::AddAchievementUI(Achievement* achievement) {
    Object* row = achievementUIprefab ? achievementUIprefab() : BuildRow();
    AchievementUI* ui = row != nullptr ? row->GetComponent<AchievementUI>() : nullptr;
    if (ui == nullptr) {
        Log::Error("AchievementsWindow: the row template built no AchievementUI");
        if (row != nullptr) Object::Destroy(row);
        return nullptr;
    }
    if (content != nullptr) row->transform().SetParent(content, false);
    ui->Initialize(achievement);
    return ui;
}

// Builds the row with empty texts and no achievement; Initialize fills it in. The pictures are
// registered first because the icons below are requested by sprite name.
Object* AchievementsWindow::BuildRow() {
    RegisterPictures();
    Object* row = Object::Create("Achievement Row");
    RectTransform::Of(row)->SetFixed({0.5f, 1.0f}, kRowSize, {0.0f, 0.0f});
    AchievementUI* ui = row->AddComponent<AchievementUI>();
    Image* card =
        WindowBuilder::RimmedPanel(row, "Card", {0.5f, 0.5f}, kRowSize - glm::vec2(6.0f),
                                   {0.0f, 0.0f}, 24.0f, {0.86f, 0.74f, 0.58f, 1.0f}, 3.0f,
                                   VertexGradient::TopBottom(kWhite, {0.98f, 0.95f, 0.9f, 1.0f}));
    Object* face = card->gameObject();

    Image* well = WindowBuilder::Panel(face, "Well", {0.0f, 0.5f}, {112.0f, 112.0f}, {14.0f, 0.0f},
                                       kWhite, 24.0f);
    well->gradient =
        VertexGradient::TopBottom({1.0f, 0.95f, 0.78f, 1.0f}, {0.98f, 0.82f, 0.5f, 1.0f});
    well->raycastTarget = false;
    ui->picture = WindowBuilder::Icon(well->gameObject(), "Picture", kStarSprite, {0.5f, 0.5f},
                                      {96.0f, 96.0f}, {0.0f, 0.0f});

    ui->title = WindowBuilder::Label(face, "Title", {0.0f, 1.0f}, {290.0f, 64.0f}, {140.0f, -10.0f},
                                     "", 28.0f, kInk, TextAlignment::Left, true);
    // Long titles shrink to fit the fixed box, down to size 16, so they do not run into the claim
    // button.
    ui->title->autoSize = true;
    ui->title->fontSizeMin = 16.0f;

    Image* track = WindowBuilder::Panel(face, "Progress", {0.0f, 0.0f}, {290.0f, 44.0f},
                                        {140.0f, 18.0f}, {0.36f, 0.24f, 0.14f, 0.35f}, 22.0f);
    track->raycastTarget = false;
    // 8 units smaller than the track both ways, which leaves a 4 unit border of it visible around
    // the bar.
    Image* fill = WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {282.0f, 36.0f},
                                       {0.0f, 0.0f}, kWhite, 18.0f);
    fill->gradient =
        VertexGradient::TopBottom({1.0f, 0.85f, 0.35f, 1.0f}, {0.95f, 0.55f, 0.12f, 1.0f});
    // The filled type is what makes `fillAmount` cut the bar. It starts at zero because UpdateUI
    // leaves it alone while the window is closed.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    ui->progressFill = fill;
    ui->progressCount =
        WindowBuilder::Label(track->gameObject(), "Count", {0.5f, 0.5f}, {276.0f, 40.0f},
                             {0.0f, 0.0f}, "", 26.0f, kWhite, TextAlignment::Center, true);
    ui->progressCount->autoSize = true;
    ui->progressCount->fontSizeMin = 14.0f;
    Outlined(ui->progressCount, 2.5f);

    // LookButton hands back its label through this pointer, which lets Initialize write the reward
    // on the button.
    Text* reward = nullptr;
    ui->claimButton =
        WindowBuilder::LookButton(face, "Claim", {1.0f, 0.5f}, {160.0f, 96.0f}, {-14.0f, 0.0f},
                                  ButtonLook::Green, "", 34.0f, &reward);
    ui->claimText = reward;
    ui->claimButton->onClick.Subscribe(ui, &AchievementUI::GetReward);
    // Centred where the claim button was: 46 + 96 / 2 = 94 units from the card's right edge, the
    // same as the button's 14 + 160 / 2.
    ui->checkmark = WindowBuilder::Icon(face, "Check", kCheckSprite, {1.0f, 0.5f}, {96.0f, 96.0f},
                                        {-46.0f, 0.0f})
                        ->gameObject();
    ui->checkmark->SetActive(false);
    return row;
}

// Must run before the manager adds rows: the window it stores in the manager holds the list and
// the row factory that AddAchievementUI uses.
AchievementsWindow* AchievementsWindow::BuildWindow(Object* canvas, GUIManager& gui,
                                                    AchievementManager& manager) {
    RegisterPictures();
    const WindowFrame frame = WindowBuilder::Frame(
        canvas, GuiWindow::Achievements, "achievements_title", {660.0f, 1100.0f}, true, &gui);
    AchievementsWindow* window = frame.root->AddComponent<AchievementsWindow>();
    window->content = &WindowBuilder::ScrollingList(frame.panel, {0.5f, 1.0f}, {640.0f, 880.0f},
                                                    {0.0f, -64.0f}, 10.0f)
                           ->transform();
    window->achievementUIprefab = &AchievementsWindow::BuildRow;

    Button* claimAll = WindowBuilder::LookButton(
        frame.panel, "Claim All", {0.5f, 0.0f}, {340.0f, 100.0f}, {0.0f, 34.0f}, ButtonLook::Green,
        Localization::Get("achievements_claim_all", "Claim all"), 38.0f);
    claimAll->onClick.Subscribe(&manager, &AchievementManager::ClaimAll);
    // Starts disabled, since nothing is known to be claimable yet; the manager receives the
    // pointer to switch it.
    claimAll->interactable = false;
    manager.claimAllButton = claimAll;
    manager.achievementsWindow = window;
    return window;
}

Button* AchievementsWindow::BuildButton(Object* parent, glm::vec2 position, GUIManager& gui,
                                        AchievementManager& manager) {
    RegisterPictures();
    Button* button = WindowBuilder::LookButton(parent, kButton, {1.0f, 1.0f}, {84.0f, 84.0f},
                                               position, ButtonLook::Orange);
    Object* root = button->gameObject();
    WindowBuilder::Icon(root, "Icon", kTrophySprite, {0.5f, 0.5f}, {70.0f, 70.0f}, {0.0f, 2.0f});
    button->onClick.Subscribe(&gui, &GUIManager::ToggleAchievementsWindow);
    root->AddComponent<InterstitialUIClick>();

    // The marker: a red dot with "!" that wiggles while something waits to be claimed.
    Image* dot = WindowBuilder::Panel(root, "Marker", {1.0f, 1.0f}, {40.0f, 40.0f}, {10.0f, 10.0f},
                                      kWhite, 20.0f);
    dot->gradient =
        VertexGradient::TopBottom({1.0f, 0.42f, 0.36f, 1.0f}, {0.82f, 0.14f, 0.12f, 1.0f});
    // Lets a press on the dot, which overlaps the button's corner, go to the button instead.
    dot->raycastTarget = false;
    Outlined(WindowBuilder::Label(dot->gameObject(), "Mark", {0.5f, 0.5f}, {40.0f, 40.0f},
                                  {0.0f, 1.0f}, "!", 30.0f, kWhite, TextAlignment::Center, true),
             2.0f);
    // The animator sits on the button's root, not on the dot, so the manager is given both: one to
    // animate, the other as the marker object itself.
    manager.notifAnim = root->AddComponent<Animator>();
    manager.notifMarker = dot->gameObject();
    return button;
}
