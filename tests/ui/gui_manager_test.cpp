// The window manager: the start pass, toggles with their hub notices, pulses and press counters,
// the trackers on pause, the plug-in registry, the arcade rule, the first login, the
// interstitial after six counted clicks, the help window's ladder and the main screen buttons.
#include "windows_scene.h"

#include "core/level_manager.h"
#include "core/player_wallet.h"
#include "core/spawn_manager.h"
#include "platform/pool/pool.h"
#include "platform/services/haptic_service.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "support/services/scripted_ad_service.h"
#include "time/time_manager.h"
#include "ui/help_ui.h"
#include "ui/notification_dot.h"

#include <gtest/gtest.h>

namespace {

// Windows are plugged in before the first Step in these tests, because that Step runs the
// manager's start pass, which closes whatever it finds open.
class WindowManager : public WindowsScene {
protected:
    /// A plain window plugged into `slot`, left open as a scene might leave it.
    Object* Plug(GuiWindow slot) {
        Object* window = Object::Create(std::string(GUIManager::WindowName(slot)));
        gui->SetWindow(slot, window);
        return window;
    }
    // A running total for the whole test, so callers note it first and compare the difference, as
    // in pulses + 2.
    int Pulses() const { return haptics->Count(HapticType::LightImpact); }
};

TEST_F(WindowManager, TheStartPassClosesEveryWindowLeftOpen) {
    const GuiWindow plugged[] = {GuiWindow::Store,    GuiWindow::Maps,     GuiWindow::Arcade,
                                 GuiWindow::Missions, GuiWindow::FreeGift, GuiWindow::Pig};
    // Only six slots are filled, but the check below walks all kWindowCount of them: an empty slot
    // has to report itself as shut too.
    for (GuiWindow slot : plugged)
        Plug(slot);
    int openings = 0;
    // Subscribed before Step, so that a notice raised by the start pass itself would be counted.
    scene.events->OnMissionsWindowOpened.Subscribe(this, [&openings] { ++openings; });
    Step();
    for (int i = 0; i < GUIManager::kWindowCount; ++i) {
        const auto slot = static_cast<GuiWindow>(i);
        EXPECT_FALSE(gui->IsOpen(slot)) << GUIManager::WindowName(slot);
    }
    // Closing is not opening: no notice, no count.
    EXPECT_EQ(openings, 0);
    EXPECT_EQ(GUIManager::storeButtonPresses, 0);
    EXPECT_EQ(GUIManager::worldButtonPresses, 0);
    // The callback holds a reference to the local openings, so it has to go before this scope
    // ends.
    scene.events->OnMissionsWindowOpened.UnsubscribeAll(this);
}

TEST_F(WindowManager, TogglesRaiseTheOpeningNoticeOnceAndCountOpenings) {
    Step();
    int upgradesOpened = 0;
    scene.events->OnUpgradesWindowOpened.Subscribe(this, [&] {
        // Raised before the window opens.
        EXPECT_FALSE(gui->UpgradesWindowOn());
        ++upgradesOpened;
    });
    // Opening and closing give one pulse each, hence the two expected below, while the notice and
    // the press count move on the opening alone.
    const int pulses = Pulses();
    gui->ToggleUpgradesWindow();
    EXPECT_TRUE(gui->UpgradesWindowOn());
    EXPECT_EQ(upgradesOpened, 1);
    EXPECT_EQ(GUIManager::upgradesButtonPresses, 1);
    gui->ToggleUpgradesWindow();
    EXPECT_FALSE(gui->UpgradesWindowOn());
    EXPECT_EQ(upgradesOpened, 1);
    EXPECT_EQ(GUIManager::upgradesButtonPresses, 1);
    EXPECT_EQ(Pulses(), pulses + 2);
    scene.events->OnUpgradesWindowOpened.UnsubscribeAll(this);
}

TEST_F(WindowManager, PluggedWindowsToggleByTheirSlotAndCountTheirButton) {
    Object* store = Plug(GuiWindow::Store);
    Object* maps = Plug(GuiWindow::Maps);
    Object* companions = Plug(GuiWindow::Companions);
    Step();
    EXPECT_EQ(gui->storeWindow, store);
    EXPECT_EQ(gui->Window(GuiWindow::Maps), maps);
    int companionsOpened = 0;
    scene.events->OnCompanionsWindowOpened.Subscribe(this, [&] { ++companionsOpened; });
    // Three toggles open, close and reopen the store, which makes two counted openings and leaves
    // it open. The windows toggled next do not shut it, as the ActiveSelf checks show.
    gui->ToggleStoreWindow();
    gui->ToggleStoreWindow();
    gui->ToggleStoreWindow();
    gui->ToggleMapsWindow();
    gui->ToggleCompanionsWindow();
    gui->ToggleHelpWindow();
    EXPECT_TRUE(store->ActiveSelf());
    EXPECT_TRUE(companions->ActiveSelf());
    EXPECT_EQ(companionsOpened, 1);
    EXPECT_EQ(GUIManager::storeButtonPresses, 2);
    EXPECT_EQ(GUIManager::worldButtonPresses, 1);
    EXPECT_EQ(GUIManager::companionsButtonPresses, 1);
    EXPECT_EQ(GUIManager::helpButtonPresses, 1);
    EXPECT_EQ(GUIManager::WindowByName("mapsWindow"), GuiWindow::Maps);
    // The lookup needs the exact slot name: one missing letter gives an empty optional, not the
    // nearest match.
    EXPECT_FALSE(GUIManager::WindowByName("mapWindow").has_value());
    scene.events->OnCompanionsWindowOpened.UnsubscribeAll(this);
}

TEST_F(WindowManager, PauseSendsTheSevenTrackersAndStartsThemOver) {
    Plug(GuiWindow::Collection);
    Step();
    // Open, close, open: three toggles but two openings, which is the value the help tracker has
    // to send.
    gui->ToggleHelpWindow();
    gui->ToggleHelpWindow();
    gui->ToggleHelpWindow();
    gui->ToggleCollectionWindow();
    // Set by hand, since no toggle in this test raises the spin count.
    GUIManager::spinButtonPresses = 4;
    world.SetPaused(true);
    const struct {
        const char* name;
        double value;
    } expected[] = {{"tracker:worldButton", 0},     {"tracker:collectionButton", 1},
                    {"tracker:storeButton", 0},     {"tracker:helpButton", 2},
                    {"tracker:spinButton", 4},      {"tracker:upgradesButton", 0},
                    {"tracker:companionsButton", 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(analytics->LastDesignValue(e.name), e.value) << e.name;
    }
    // The counts return to zero once sent, so the next pause reports only the openings made since
    // this one.
    EXPECT_EQ(GUIManager::helpButtonPresses, 0);
    EXPECT_EQ(GUIManager::spinButtonPresses, 0);
}

TEST_F(WindowManager, AnEmptySlotCannotOpenAndSaysSo) {
    Step();
    LogCapture log;
    // Muting does not stop the capture: the error raised by the toggle is still found in it below.
    Log::SetMuted(true);
    gui->ToggleStoreWindow();
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("no storeWindow"));
    EXPECT_FALSE(gui->IsOpen(GuiWindow::Store));
    // The count follows real openings, so a toggle that fails on an empty slot must leave it
    // alone.
    EXPECT_EQ(GUIManager::storeButtonPresses, 0);
}

TEST_F(WindowManager, TheArcadeOpensOnlyFromTheMainTableButAlwaysCloses) {
    Plug(GuiWindow::Arcade);
    Step();
    const int pulses = Pulses();
    // An inactive coreArea means the main table is not showing. Opening is refused then, but
    // closing has to work, or an arcade window open when the table goes away could not be shut by
    // its toggle.
    scene.coreArea->SetActive(false);
    gui->ToggleArcadeWindow();
    EXPECT_FALSE(gui->IsOpen(GuiWindow::Arcade));
    scene.coreArea->SetActive(true);
    gui->ToggleArcadeWindow();
    EXPECT_TRUE(gui->IsOpen(GuiWindow::Arcade));
    scene.coreArea->SetActive(false);
    gui->ToggleArcadeWindow();
    EXPECT_FALSE(gui->IsOpen(GuiWindow::Arcade));
    // Unlike the upgrades toggle, none of the three arcade toggles gives a light pulse, whether it
    // is refused, opens or closes.
    EXPECT_EQ(Pulses(), pulses);
}

TEST_F(WindowManager, TheDailyLoginWindowStaysShutInTheFirstSession) {
    Object* login = Plug(GuiWindow::DailyLogin);
    Step();
    // The stored count is read at the time of the call: 1 keeps the window shut, and raising it to
    // 2 lets the very next call open it with no Step between.
    Prefs::SetInt(TimeManager::SESSION_COUNT, 1);
    gui->ShowDailyLoginWindow();
    EXPECT_FALSE(login->ActiveSelf());
    Prefs::SetInt(TimeManager::SESSION_COUNT, 2);
    gui->ShowDailyLoginWindow();
    EXPECT_TRUE(login->ActiveSelf());
}

TEST_F(WindowManager, TheNewWorldWindowWaitsForTheWorldLesson) {
    Object* invitation = Plug(GuiWindow::NewWorld);
    Step();
    gui->ShowNewWorldWindow();
    EXPECT_FALSE(invitation->ActiveSelf());
    // The same call that was refused a moment ago goes through once this preference is set. It
    // opens without a pulse, so the baseline is taken just before.
    Prefs::SetInt("WORLD_OB", 1);
    const int pulses = Pulses();
    gui->ShowNewWorldWindow();
    EXPECT_TRUE(invitation->ActiveSelf());
    EXPECT_EQ(Pulses(), pulses);
}

TEST_F(WindowManager, TheSixthCountedClickShowsAnInterstitialAndStartsOver) {
    auto service = std::make_unique<ScriptedAdService>();
    Services::SetAds(std::move(service));
    AdsManager* ads = Object::Create("Ads")->AddComponent<AdsManager>();
    Step();
    // Four ticks of 0.1 s give the ad service time to finish its start. Without AdsInit the
    // interstitial count below would prove nothing, so the test stops there.
    for (int tick = 0; tick < 4; ++tick)
        Services::Tick(0.1);
    ASSERT_TRUE(ads->AdsInit);
    for (int click = 1; click <= 5; ++click) {
        // The setter does the work: values 1 to 5 are simply stored, while writing 6 shows the
        // interstitial and puts the count back to 0.
        gui->SetInterstitialUiClicks(gui->InterstitialUiClicks() + 1);
        EXPECT_EQ(gui->InterstitialUiClicks(), click);
    }
    EXPECT_EQ(ads->InterWatched, 0);
    gui->SetInterstitialUiClicks(gui->InterstitialUiClicks() + 1);
    EXPECT_EQ(gui->InterstitialUiClicks(), 0);
    EXPECT_EQ(ads->InterWatched, 1);
}

TEST_F(WindowManager, TheHelpWindowListsTheLadderOnce) {
    Step();
    const size_t coins = scene.wallet->AllCoinsSorted().size();
    ASSERT_GT(coins, 2u);
    // The start pass has left the help window shut, so the search has to include inactive objects.
    HelpUI* help = gui->helpWindow->GetComponentInChildren<HelpUI>(true);
    for (int opening = 0; opening < 2; ++opening) {
        gui->ToggleHelpWindow();
        Step();
        // There is one row fewer than there are coins, so five coins would give four rows. The
        // second time round the number must be the same: reopening may not add the rows again.
        ASSERT_EQ(help->targetContent->ChildCount(), static_cast<int>(coins - 1));
        gui->ToggleHelpWindow();
    }
    const Text* first =
        help->targetContent->Child(0)->gameObject()->GetComponentInChildren<Text>(true);
    EXPECT_EQ(first->text, "10 x <sprite=0> =");
}

TEST_F(WindowManager, EveryClaimedRewardPlaysTheEffectAtThePipeForSixSeconds) {
    int built = 0;
    // The factory counts its calls, so the last check can tell that one claim built one object.
    Pool::RegisterTemplate("Claim Burst", [&built] {
        ++built;
        return Object::Create("Claim Burst");
    });
    gui->rewardClaimedEffect = ObjectTemplate{"Claim Burst"};
    Step();
    RankRewardUI::onRewardClaimed.Raise();
    EXPECT_EQ(Pool::SpawnedCount("Claim Burst"), 1);
    // 5.9 s and then 0.2 s more bracket the six-second mark: the effect is still out at 5.9 and
    // back in the pool by 6.1.
    StepSeconds(5.9);
    EXPECT_EQ(Pool::SpawnedCount("Claim Burst"), 1);
    StepSeconds(0.2);
    EXPECT_EQ(Pool::SpawnedCount("Claim Burst"), 0);
    EXPECT_EQ(built, 1);
}

TEST_F(WindowManager, BonusButtonsSwitchTheirParts) {
    Object* locked = Object::Create("Locked");
    Object* unlocked = Object::Create("Unlocked");
    Object* comeBack = Object::Create("Come Back");
    gui->dailyBonusButtonLocked = locked;
    gui->dailyBonusButtonUnlocked = unlocked;
    gui->dailyBonusButton_ComeBack = comeBack;
    // The pig button borrows the same locked and unlocked objects as the daily bonus, so each call
    // below acts on the state the one before it left. Only the daily bonus has a come-back part.
    gui->pigButtonLocked = locked;
    gui->pigButtonUnlocked = unlocked;
    Step();
    const auto shown = [&] {
        return std::vector<bool>{locked->ActiveSelf(), unlocked->ActiveSelf(),
                                 comeBack->ActiveSelf()};
    };
    // Disabling the daily bonus does not bring up its locked part: the unlocked one stays and the
    // come-back part joins it. Disabling the pig button does swap unlocked for locked.
    gui->DisableBonusButton();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
    gui->EnableBonusButton();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    gui->DisablePigButton();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    gui->EnablePigButton();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    // A boost slot that does not exist is only logged.
    LogCapture log;
    Log::SetMuted(true);
    // Slot 3 lies past the end and slot -1 before the start; each call logs one error, which makes
    // the two counted below.
    gui->HideBoostRewardButton(3);
    GUIManager::UpdateBoostTimer(-1, 0.5f);
    Log::SetMuted(false);
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(WindowManager, TheMenuButtonsOpenTheirWindowsAndTheDotFollowsItsToggle) {
    Step();
    Button* upgrades = Object::Find("Upgrades Button")->GetComponent<Button>();
    ASSERT_TRUE(upgrades->Click());
    EXPECT_TRUE(gui->UpgradesWindowOn());
    // The dot can be reached through Active() even while its object is hidden, which is what lets
    // the static toggle show it again.
    NotificationDot* dot = NotificationDot::Active();
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->gameObject()->ActiveSelf());
    NotificationDot::ToggleNotification(true);
    EXPECT_TRUE(dot->gameObject()->ActiveSelf());
}

}  // namespace
