/*
 * Checks the static Clock in its two modes: following the system clock, and frozen at an override
 * that moves only through Advance. Real time cannot be predicted, so those tests take a reading
 * before and after and expect the clock between them.
 */
#include "platform/engine/clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class ClockTest : public testing::Test {
protected:
    // The override is static and would leak into later tests; TearDown also runs after a failed
    // assertion.
    void TearDown() override { Clock::SetOverride(std::nullopt); }
};

// Rounded down to the milliseconds that DateTime holds, so that readings compare at the same
// precision.
DateTime SystemNow() {
    return DateTime::FromTimePoint(
        std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
}

TEST_F(ClockTest, FollowsTheSystemClockWithoutOverride) {
    const DateTime before = SystemNow();
    const DateTime now = Clock::UtcNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, SystemNow());
}

TEST_F(ClockTest, OverrideFreezesAndAdvanceMovesIt) {
    const DateTime fixed{2022, 1, 31, 23, 59, 30, 0};
    Clock::SetOverride(fixed);
    EXPECT_EQ(Clock::UtcNow(), fixed);
    Clock::Advance(45s);
    // 23:59:30 plus 45 s passes midnight and the end of January.
    EXPECT_EQ(Clock::UtcNow(), (DateTime{2022, 2, 1, 0, 0, 15, 0}));
    Clock::Advance(-std::chrono::hours(24));
    EXPECT_EQ(Clock::UtcNow(), (DateTime{2022, 1, 31, 0, 0, 15, 0}));

    Clock::SetOverride(std::nullopt);
    // Real time is back, and it is later than the fixed date.
    EXPECT_LT(fixed, Clock::UtcNow());
}

TEST_F(ClockTest, AdvanceWithoutOverrideStartsFromNow) {
    const DateTime before = SystemNow();
    Clock::Advance(std::chrono::hours(48));
    const DateTime moved = Clock::UtcNow();
    EXPECT_LE(before + std::chrono::hours(48), moved);
    EXPECT_LE(moved, SystemNow() + std::chrono::hours(48));
    EXPECT_EQ(Clock::UtcNow(), moved);  // frozen from here on
}

TEST_F(ClockTest, LocalTimeFollowsTheOverride) {
    const DateTime fixed{2022, 6, 1, 12, 0, 0, 250};
    Clock::SetOverride(fixed);
    const DateTime local = Clock::LocalNow();
    EXPECT_TRUE(local.IsValid());
    EXPECT_EQ(local.millisecond, 250);
    const auto offset = local - fixed;  // the device's UTC offset: within a day, whole minutes
    // Offsets from UTC reach 14 hours, so 15 is a bound for any time zone.
    EXPECT_LT(std::chrono::abs(offset), std::chrono::hours(15));
    EXPECT_EQ(offset % std::chrono::minutes(1), std::chrono::milliseconds(0));
}

}  // namespace
