// The window manager: it owns the game's overlay windows and a few buttons of the main screen.
// It opens, closes and toggles the windows (a light haptic pulse for most), prepares the reward
// windows with their amount, shows the boost buttons, switches the bonus-level buttons between
// their looks, counts how often the main windows are opened (sent to analytics on pause and
// quit) and turns every sixth counted interface click into an interstitial.
//
// Plugging a window in. Every window is one object under the overlay canvas; open means active.
// The subsystem that builds a window hands it over once, before the scene's first frame, either
// by its field (`gui->storeWindow = window;`) or through the registry
// (`gui->SetWindow(GuiWindow::Store, window);`, the same slot). That is all: the window's own
// behaviours refresh themselves in OnEnable when it opens, the window manager's first frame
// closes it, and the toggles, trackers and pulses of its slot apply. A window plugged in later
// starts in whatever state it was given. A slot left empty is a closed window that cannot open
// (one error line when something asks for it). WindowBuilder::Frame (ui/window_builder.h) makes
// an empty window in the game's look, already plugged in, with a close button on its toggle.
// A reward window is a slot whose object carries a RankRewardUI; a bonus-level invitation
// carries an IBonusInvitation (ui/i_bonus_invitation.h) somewhere below it; boost slot buttons
// carry an IBoostDisplay (ui/i_boost_display.h) below them (set boostRewardButtons before the first
// frame).
//
// Index: [Registry] [Windows] [Reward windows] [Main screen buttons] [Trackers and clicks]
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class BoostReward;
class IBoostDisplay;
class Object;
class RankRewardUI;
class Transform;

/// The window slots, one per overlay window of the game.
enum class GuiWindow : int {
    Store,
    Settings,
    Help,
    FreeGift,
    DailyLogin,
    DailyBonus,
    FlappyCoin,
    Pig,
    Upgrades,
    Companions,
    PiggyReward,
    BonusReward,
    OfflineReward,
    MissionReward,
    Collection,
    Missions,
    Achievements,
    Arcade,
    VaultReward,
    Maps,
    NewWorld,
    Statistics,
};

class GUIManager : public Behaviour {
public:
    static constexpr int kWindowCount = static_cast<int>(GuiWindow::Statistics) + 1;

    /// The registered window manager, else the scene's; nullptr after the error line "Instance
    /// not found! Name: GUIManager" when there is none.
    static GUIManager* Active() { return Singleton<GUIManager>::Find("GUIManager"); }

    /// The animation parameter of the menu buttons' attention wiggle.
    static constexpr int Wiggle = Animator::StringToHash("wiggle");

    // Windows (one slot each; see the header's note on plugging in).
    Object* storeWindow = nullptr;
    Object* settingsWindow = nullptr;
    Object* helpWindow = nullptr;
    Object* freeGiftWindow = nullptr;
    Object* dailyLoginWindow = nullptr;
    Object* dailyBonusWindow = nullptr;
    Object* flappyCoinWindow = nullptr;
    Object* pigWindow = nullptr;
    Object* upgradesWindow = nullptr;
    Object* companionsWindow = nullptr;
    Object* piggyRewardWindow = nullptr;
    Object* bonusRewardWindow = nullptr;
    Object* offlineRewardWindow = nullptr;
    Object* missionRewardWindow = nullptr;
    Object* collectionWindow = nullptr;
    Object* missionsWindow = nullptr;
    Object* achievementsWindow = nullptr;
    Object* arcadeWindow = nullptr;
    Object* vaultRewardWindow = nullptr;
    Object* mapsWindow = nullptr;
    Object* newWorldWindow = nullptr;
    /// The player's lifetime totals.
    Object* statisticsWindow = nullptr;

    /// The list the upgrade rows are created in, and the builder of one row (an object with an
    /// UpgradeUI), called once per gold-bought upgrade on the first frame.
    Transform* upgradesWindowContent = nullptr;
    Pool::Factory upgradeUIprefab;

    // Buttons of the main screen.
    Object* repeatAdsButton = nullptr;
    /// The boost slot buttons; their displays are found below them on the first frame.
    std::vector<Object*> boostRewardButtons;
    std::vector<IBoostDisplay*> boostRewardUIs;
    Object* dailyBonusButtonLocked = nullptr;
    Object* dailyBonusButtonUnlocked = nullptr;
    Object* dailyBonusButton_Anim = nullptr;
    Object* dailyBonusButton_ComeBack = nullptr;
    Object* pigButtonLocked = nullptr;
    Object* pigButtonUnlocked = nullptr;
    Object* pigButton_Anim = nullptr;
    Object* flappyCoinButtonLocked = nullptr;
    Object* flappyCoinButtonUnlocked = nullptr;
    Object* flappyCoinButton_Anim = nullptr;

    /// Played at the pipe's mouth on every claimed reward (a pool template), back after 6 s.
    ObjectTemplate rewardClaimedEffect;

    // Presses of the main windows' buttons since the last report (see [Trackers and clicks]).
    static inline WorldValue<int> worldButtonPresses{0};
    static inline WorldValue<int> collectionButtonPresses{0};
    static inline WorldValue<int> storeButtonPresses{0};
    static inline WorldValue<int> helpButtonPresses{0};
    static inline WorldValue<int> spinButtonPresses{0};
    static inline WorldValue<int> upgradesButtonPresses{0};
    static inline WorldValue<int> companionsButtonPresses{0};

    void Awake() override;
    /// The start pass: counters, boost buttons, upgrade rows, then every window opened once so
    /// that it sets itself up and closed again.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    //---------------------------------------------------------------------------------------------
    // [SECTION] Registry
    //---------------------------------------------------------------------------------------------

    /// Plugs `window` into its slot (the same as setting the slot's field).
    void SetWindow(GuiWindow id, Object* window);
    /// The window in a slot, or nullptr.
    Object* Window(GuiWindow id) const;
    /// Whether the slot's window is there and active.
    bool IsOpen(GuiWindow id) const;
    /// Opens / closes a slot's window, with a light haptic pulse when `pulse`. An empty slot
    /// logs one error line (opening) or does nothing (closing).
    void Show(GuiWindow id, bool pulse = true);
    void Hide(GuiWindow id, bool pulse = true);
    /// The toggle of a slot with everything its button does: the opening notice on the hub
    /// before it opens (upgrades, companions, missions), the pulse, the press counter when it
    /// ends open, and the achievements' refresh.
    void Toggle(GuiWindow id);
    /// The slot's field name ("storeWindow"), and the slot of a field name.
    static std::string_view WindowName(GuiWindow id);
    static std::optional<GuiWindow> WindowByName(std::string_view name);

    //---------------------------------------------------------------------------------------------
    // [SECTION] Windows
    //---------------------------------------------------------------------------------------------

    void ToggleStoreWindow() { Toggle(GuiWindow::Store); }
    void ToggleSettingsWindow() { Toggle(GuiWindow::Settings); }
    Object* SettingsWindow() const { return settingsWindow; }
    void ToggleHelpWindow() { Toggle(GuiWindow::Help); }
    void ToggleFreeGiftWindow() { Toggle(GuiWindow::FreeGift); }
    void ToggleMapsWindow() { Toggle(GuiWindow::Maps); }
    void ToggleUpgradesWindow() { Toggle(GuiWindow::Upgrades); }
    bool UpgradesWindowOn() const { return IsOpen(GuiWindow::Upgrades); }
    void ToggleCompanionsWindow() { Toggle(GuiWindow::Companions); }
    void ToggleMissionsWindow() { Toggle(GuiWindow::Missions); }
    void ToggleCollectionWindow() { Toggle(GuiWindow::Collection); }
    void ToggleAchievementsWindow() { Toggle(GuiWindow::Achievements); }
    void ToggleStatisticsWindow() { Toggle(GuiWindow::Statistics); }
    Object* AchievementsWindow() const { return achievementsWindow; }
    /// No pulse; toggles only when the window is open or the main play area is active.
    void ToggleArcadeWindow();
    void ToggleDailyLoginWindow() { Toggle(GuiWindow::DailyLogin); }
    /// Shows the daily login window, except in the player's very first session (hides it).
    void ShowDailyLoginWindow();
    void HideDailyLoginWindow() { Hide(GuiWindow::DailyLogin); }
    /// Show the bonus-level invitations and let their content rewrite itself.
    void ShowDailyBonusWindow(bool comingFromArcade);
    void ShowFlappyCoinWindow(bool comingFromArcade);
    void ShowPigWindow();
    void HideDailyBonusWindow() { Hide(GuiWindow::DailyBonus); }
    void HideFlappyCoinWindow() { Hide(GuiWindow::FlappyCoin); }
    void HidePigWindow() { Hide(GuiWindow::Pig); }
    /// No pulse; only once the onboarding's world step is done.
    void ShowNewWorldWindow();
    void HideNewWorldWindow() { Hide(GuiWindow::NewWorld, false); }
    /// The pulse only (the wheel opens itself).
    void ToggleSpinToWinWindow();

    //---------------------------------------------------------------------------------------------
    // [SECTION] Reward windows (no pulse; the window's RankRewardUI pays the claim)
    //---------------------------------------------------------------------------------------------

    /// The piggy bank's payout: claimed coins are credited as loot.
    void ShowPiggyRewardWindow(BigNumber reward);
    /// A bonus level's payout (flappy, rhythm): credited as loot, a bonus reward.
    void ShowBonusRewardWindow(BigNumber reward);
    /// Offline earnings and a mission's reward: claimed coins drop from the pipe. `itemised`
    /// lists what the offline earnings are made of, under the amount.
    void ShowOfflineRewardWindow(BigNumber reward, const std::string& itemised = {});
    void ShowMissionRewardWindow(BigNumber reward);
    /// A vault's payout: credited as loot, then `onClaimCallback`.
    void ShowVaultRewardWindow(BigNumber reward, std::function<void()> onClaimCallback);
    void HidePiggyRewardWindow() { Hide(GuiWindow::PiggyReward, false); }
    void HideBonusRewardWindow() { Hide(GuiWindow::BonusReward, false); }
    void HideOfflineRewardWindow() { Hide(GuiWindow::OfflineReward, false); }
    void HideMissionRewardWindow() { Hide(GuiWindow::MissionReward, false); }
    void HideVaultRewardWindow() { Hide(GuiWindow::VaultReward, false); }

    //---------------------------------------------------------------------------------------------
    // [SECTION] Main screen buttons (no pulse)
    //---------------------------------------------------------------------------------------------

    void ShowRepeatAdsButton();
    void HideRepeatAdsButton();
    /// Draws `boost` on slot `id`'s display and shows the slot's button.
    void ShowBoostRewardButton(int id, BoostReward* boost);
    void HideBoostRewardButton(int id);
    /// The offer's countdown / the running boost's timer of slot `boostId`, 0 … 1.
    static void UpdateBoostDisplayTimer(int boostId, float progress);
    static void UpdateBoostTimer(int boostId, float progress);
    /// The daily bonus button: playable, or played today ("come back" part on).
    void EnableBonusButton();
    void DisableBonusButton();
    void EnableFlappyCoinButton();
    void DisableFlappyCoinButton();
    void EnablePigButton();
    void DisablePigButton();
    /// The come-back part's tap: "Come again tomorrow!" floats up on the overlay.
    void BonusButtonComeTomorrow();

    //---------------------------------------------------------------------------------------------
    // [SECTION] Trackers and clicks
    //---------------------------------------------------------------------------------------------

    /// Interface clicks counted toward an interstitial. Setting a value above 5 asks for a plain
    /// interstitial and starts the count again at 0.
    int InterstitialUiClicks() const { return interstitialUiClicks; }
    void SetInterstitialUiClicks(int clicks);
    /// Sends the seven "tracker:…Button" design events with the counters, then zeroes them.
    static void SendTrackers();

private:
    /// The slot's field.
    Object*& Slot(GuiWindow id);
    Object* const& Slot(GuiWindow id) const;
    /// The reward window of a slot (its RankRewardUI), or nullptr after an error line.
    RankRewardUI* RewardWindow(GuiWindow id);
    /// Prepares the reward window of `id` and shows it.
    void ShowRewardWindow(GuiWindow id, BigNumber reward, bool spawnLoot, bool isBonusReward);
    /// One upgrade row per gold-bought upgrade, once the upgrade manager has its list.
    Routine BuildUpgradeRows();
    void OnRewardClaimed();
    /// Closes the bonus level invitations once a bonus area shows.
    void OnGameplaySceneChanged();
    IBoostDisplay* BoostDisplay(int id, const char* caller) const;
    Object* BoostButton(int id, const char* caller) const;

    int interstitialUiClicks = 0;
    bool rowsBuilt = false;
};
