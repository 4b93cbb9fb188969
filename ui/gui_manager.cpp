/*
 * Opens and closes the game's windows, switches the main screen's buttons, and counts how often
 * some windows are opened. A GuiWindow value indexes two parallel tables, member pointers and
 * names, and the general calls reach a window through Slot. Whether a window is open is read from
 * the object's own active flag, so a change made elsewhere counts too. Start zeroes the counters,
 * shows several windows once and then closes most of what is open; the upgrade rows follow in a
 * routine once their list exists. Pause and quit send the counters and zero them.
 */
#include "ui/gui_manager.h"

#include "core/accessibility.h"
#include "core/game_events_manager.h"
#include "core/i_ads.h"
#include "core/level_manager.h"
#include "core/onboarding_steps.h"
#include "core/sessions.h"
#include "core/spawn_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "ui/floating_text_spawner.h"
#include "ui/i_bonus_invitation.h"
#include "ui/i_boost_display.h"
#include "ui/i_upgrade_list.h"
#include "ui/rank_reward_ui.h"
#include "ui/upgrade_ui.h"

#include <algorithm>
#include <utility>

namespace {

/// Each slot's field, in GuiWindow order.
constexpr std::array<Object * GUIManager::*, GUIManager::kWindowCount> kWindowFields{
    &GUIManager::storeWindow,         &GUIManager::settingsWindow,
    &GUIManager::helpWindow,          &GUIManager::freeGiftWindow,
    &GUIManager::dailyLoginWindow,    &GUIManager::dailyBonusWindow,
    &GUIManager::flappyCoinWindow,    &GUIManager::pigWindow,
    &GUIManager::upgradesWindow,      &GUIManager::companionsWindow,
    &GUIManager::piggyRewardWindow,   &GUIManager::bonusRewardWindow,
    &GUIManager::offlineRewardWindow, &GUIManager::missionRewardWindow,
    &GUIManager::collectionWindow,    &GUIManager::missionsWindow,
    &GUIManager::achievementsWindow,  &GUIManager::arcadeWindow,
    &GUIManager::vaultRewardWindow,   &GUIManager::mapsWindow,
    &GUIManager::newWorldWindow,      &GUIManager::statisticsWindow,
};

// Must keep the order of kWindowFields and GuiWindow, since a position here is converted straight
// to an id and back. The array size does not catch a forgotten entry: std::array fills the rest
// with empty names, and the field table with null member pointers.
constexpr std::array<std::string_view, GUIManager::kWindowCount> kWindowNames{
    "storeWindow",         "settingsWindow",      "helpWindow",        "freeGiftWindow",
    "dailyLoginWindow",    "dailyBonusWindow",    "flappyCoinWindow",  "pigWindow",
    "upgradesWindow",      "companionsWindow",    "piggyRewardWindow", "bonusRewardWindow",
    "offlineRewardWindow", "missionRewardWindow", "collectionWindow",  "missionsWindow",
    "achievementsWindow",  "arcadeWindow",        "vaultRewardWindow", "mapsWindow",
    "newWorldWindow",      "statisticsWindow",
};

/// The press counter a window's button raises when the window ends open, or nullptr.
WorldValue<int>* PressCounter(GuiWindow id) {
    // Only windows listed here are counted; for the others Toggle gets nullptr and skips the
    // count.
    switch (id) {
        case GuiWindow::Store:
            return &GUIManager::storeButtonPresses;
        case GuiWindow::Help:
            return &GUIManager::helpButtonPresses;
        case GuiWindow::Maps:
            return &GUIManager::worldButtonPresses;
        case GuiWindow::Upgrades:
            return &GUIManager::upgradesButtonPresses;
        case GuiWindow::Companions:
            return &GUIManager::companionsButtonPresses;
        case GuiWindow::Collection:
            return &GUIManager::collectionButtonPresses;
        default:
            return nullptr;
    }
}

/// The hub's notice raised just before a window opens, or nullptr.
Event<>* OpeningNotice(GuiWindow id) {
    // The result points into the hub itself, so it is meant to be raised at once and not kept.
    GameEventsManager* hub = GameEventsManager::Instance();
    if (hub == nullptr) return nullptr;
    switch (id) {
        case GuiWindow::Upgrades:
            return &hub->OnUpgradesWindowOpened;
        case GuiWindow::Companions:
            return &hub->OnCompanionsWindowOpened;
        case GuiWindow::Missions:
            return &hub->OnMissionsWindowOpened;
        default:
            return nullptr;
    }
}

/// The trackers sent on pause and quit, with their counters.
struct Tracker {
    const char* name;
    WorldValue<int>* counter;
};
// Holds the counters by address, so Start and SendTrackers work on the live values. The size must
// match the list: a larger one would leave null entries that both loops dereference.
const std::array<Tracker, 7> kTrackers{{
    {"tracker:worldButton", &GUIManager::worldButtonPresses},
    {"tracker:collectionButton", &GUIManager::collectionButtonPresses},
    {"tracker:storeButton", &GUIManager::storeButtonPresses},
    {"tracker:helpButton", &GUIManager::helpButtonPresses},
    {"tracker:spinButton", &GUIManager::spinButtonPresses},
    {"tracker:upgradesButton", &GUIManager::upgradesButtonPresses},
    {"tracker:companionsButton", &GUIManager::companionsButtonPresses},
}};

/// Seconds the reward claimed effect stays out of the pool.
constexpr float kRewardClaimedEffectSeconds = 6.0f;

// Accepts a missing part, so a scene can leave out buttons without every caller checking for them.
void SetShown(Object* part, bool shown) {
    if (part != nullptr) part->SetActive(shown);
}

}  // namespace

void GUIManager::Awake() {
    Singleton<GUIManager>::Register(this, SingletonPolicy::KeepFirst);
}

void GUIManager::Start() {
    for (const Tracker& tracker : kTrackers)
        *tracker.counter = 0;

    // Entry i here belongs to button i. A missing button adds a nullptr instead of being skipped,
    // so one boost id serves both lists.
    boostRewardUIs.clear();
    for (Object* button : boostRewardButtons) {
        boostRewardUIs.push_back(
            button != nullptr ? button->GetComponentInChildren<IBoostDisplay>(true) : nullptr);
        if (button != nullptr && button->ActiveSelf()) button->SetActive(false);
    }

    StartRoutine(BuildUpgradeRows());

    HideVaultRewardWindow();

    // Every window runs its own set-up once, the first time it is shown.
    ShowNewWorldWindow();
    // The null checks keep a scene without these windows quiet, as Show logs an error for a
    // missing one.
    if (pigWindow != nullptr) ShowPigWindow();
    if (flappyCoinWindow != nullptr) ShowFlappyCoinWindow(false);
    if (dailyBonusWindow != nullptr) ShowDailyBonusWindow(false);
    // Switched on directly because ToggleArcadeWindow opens it only while the core area is active,
    // and would close it if it were already open.
    if (arcadeWindow != nullptr) arcadeWindow->SetActive(true);

    // Then everything left open in the scene closes, each the way its button closes it.
    if (IsOpen(GuiWindow::Arcade)) ToggleArcadeWindow();
    // The daily login and offline reward windows are not among those closed here, so one that is
    // open at this point stays open.
    if (IsOpen(GuiWindow::NewWorld)) HideNewWorldWindow();
    if (IsOpen(GuiWindow::FreeGift)) ToggleFreeGiftWindow();
    if (IsOpen(GuiWindow::DailyBonus)) HideDailyBonusWindow();
    if (IsOpen(GuiWindow::Pig)) HidePigWindow();
    if (IsOpen(GuiWindow::FlappyCoin)) HideFlappyCoinWindow();
    // The IsOpen checks matter for the toggles: called on a closed window, a toggle would open it.
    if (IsOpen(GuiWindow::Maps)) ToggleMapsWindow();
    if (IsOpen(GuiWindow::Store)) ToggleStoreWindow();
    if (IsOpen(GuiWindow::Settings)) ToggleSettingsWindow();
    if (IsOpen(GuiWindow::Help)) ToggleHelpWindow();
    if (IsOpen(GuiWindow::Upgrades)) ToggleUpgradesWindow();
    if (IsOpen(GuiWindow::Companions)) ToggleCompanionsWindow();
    if (IsOpen(GuiWindow::PiggyReward)) HidePiggyRewardWindow();
    if (IsOpen(GuiWindow::BonusReward)) HideBonusRewardWindow();
    if (IsOpen(GuiWindow::MissionReward)) HideMissionRewardWindow();
    if (IsOpen(GuiWindow::Collection)) ToggleCollectionWindow();
    if (IsOpen(GuiWindow::Missions)) ToggleMissionsWindow();
    if (IsOpen(GuiWindow::Achievements)) ToggleAchievementsWindow();
    if (IsOpen(GuiWindow::Statistics)) ToggleStatisticsWindow();

    RankRewardUI::onRewardClaimed.Subscribe(this, &GUIManager::OnRewardClaimed);
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnGameplaySceneChanged.Subscribe(this, &GUIManager::OnGameplaySceneChanged);
}

void GUIManager::OnDestroy() {
    // The event is static and outlives this object, so a subscription left behind would call into
    // a destroyed manager.
    RankRewardUI::onRewardClaimed.Unsubscribe(this, &GUIManager::OnRewardClaimed);
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnGameplaySceneChanged.Unsubscribe(this, &GUIManager::OnGameplaySceneChanged);
}

void GUIManager::OnGameplaySceneChanged() {
    // An invitation that came up over the table (say, while the video of another one played)
    // does not follow the player into a bonus level, where it would cover the level's button.
    const LevelManager* levels = LevelManager::Instance();
    // Acts only when the core area has been left; on the way back, or without a level manager, the
    // invitations stay as they are.
    if (levels == nullptr || levels->CoreActive()) return;
    if (IsOpen(GuiWindow::DailyBonus)) HideDailyBonusWindow();
    if (IsOpen(GuiWindow::Pig)) HidePigWindow();
    if (IsOpen(GuiWindow::FlappyCoin)) HideFlappyCoinWindow();
}

void GUIManager::OnApplicationPause(bool paused) {
    // Resuming sends nothing. A quit straight after a pause sends zeros, because the pause has
    // already emptied the counters.
    if (paused) SendTrackers();
}

void GUIManager::OnApplicationQuit() {
    SendTrackers();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Registry
//-------------------------------------------------------------------------------------------------

Object*& GUIManager::Slot(GuiWindow id) {
    // Returns the named field itself, so a window stored through SetWindow is also seen by code
    // that reads, say, dailyBonusWindow directly. The id is used as an index unchecked and must be
    // a real window, not kWindowCount.
    return this->*kWindowFields[static_cast<size_t>(id)];
}

Object* const& GUIManager::Slot(GuiWindow id) const {
    return this->*kWindowFields[static_cast<size_t>(id)];
}

void GUIManager::SetWindow(GuiWindow id, Object* window) {
    Slot(id) = window;
}

Object* GUIManager::Window(GuiWindow id) const {
    return Slot(id);
}

bool GUIManager::IsOpen(GuiWindow id) const {
    const Object* window = Slot(id);
    // ActiveSelf looks at the window's own flag only: a window under an inactive parent still
    // counts as open.
    return window != nullptr && window->ActiveSelf();
}

std::string_view GUIManager::WindowName(GuiWindow id) {
    return kWindowNames[static_cast<size_t>(id)];
}

// The position in the name table is the id: "helpWindow" stands at index 2 and gives the GuiWindow
// of value 2. An unknown name gives nullopt.
std::optional<GuiWindow> GUIManager::WindowByName(std::string_view name) {
    const auto found = std::find(kWindowNames.begin(), kWindowNames.end(), name);
    if (found == kWindowNames.end()) return std::nullopt;
    return static_cast<GuiWindow>(found - kWindowNames.begin());
}

void GUIManager::Show(GuiWindow id, bool pulse) {
    Object* window = Slot(id);
    // Checked before the pulse, so a missing window causes an error line but no vibration.
    if (window == nullptr) {
        Log::Error("GUIManager: no {} to show", WindowName(id));
        return;
    }
    if (pulse) Services::Haptics().LightImpact();
    window->SetActive(true);
}

void GUIManager::Hide(GuiWindow id, bool pulse) {
    Object* window = Slot(id);
    // No error here, unlike Show: a window that does not exist already counts as closed.
    if (window == nullptr) return;
    if (pulse) Services::Haptics().LightImpact();
    window->SetActive(false);
}

void GUIManager::Toggle(GuiWindow id) {
    if (Slot(id) == nullptr) {
        Log::Error("GUIManager: no {} to toggle", WindowName(id));
        return;
    }
    // Taken before anything changes, because IsOpen gives the opposite answer once Show or Hide
    // has run.
    const bool opening = !IsOpen(id);
    if (opening) {
        // Raised while the window is still hidden, so listeners can update what it will display
        // before it appears.
        if (Event<>* notice = OpeningNotice(id)) notice->Raise();
        Show(id);
    } else {
        Hide(id);
    }
    if (!opening) return;
    // Only openings get this far: open, close, open adds 2 to the counter.
    if (WorldValue<int>* counter = PressCounter(id)) ++*counter;
    // This notice comes after Show, unlike those of OpeningNotice, so its listeners find the
    // window already active.
    if (id == GuiWindow::Achievements) {
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnAchievementsWindowOpened.Raise();
    }
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Windows
//-------------------------------------------------------------------------------------------------

void GUIManager::ToggleArcadeWindow() {
    // Closing works anywhere, while opening needs the core area; outside it the call does nothing.
    // Neither way gives a haptic pulse.
    if (IsOpen(GuiWindow::Arcade)) {
        Hide(GuiWindow::Arcade, false);
    } else if (CoreAreaActive()) {
        Show(GuiWindow::Arcade, false);
    }
}

void GUIManager::ShowDailyLoginWindow() {
    if (Sessions::IsFirstLogin()) {
        // Hiding, and not merely skipping the show, matters because Start leaves this window out
        // of its closing pass.
        HideDailyLoginWindow();
    } else {
        Show(GuiWindow::DailyLogin);
    }
}

namespace {

void UpdateBonusWindow(Object* window, bool comingFromArcade) {
    // Show has already logged a missing window, so null is passed over quietly here.
    if (window == nullptr) return;
    if (IBonusInvitation* bonus = window->GetComponentInChildren<IBonusInvitation>(true))
        bonus->UpdateStatus(comingFromArcade);
}

}  // namespace

void GUIManager::ShowDailyBonusWindow(bool comingFromArcade) {
    Show(GuiWindow::DailyBonus);
    UpdateBonusWindow(dailyBonusWindow, comingFromArcade);
}

void GUIManager::ShowFlappyCoinWindow(bool comingFromArcade) {
    Show(GuiWindow::FlappyCoin);
    UpdateBonusWindow(flappyCoinWindow, comingFromArcade);
}

void GUIManager::ShowPigWindow() {
    Show(GuiWindow::Pig);
    UpdateBonusWindow(pigWindow, false);
}

void GUIManager::ShowNewWorldWindow() {
    // Start calls this too, so until the worlds step of the onboarding is complete the window is
    // not shown even for its first set-up.
    if (newWorldWindow != nullptr && OnboardingSteps::WorldsCompleted())
        Show(GuiWindow::NewWorld, false);
}

void GUIManager::ToggleSpinToWinWindow() {
    Services::Haptics().LightImpact();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Reward windows
//-------------------------------------------------------------------------------------------------

RankRewardUI* GUIManager::RewardWindow(GuiWindow id) {
    Object* window = Slot(id);
    // Looks on the window object itself, not its children. A missing window and a missing
    // component end in the same error line and nullptr.
    RankRewardUI* ui = window != nullptr ? window->GetComponent<RankRewardUI>() : nullptr;
    if (ui == nullptr) Log::Error("GUIManager: {} has no reward window", WindowName(id));
    return ui;
}

void GUIManager::ShowRewardWindow(GuiWindow id, BigNumber reward, bool spawnLoot,
                                  bool isBonusReward) {
    RankRewardUI* ui = RewardWindow(id);
    // The window is filled while still hidden, and a refusal by InitWindow keeps it from appearing
    // at all.
    if (ui != nullptr && ui->InitWindow(reward, spawnLoot, isBonusReward)) Show(id, false);
}

void GUIManager::ShowPiggyRewardWindow(BigNumber reward) {
    // The flags are spawnLoot and isBonusReward. Piggy and bonus rewards ask for loot, offline and
    // mission rewards do not, and only the bonus reward sets the second.
    ShowRewardWindow(GuiWindow::PiggyReward, reward, true, false);
}

void GUIManager::ShowBonusRewardWindow(BigNumber reward) {
    ShowRewardWindow(GuiWindow::BonusReward, reward, true, true);
}

void GUIManager::ShowOfflineRewardWindow(BigNumber reward, const std::string& itemised) {
    // The itemised text is set before the window opens, so it never appears with the details of an
    // earlier reward. A window without a details line just skips this.
    if (RankRewardUI* ui = RewardWindow(GuiWindow::OfflineReward); ui && ui->detailsText)
        ui->detailsText->text = itemised;
    ShowRewardWindow(GuiWindow::OfflineReward, reward, false, false);
}

void GUIManager::ShowMissionRewardWindow(BigNumber reward) {
    ShowRewardWindow(GuiWindow::MissionReward, reward, false, false);
}

void GUIManager::ShowVaultRewardWindow(BigNumber reward, std::function<void()> onClaimCallback) {
    RankRewardUI* ui = RewardWindow(GuiWindow::VaultReward);
    if (ui == nullptr) return;
    // The reverse of ShowRewardWindow: the window is active before InitWindow runs, so a refusal
    // has to hide it again.
    Show(GuiWindow::VaultReward, false);
    if (!ui->InitWindow(reward, std::move(onClaimCallback), true)) HideVaultRewardWindow();
}

Routine GUIManager::BuildUpgradeRows() {
    // The upgrade manager builds its list when the time manager initialises it, which may come
    // later in the same first frame.
    co_await WaitUntil([] {
        // A missing list ends the wait as well; otherwise the routine would poll for the rest of
        // the scene.
        const IUpgradeList* upgrades = Hook<IUpgradeList>::Get();
        return upgrades == nullptr || upgrades->UpgradesListed();
    });
    const IUpgradeList* upgrades = Hook<IUpgradeList>::Get();
    if (upgrades == nullptr || rowsBuilt) co_return;
    if (upgradesWindowContent == nullptr || !upgradeUIprefab) {
        Log::Error("GUIManager: the upgrades window has no list or no row template");
        co_return;
    }
    // Set before the loop, so a second run cannot add the rows twice, even if some of them fail
    // below.
    rowsBuilt = true;
    for (Upgrade* upgrade : upgrades->UpgradesInPanelOrder()) {
        Object* row = upgradeUIprefab();
        UpgradeUI* ui = row != nullptr ? row->GetComponent<UpgradeUI>() : nullptr;
        // One bad row does not stop the rest: it is logged, destroyed so that it does not linger
        // outside the list, and the loop goes on.
        if (ui == nullptr) {
            Log::Error("GUIManager: the upgrade row template made no UpgradeUI");
            if (row != nullptr) Object::Destroy(row);
            continue;
        }
        row->transform().SetParent(upgradesWindowContent, false);
        ui->Init(upgrade);
    }
}

void GUIManager::OnRewardClaimed() {
    // The sparkle burst is one of the flashes a player who asked for less motion is spared.
    if (!rewardClaimedEffect.IsSet() || Accessibility::ReducedMotion()) return;
    const SpawnManager* spawner = SpawnManager::Active();
    const Transform* point = spawner != nullptr ? spawner->coinSpawnTarget : nullptr;
    // Plays at the coin spawn target with its rotation; without a spawner or a target the pool's
    // default placement is used.
    Object* effect = point != nullptr
                         ? Pool::Spawn(rewardClaimedEffect, point->Position(), point->Rotation())
                         : Pool::Spawn(rewardClaimedEffect);
    if (effect != nullptr) Pool::Despawn(effect, kRewardClaimedEffectSeconds);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Main screen buttons
//-------------------------------------------------------------------------------------------------

void GUIManager::ShowRepeatAdsButton() {
    SetShown(repeatAdsButton, true);
}

void GUIManager::HideRepeatAdsButton() {
    SetShown(repeatAdsButton, false);
}

Object* GUIManager::BoostButton(int id, const char* caller) const {
    // With three buttons the valid ids are 0 to 2, and 3 or -1 is logged under the caller's name.
    // An empty slot also gives nullptr, but without a log line.
    if (id < 0 || id >= static_cast<int>(boostRewardButtons.size())) {
        Log::Error("GUIManager::{}: no boost slot {}", caller, id);
        return nullptr;
    }
    return boostRewardButtons[static_cast<size_t>(id)];
}

IBoostDisplay* GUIManager::BoostDisplay(int id, const char* caller) const {
    if (BoostButton(id, caller) == nullptr) return nullptr;
    // The displays are collected in Start, so before that a valid button id can still lie past the
    // end of this list.
    return static_cast<size_t>(id) < boostRewardUIs.size() ? boostRewardUIs[static_cast<size_t>(id)]
                                                           : nullptr;
}

void GUIManager::ShowBoostRewardButton(int id, BoostReward* boost) {
    // The display gets its boost before the button appears. A button without a display is still
    // shown.
    if (IBoostDisplay* display = BoostDisplay(id, "ShowBoostRewardButton")) display->Init(boost);
    SetShown(BoostButton(id, "ShowBoostRewardButton"), true);
}

void GUIManager::HideBoostRewardButton(int id) {
    SetShown(BoostButton(id, "HideBoostRewardButton"), false);
}

void GUIManager::UpdateBoostDisplayTimer(int boostId, float progress) {
    GUIManager* gui = Active();
    // Progress reported while no manager is active is dropped.
    if (gui == nullptr) return;
    if (IBoostDisplay* display = gui->BoostDisplay(boostId, "UpdateBoostDisplayTimer"))
        display->UpdateDisplayTimerValue(progress);
}

void GUIManager::UpdateBoostTimer(int boostId, float progress) {
    GUIManager* gui = Active();
    if (gui == nullptr) return;
    if (IBoostDisplay* display = gui->BoostDisplay(boostId, "UpdateBoostTimer"))
        display->UpdateTimerValue(progress);
}

void GUIManager::EnableBonusButton() {
    SetShown(dailyBonusButtonLocked, false);
    SetShown(dailyBonusButtonUnlocked, true);
    SetShown(dailyBonusButton_ComeBack, false);
}

// The bonus button is not swapped for its locked form: the unlocked one stays visible together
// with the come-back part. Flappy and pig differ, showing exactly one of their locked and unlocked
// buttons.
void GUIManager::DisableBonusButton() {
    SetShown(dailyBonusButtonLocked, false);
    SetShown(dailyBonusButtonUnlocked, true);
    SetShown(dailyBonusButton_ComeBack, true);
}

void GUIManager::EnableFlappyCoinButton() {
    SetShown(flappyCoinButtonUnlocked, true);
    SetShown(flappyCoinButtonLocked, false);
}

void GUIManager::DisableFlappyCoinButton() {
    SetShown(flappyCoinButtonUnlocked, false);
    SetShown(flappyCoinButtonLocked, true);
}

void GUIManager::EnablePigButton() {
    SetShown(pigButtonUnlocked, true);
    SetShown(pigButtonLocked, false);
}

void GUIManager::DisablePigButton() {
    SetShown(pigButtonUnlocked, false);
    SetShown(pigButtonLocked, true);
}

void GUIManager::BonusButtonComeTomorrow() {
    // The offset starts the text 200 canvas units below its parent's anchor. The float literals
    // choose the overload that takes offsets; plain integers would fit the bool one equally well
    // and not compile.
    if (FloatingTextSpawner* texts = FloatingTextSpawner::Active())
        texts->SpawnOverlayFloatingText("Come again tomorrow!", 0.0f, -200.0f);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Trackers and clicks
//-------------------------------------------------------------------------------------------------

void GUIManager::SetInterstitialUiClicks(int clicks) {
    // Takes the new total, not an increment. With a threshold of 10, a total of 9 is just stored,
    // while 10 goes back to 0 and asks for an ad.
    interstitialUiClicks = clicks;
    if (interstitialUiClicks < IAds::interstitial_every_x_ui_clicks) return;
    // Reset before the request and whatever comes of it, so even without an ads service the next
    // attempt needs a full round of clicks.
    interstitialUiClicks = 0;
    if (IAds* ads = Hook<IAds>::Get()) ads->ShowInter(nullptr, "");
}

void GUIManager::SendTrackers() {
    AnalyticsService& analytics = Services::Analytics();
    for (const Tracker& tracker : kTrackers) {
        // Every tracker is sent, zeros included, then emptied so that the values add up over a
        // session: 3 presses before a pause and 1 before the quit arrive as 3 and 1, not 3 and 4.
        analytics.NewDesignEvent(tracker.name, *tracker.counter);
        *tracker.counter = 0;
    }
}
