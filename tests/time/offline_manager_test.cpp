/*
 * Checks what a player is offered for time spent away, from the stored moment of leaving to the
 * text in the reward window. The fixture builds one small scene under a fixed clock and starts it
 * with a single frame. A test then calls LeaveFor, which has the moment of leaving stored and
 * moves the clock, and asks the manager for the reward, reading the answer from the window.
 * Haptics and clock are shared by the whole process, so TearDown puts both back.
 */
#include "time/offline_manager.h"

#include "core/game_events_manager.h"
#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "rewards/double_value_manager.h"
#include "support/services/scripted_haptic_service.h"
#include "support/world_fixture.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr DateTime kLeftAt{2024, 6, 14, 21, 30, 0};

// A scene with no passive income: the time away pays 0.3 button values (100 here) a second,
// offered in the window manager's offline reward window.
class OfflineTest : public WorldFixture {
protected:
    OfflineTest() {
        Services::SetHaptics(std::make_unique<ScriptedHapticService>());
        Clock::SetOverride(kLeftAt);
        Object* managers = Object::Create("Managers");
        managers->AddComponent<GameEventsManager>();
        UpgradeManager* upgrades = managers->AddComponent<UpgradeManager>();
        Upgrade& button = upgrades->buttonValue_upgrade;
        button.gradualUnlock.reward_startValue = 100;
        button.gradualUnlock.unlockSteps = {UnlockStep(0, 1.0, 1.0)};
        button.level() = 0;
        window = Object::Create("Offline Reward Window");
        rewardWindow = window->AddComponent<RankRewardUI>();
        rewardWindow->multipliers = {{99, 2.0f}};
        gui = managers->AddComponent<GUIManager>();
        gui->offlineRewardWindow = window;
        offline = managers->AddComponent<OfflineManager>();
        Log::SetMuted(true);
        Step();
        Log::SetMuted(false);
    }
    void TearDown() override {
        // The world goes first, so that hooks run on destruction still find the scripted haptics
        // and the fixed clock.
        WorldFixture::TearDown();
        Services::Reset();
        Clock::SetOverride(std::nullopt);
    }

    /// The app goes to the background and comes back `away` later, at a new scene start.
    void LeaveFor(std::chrono::seconds away) {
        // The pause is what stores the moment, so it must come before the clock moves; the other
        // way round the time away would be zero.
        world.SetPaused(true);
        world.SetPaused(false);
        Clock::Advance(away);
    }
    /// The offered reward, or nothing when the window stayed closed.
    std::optional<double> Offered() {
        offline->GetOfflineReward();
        // An open window is the sign of an offer, and it stays open until hidden, so a test that
        // asks again after an offer has to close it first.
        if (!gui->IsOpen(GuiWindow::OfflineReward)) return std::nullopt;
        return rewardWindow->reward.ToDouble();
    }

    Object* window = nullptr;
    RankRewardUI* rewardWindow = nullptr;
    GUIManager* gui = nullptr;
    OfflineManager* offline = nullptr;
};

// The float factor is widened, not written as 0.3, because 0.3f is about 0.3000000119: over 5400 s
// the difference comes to about 0.0064, far more than the 1e-6 allowed below.
constexpr double kPerSecond = 100.0 * static_cast<double>(0.3f);

TEST_F(OfflineTest, TheTimeAwayIsPaidFromFifteenMinutesUpToFortyFive) {
    struct Case {
        std::chrono::seconds away;
        float multiplier;
        std::optional<double> paidSeconds;
    };
    // Below 15 minutes nothing is offered; from there the whole time away pays, up to 45 minutes
    // (2700 s). The multiplier applies after the limit: three hours at 2 pay 2700 x 2 = 5400 s,
    // about 162000 coins. At 0 the window stays closed.
    const Case cases[] = {
        {minutes(14), 1.0f, std::nullopt},
        {minutes(14) + seconds(59), 1.0f, std::nullopt},
        {minutes(15), 1.0f, 900.0},
        {minutes(30), 1.0f, 1800.0},
        {hours(3), 1.0f, 2700.0},
        {hours(3), 2.0f, 5400.0},
        {hours(3), 0.0f, std::nullopt},
        {-hours(2), 1.0f, std::nullopt},  // the clock was set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away.count());
        offline->upgradeRewardMultiplier = c.multiplier;
        gui->HideOfflineRewardWindow();
        LeaveFor(c.away);
        const std::optional<double> offered = Offered();
        ASSERT_EQ(offered.has_value(), c.paidSeconds.has_value());
        if (offered) {
            EXPECT_NEAR(*offered, *c.paidSeconds * kPerSecond, 1e-6);
        }
    }
}

TEST_F(OfflineTest, TheMomentOfLeavingIsStoredAsTicksOfLocalTime) {
    LeaveFor(seconds(0));
    EXPECT_EQ(Prefs::GetString(OfflineManager::LAST_SHUT_DOWN_TIME),
              std::to_string(OfflineManager::TicksOf(Clock::LocalNow())));
    // One day after the start of year 1: 86400 s of 10 million ticks each.
    EXPECT_EQ(OfflineManager::TicksOf(DateTime{1, 1, 2}), 864'000'000'000);
    world.Quit();
    EXPECT_TRUE(Prefs::HasKey(OfflineManager::LAST_SHUT_DOWN_TIME));
}

TEST_F(OfflineTest, NothingIsPaidWithoutAReadableMomentOrAfterAWorldChange) {
    EXPECT_FALSE(Offered()) << "never left";
    Clock::Advance(hours(1));
    // Not a number, and moments no clock gives: before the year 1, at the ends of the range.
    for (const char* stored : {"638540000000000000x", "-1", "-9223372036854775807",
                               "-9223372036854775808", "9223372036854775807"}) {
        Prefs::SetString(OfflineManager::LAST_SHUT_DOWN_TIME, stored);
        EXPECT_FALSE(Offered()) << stored;
    }

    // A world change deletes the moment before the scene reloads.
    LeaveFor(hours(3));
    // Three hours away would pay the full 45 minutes, so the missing offer below comes from the
    // deleted key.
    offline->DeleteKey();
    EXPECT_FALSE(Prefs::HasKey(OfflineManager::LAST_SHUT_DOWN_TIME));
    EXPECT_FALSE(Offered());
}

TEST_F(OfflineTest, TheWindowItemisesTheTimeAwayAndWhatPaysIt) {
    rewardWindow->detailsText = Object::Create("Itemised")->AddComponent<Text>();
    DoubleValueManager* doubleValue = Object::Create("2x")->AddComponent<DoubleValueManager>();
    const auto shown = [this] {
        offline->GetOfflineReward();
        return rewardWindow->detailsText->text;
    };

    LeaveFor(minutes(20));
    std::string text = shown();
    EXPECT_NE(text.find("Away for 20 min"), std::string::npos) << text;
    EXPECT_EQ(text.find("past the limit"), std::string::npos) << text;
    EXPECT_EQ(text.find("2x value"), std::string::npos) << text;

    // 180 minutes less the paid 45 leave 135, shown as 2 h 15 min. No frame runs after
    // AddInterval, so its whole 10:00 is still left.
    LeaveFor(hours(3));
    doubleValue->AddInterval();
    text = shown();
    EXPECT_NE(text.find("Away for 3 h 0 min\n45 min paid, 2 h 15 min past the limit"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Button value: +" + BigNumber(2700 * kPerSecond).ToString()),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2x value still running: 10:00 left"), std::string::npos) << text;
}

TEST_F(OfflineTest, AnInstanceIsMadeForASceneThatHasNone) {
    // The offline manager sits on the shared Managers object, so the hub, the upgrades and the
    // window manager go with it.
    Object::Destroy(offline->gameObject());
    Step();
    OfflineManager* made = OfflineManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, offline);
    EXPECT_EQ(OfflineManager::Instance(), made);
}

}  // namespace
