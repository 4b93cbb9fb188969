// The reward window: the ad multiplier by session and from the timing bar, the stand-in for a
// zero reward, the delayed plain claim, and how each claim pays.
#include "windows_scene.h"

#include "platform/ui/slider.h"
#include "time/time_manager.h"
#include "ui/reward_window_data.h"
#include "ui/slider_multiplier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Counts claims over the windows scene. SetUp subscribes a counter to the claim event shared by
// the reward windows and then runs one frame; a test opens a window through gui, or takes it from
// RewardWindow, claims, and calls Settle before it compares coins or gold. The two
// RewardWindowData tests at the end work without the scene and load a small JSON file from the
// temp directory.
class RewardWindows : public WindowsScene {
protected:
    void SetUp() override {
        WindowsScene::SetUp();
        RankRewardUI::onRewardClaimed.Subscribe(this, [this] { ++claims; });
        Step();
    }
    /// Steps until the coins in flight are on the table or in the balance.
    void Settle() { StepSeconds(3.0); }

    int claims = 0;
};

TEST_F(RewardWindows, TheAdMultiplierFollowsTheSessionTable) {
    RankRewardUI* window = RewardWindow(GuiWindow::OfflineReward);
    // Each entry is the last session it covers and its multiplier. Session 2 is past the first
    // entry, so it takes the one that runs to 5; sessions 6 and 40 are past the whole table and
    // stay on the last entry, 2.
    window->multipliers = {{1, 3.0f}, {5, 2.0f}};
    const struct {
        int session;
        float multiplier;
    } cases[] = {{1, 3.0f}, {2, 2.0f}, {5, 2.0f}, {6, 2.0f}, {40, 2.0f}};
    for (const auto& c : cases) {
        Prefs::SetInt(TimeManager::SESSION_COUNT, c.session);
        EXPECT_EQ(window->VideoRewardMultiplier(), c.multiplier) << "session " << c.session;
    }
    // The stored session is still 40, which the table answers with 2, so getting 5 shows that the
    // override is asked first.
    window->videoRewardMultiplierOverride = 5.0f;
    EXPECT_EQ(window->VideoRewardMultiplier(), 5.0f);
    window->multipliers.clear();
    // A negative override counts as none. With the table empty as well, the multiplier falls back
    // to 1, which leaves the reward unchanged.
    window->videoRewardMultiplierOverride = -1.0f;
    EXPECT_EQ(window->VideoRewardMultiplier(), 1.0f);
}

TEST_F(RewardWindows, OpeningWritesTheRewardAndTheMultipliedAdLabel) {
    RankRewardUI* window = RewardWindow(GuiWindow::OfflineReward);
    window->multipliers = {{1, 3.0f}, {5, 2.0f}};
    gui->ShowOfflineRewardWindow(BigNumber(1500));
    EXPECT_TRUE(gui->IsOpen(GuiWindow::OfflineReward));
    // The reward line is formatted with "F1" and the ad label below with the default format, so
    // the two can't share one expected string. The label carries the product already worked out:
    // 1500 x 3 = 4500.
    EXPECT_EQ(window->rewardDisplay->text, "<sprite=0> " + BigNumber(1500).ToString("F1"));
    EXPECT_EQ(window->adClaimText->text, "Claim x3\n<sprite=0> " + BigNumber(4500).ToString());
}

TEST_F(RewardWindows, AZeroRewardIsReplacedByPushValuesAndLogged) {
    const BigNumber highest = scene.upgrades->GetHighestPushValue();
    const struct {
        GuiWindow slot;
        double pushes;
    } cases[] = {{GuiWindow::BonusReward, 10000.0}, {GuiWindow::MissionReward, 100.0}};
    for (const auto& c : cases) {
        LogCapture log;
        // The error is expected, so the log is muted around the call; LogCapture still records
        // what is logged while muted.
        Log::SetMuted(true);
        if (c.slot == GuiWindow::BonusReward) {
            gui->ShowBonusRewardWindow(BigNumber::Zero());
        } else {
            gui->ShowMissionRewardWindow(BigNumber::Zero());
        }
        Log::SetMuted(false);
        EXPECT_TRUE(log.HasError("InitWindow called with reward == 0!"));
        EXPECT_EQ(RewardWindow(c.slot)->reward, highest * c.pushes);
        EXPECT_TRUE(gui->IsOpen(c.slot));
    }
}

TEST_F(RewardWindows, AZeroRewardWithNoPushValueToStandInOpensNoWindow) {
    // Without the upgrade manager there is no highest push value to multiply, so the zero can't be
    // replaced. The error is the same as in the test above, but here the window has to stay
    // closed.
    Object::Destroy(scene.upgrades);
    Step();
    LogCapture log;
    Log::SetMuted(true);
    gui->ShowOfflineRewardWindow(BigNumber::Zero());
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("InitWindow called with reward == 0!"));
    EXPECT_FALSE(gui->IsOpen(GuiWindow::OfflineReward));
}

TEST_F(RewardWindows, ThePlainClaimButtonAppearsAfterItsDelayEachTime) {
    RankRewardUI* window = RewardWindow(GuiWindow::MissionReward);
    // The waits below are built around this delay: 1.9 s is just short of it, and 0.2 s more makes
    // 2.1 s, just past it. Another default should stop the test here and not in the loop.
    ASSERT_EQ(window->normalClaimShowDelay, 2.0f);
    // The second round shows that the delay starts afresh with each opening and isn't used up by
    // the first.
    for (int opening = 0; opening < 2; ++opening) {
        gui->ShowMissionRewardWindow(BigNumber(40));
        EXPECT_FALSE(window->normalClaimButton->ActiveSelf());
        StepSeconds(1.9);
        EXPECT_FALSE(window->normalClaimButton->ActiveSelf()) << "opening " << opening;
        StepSeconds(0.2);
        EXPECT_TRUE(window->normalClaimButton->ActiveSelf()) << "opening " << opening;
        // Claimed: the window closes, and the next opening hides the button again.
        EXPECT_TRUE(window->normalClaimButton->GetComponent<Button>()->Click());
        EXPECT_FALSE(gui->IsOpen(GuiWindow::MissionReward));
    }
}

TEST_F(RewardWindows, APlainClaimDropsTheRewardFromThePipeOnceAndClosesTheWindow) {
    RankRewardUI* window = RewardWindow(GuiWindow::OfflineReward);
    int callbacks = 0;
    gui->ShowOfflineRewardWindow(BigNumber(250));
    window->onClaimCallback = [&callbacks] { ++callbacks; };
    window->CollectReward();
    // A second claim finds the reward already zero: neither the event nor the callback fires
    // again, and the table holds the coins of 250, not of 500.
    window->CollectReward();
    EXPECT_FALSE(gui->IsOpen(GuiWindow::OfflineReward));
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(window->reward.IsZero());
    Settle();
    EXPECT_EQ(ValueOnTable(), ValueInCoins(BigNumber(250)));
}

TEST_F(RewardWindows, AVaultClaimWithAnAdPaysTheMultipliedLootThenTheCallback) {
    // With ads removed CollectWithAd pays within the call, which is why the callback and the claim
    // count are checked with no step in between.
    AdsRemoved();
    RankRewardUI* window = RewardWindow(GuiWindow::VaultReward);
    // A single entry gives 3 for any session, so the loot is 200 x 3 = 600 whatever session is
    // stored.
    window->multipliers = {{1000, 3.0f}};
    bool vaultEmptied = false;
    gui->ShowVaultRewardWindow(BigNumber(200), [&] { vaultEmptied = true; });
    ASSERT_TRUE(gui->IsOpen(GuiWindow::VaultReward));
    window->CollectWithAd();
    EXPECT_TRUE(vaultEmptied);
    EXPECT_EQ(claims, 1);
    Settle();
    // The ad claim ends up in the balance, while the plain claim above leaves its coins on the
    // table.
    EXPECT_EQ(Gold(), ValueInCoins(BigNumber(600)));
    EXPECT_FALSE(gui->IsOpen(GuiWindow::VaultReward));
}

TEST_F(RewardWindows, TheTimingBarSetsTheMultiplierOfTheZoneUnderTheMarker) {
    RankRewardUI* window = RewardWindow(GuiWindow::BonusReward);
    SliderMultiplier* bar = window->gameObject()->GetComponentInChildren<SliderMultiplier>(true);
    ASSERT_NE(bar, nullptr);
    // Pairs of multiplier and chance, out of order on purpose: the zones only match the
    // expectation below if they are read by rising chance, 0.1, 0.3, 0.5.
    bar->areas = {{5.0f, 0.5f}, {2.0f, 0.1f}, {3.0f, 0.3f}};
    gui->ShowBonusRewardWindow(BigNumber(100));
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        // The distance to the nearer end of the bar, from 0 to 0.5. A marker at 0.95 is 0.05 from
        // its end and gives 2, one at 0.75 is 0.25 away and gives 3, and one in the middle gives
        // 5.
        const float d = std::min(bar->slider->Value(), 1.0f - bar->slider->Value());
        const float expected = d <= 0.1f ? 2.0f : d <= 0.3f ? 3.0f : 5.0f;
        ASSERT_EQ(window->VideoRewardMultiplier(), expected)
            << "marker at " << bar->slider->Value();
    }
    EXPECT_TRUE(window->isTimingBar);
    // The zones are read sorted; a distance past every chance falls in the last.
    EXPECT_EQ(bar->ZoneAt(0.05f)->multiplier, 2.0f);
    EXPECT_EQ(bar->ZoneAt(0.9f)->multiplier, 5.0f);
}

TEST_F(RewardWindows, TheTimingBarStandsStillWhileAnAdIsWatched) {
    RankRewardUI* window = RewardWindow(GuiWindow::PiggyReward);
    SliderMultiplier* bar = window->gameObject()->GetComponentInChildren<SliderMultiplier>(true);
    gui->ShowPiggyRewardWindow(BigNumber(100));
    StepFrames(5);
    // The flag is shared by the whole program, so it has to be cleared again below, both to see
    // the marker move on and to leave later tests unaffected.
    AdsManager::WatchingAd = true;
    const float before = bar->slider->Value();
    StepFrames(10);
    EXPECT_EQ(bar->slider->Value(), before);
    AdsManager::WatchingAd = false;
    StepFrames(2);
    EXPECT_NE(bar->slider->Value(), before);
}

TEST(RewardWindowData, ABrokenFileKeepsTheBuiltInsAndNamesTheField) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "quibbet_reward_windows_test.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load reads it. It holds three faults: a negative multiplier, a string where a list
    // belongs, and an unknown window name.
    std::ofstream(file) << R"({"multipliers": [{"lastSessionToBeUsed": 2, "multiplier": -1}],
        "timingBar": {"areas": "wide", "windows": ["offlineRewardWindow", "nowhere"]}})";
    LogCapture log;
    Log::SetMuted(true);
    const RewardWindowData data = RewardWindowData::Load(file);
    Log::SetMuted(false);
    std::filesystem::remove(file);
    const RewardWindowData builtIn = RewardWindowData::BuiltIn();
    EXPECT_TRUE(log.HasError("multipliers[0].multiplier"));
    EXPECT_TRUE(log.HasError("timingBar.areas"));
    EXPECT_TRUE(log.HasError("\"nowhere\" is not a window"));
    EXPECT_EQ(data.multipliers.size(), builtIn.multipliers.size());
    EXPECT_EQ(data.timingBarAreas.size(), builtIn.timingBarAreas.size());
    // One bad name doesn't cost the list its good one: the offline window keeps its bar, and the
    // piggy window, which the file doesn't list, has none.
    EXPECT_TRUE(data.HasTimingBar(GuiWindow::OfflineReward));
    EXPECT_FALSE(data.HasTimingBar(GuiWindow::PiggyReward));
}

TEST(RewardWindowData, AZoneWithAChanceBeyondTheBarIsNamedAndLeftOut) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "quibbet_reward_zones_test.json";
    std::ofstream(file) << R"({"timingBar": {"areas": [{"multiplier": 2, "chance": 7},
        {"multiplier": 3, "chance": 0.3}]}})";
    LogCapture log;
    Log::SetMuted(true);
    const RewardWindowData data = RewardWindowData::Load(file);
    Log::SetMuted(false);
    std::filesystem::remove(file);
    // One bad zone is dropped by itself and the rest of the list is kept, unlike the wrong type
    // above, which brings back the built-in areas.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("timingBar.areas[0].chance: must be from 0 to 0.5"));
    ASSERT_EQ(data.timingBarAreas.size(), 1u);
    EXPECT_EQ(data.timingBarAreas[0].multiplier, 3.0f);
}

}  // namespace
