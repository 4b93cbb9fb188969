/*
 * Checks a clock that follows the device forward but stands still when the device is set back,
 * first alone and then through whole runs of the game. The latest time given out is kept in the
 * preferences, which is how a later run knows that the device has gone back. The first fixture
 * uses an in-memory store and a fixed device time; the second boots and quits the real game,
 * moving the device clock between runs, and looks at the daily gift, the double-value timer and
 * the offline reward.
 */
#include "core/fair_clock.h"

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "rewards/daily_gift_ui.h"
#include "rewards/double_value_manager.h"
#include "scenes/game_fixture.h"
#include "time/offline_manager.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

constexpr DateTime kNoon{2027, 3, 10, 12, 0, 0};

class FairClockTest : public ::testing::Test {
protected:
    // An empty store means no earlier time is remembered, so the first read gives the device's
    // noon.
    FairClockTest() {
        Prefs::OpenInMemory();
        Clock::SetOverride(kNoon);
    }
    ~FairClockTest() override { Clock::SetOverride(std::nullopt); }
};

TEST_F(FairClockTest, FollowsTheDeviceForwardButNeverBack) {
    EXPECT_EQ(FairClock::UtcNow(), kNoon);
    Clock::Advance(hours(2));
    EXPECT_EQ(FairClock::UtcNow(), kNoon + hours(2)) << "forward is time passing";

    // The count of back steps may already be above zero from earlier use, so the test compares it
    // with its value here.
    const int before = FairClock::BackStepsSeen();
    LogCapture log;
    // The device now shows 14:00 on the 9th while the game stays at 14:00 on the 10th, a lead of
    // exactly one day.
    Clock::Advance(-days(1));
    EXPECT_EQ(FairClock::UtcNow(), kNoon + hours(2)) << "a clock set back holds the game's";
    EXPECT_EQ(FairClock::UtcNow(), kNoon + hours(2));
    EXPECT_EQ(FairClock::AheadOfDeviceMs(), std::chrono::milliseconds(days(1)).count());
    EXPECT_EQ(log.Count(LogLevel::Error, "went back"), 1) << "one line, not one per read";
    EXPECT_EQ(FairClock::BackStepsSeen(), before + 1);

    // Set right again: the jump forward takes up the lead first, then time passes again.
    Clock::Advance(days(1));
    EXPECT_EQ(FairClock::UtcNow(), kNoon + hours(2));
    EXPECT_EQ(FairClock::AheadOfDeviceMs(), 0);
    Clock::Advance(minutes(5));
    EXPECT_EQ(FairClock::UtcNow(), kNoon + hours(2) + minutes(5));
}

TEST_F(FairClockTest, ARunStartsFromTheLatestTimeTheStoreKept) {
    // Called for its side effect: reading the time also stores it under FAIR_CLOCK_LATEST.
    FairClock::UtcNow();
    const std::string kept = Prefs::GetString(FairClock::FAIR_CLOCK_LATEST);
    ASSERT_FALSE(kept.empty());

    struct Case {
        const char* name;
        std::string stored;
        std::chrono::milliseconds deviceMove;
        DateTime expected;
    };
    const Case cases[] = {
        {"set back a day between runs", kept, -days(1), kNoon},
        {"forward a day", kept, days(1), kNoon + days(1)},
        {"not a time: the device's clock, one line", "soon", -days(1), kNoon - days(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from noon with an empty store, then plants the kept time and
        // moves the device. The first read must come after all of this, since it combines the two.
        Clock::SetOverride(kNoon);
        Prefs::OpenInMemory();  // the next run's store
        Prefs::SetString(FairClock::FAIR_CLOCK_LATEST, c.stored);
        Clock::Advance(std::chrono::duration_cast<std::chrono::seconds>(c.deviceMove));
        // The text that is not a time logs an error, which would clutter the test output.
        Log::SetMuted(true);
        EXPECT_EQ(FairClock::UtcNow(), c.expected);
        Log::SetMuted(false);
    }
}

// The real game on one data folder, its device clock moved between runs: a daily reward once
// per day, no countdown below zero, the offline pay within its cap.
class ClockBetweenRunsTest : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        Clock::SetOverride(std::nullopt);
    }

    /// A run at the current device time: claims the login day when it can, stacks ten minutes of
    /// double value when none runs, and quits. Returns whether a login day could be claimed.
    bool Play() {
        Boot();
        DailyGiftUI* calendar = DailyGiftUI::Instance();
        EXPECT_NE(calendar, nullptr);
        const bool claimable = calendar != nullptr && calendar->CanClaim();
        if (claimable) calendar->ClaimDay();
        DoubleValueManager* doubleValue = DoubleValueManager::Instance();
        EXPECT_GE(doubleValue->SecondsLeft(), 0.0);
        EXPECT_LE(doubleValue->SecondsLeft(), doubleValue->maxMinutes * 60.0);
        if (doubleValue->timer != nullptr) {
            EXPECT_EQ(doubleValue->timer->text.find('-'), std::string::npos)
                << doubleValue->timer->text;
        }
        if (!doubleValue->TimerRunning()) doubleValue->AddInterval();
        // Cleared for each run, so that an empty value means this run opened no offline reward
        // window and not that an earlier offer was left over.
        offered = std::nullopt;
        GUIManager* gui = GUIManager::Active();
        if (gui->IsOpen(GuiWindow::OfflineReward))
            offered = gui->Window(GuiWindow::OfflineReward)->GetComponent<RankRewardUI>()->reward;
        // What 45 minutes away pay at most in this run.
        const OfflineManager* offline = OfflineManager::Instance();
        // With no income per second the estimate falls back to a share of the button's value, so
        // the cap is not zero for a player who has just started.
        BigNumber rate = TimeManager::Instance()->GetCPS(-1);
        if (rate.IsZero())
            rate = UpgradeManager::Active()->GetCurrentButtonValueReward() *
                   static_cast<double>(OfflineManager::kButtonValueRatePerSecond);
        // The longest paid absence in seconds, times the rate, times the reward multiplier. Time
        // away beyond maxOfflineTime adds nothing to it.
        cap = rate * std::chrono::duration<double>(offline->maxOfflineTime).count() *
              static_cast<double>(offline->upgradeRewardMultiplier);
        StepSeconds(2.0);
        Shutdown();
        return claimable;
    }

    std::optional<BigNumber> offered;
    BigNumber cap;
};

TEST_F(ClockBetweenRunsTest, SetBackOrForwardNoDayIsPaidTwiceAndTheOfflinePayKeepsItsCap) {
    Clock::SetOverride(kNoon);
    ASSERT_TRUE(Play()) << "the first day";
    Clock::Advance(minutes(1));
    EXPECT_FALSE(Play()) << "the same day again";

    // The device goes back to the 9th, but the store still holds the 10th, so the game sees
    // neither a new day nor time away.
    Clock::Advance(-days(1));
    EXPECT_FALSE(Play()) << "set back a day: the day of the last claim still";
    EXPECT_FALSE(offered) << "set back, yet paid for time away";

    // Two days forward from the 9th is the 11th, one day past the latest time kept.
    Clock::Advance(days(2));
    EXPECT_TRUE(Play()) << "forward a day past the last run";
    ASSERT_TRUE(offered);
    // The small factor leaves room for floating-point rounding in the two calculations.
    EXPECT_LE(*offered, cap * 1.000001);
    // Two claims so far, on the 10th and the 11th; the two refused runs did not move the counter.
    EXPECT_EQ(Prefs::GetInt(DailyGiftUI::DAILY_ID_TO_BE_CLAIMED), 2);

    Clock::Advance(days(365));
    EXPECT_TRUE(Play()) << "a year later";
    ASSERT_TRUE(offered);
    EXPECT_LE(*offered, cap * 1.000001);
    EXPECT_EQ(Prefs::GetInt(DailyGiftUI::DAILY_ID_TO_BE_CLAIMED), 3)
        << "a year away is one more day of the calendar, not a skip ahead";
}

}  // namespace
