/*
 * Checks DateTime's conversions, arithmetic, ordering and validity against known calendar dates.
 * Conversions are tried in both directions, through Unix seconds and through time points, so an
 * error in either direction shows. Arithmetic goes through durations and has to carry across days,
 * months and years.
 */
#include "platform/engine/date_time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(DateTime, CalendarConversions) {
    // Days of the week count from Sunday as 0, so Thursday 1 January 1970 is 4.
    struct Case {
        DateTime date;
        int64_t unixSeconds;
        int dayOfWeek;
        const char* text;
    };
    // The rows cover the epoch, the second before it (-1), a leap day in a century year, and year
    // 1, the lowest year the validity test allows.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, 0, 4, "1970-01-01 00:00:00"},
        {{1969, 12, 31, 23, 59, 59, 0}, -1, 3, "1969-12-31 23:59:59"},
        {{2000, 2, 29, 12, 0, 0, 0}, 951825600, 2, "2000-02-29 12:00:00"},
        {{2021, 3, 4, 5, 6, 7, 0}, 1614834367, 4, "2021-03-04 05:06:07"},
        {{2024, 12, 31, 23, 59, 59, 0}, 1735689599, 2, "2024-12-31 23:59:59"},
        {{1, 1, 1, 0, 0, 0, 0}, -62135596800, 1, "0001-01-01 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.date.ToUnixSeconds(), c.unixSeconds);
        EXPECT_EQ(DateTime::FromUnixSeconds(c.unixSeconds), c.date);
        EXPECT_EQ(DateTime::FromTimePoint(c.date.ToTimePoint()), c.date);
        EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(c.date.ToString(), c.text);
    }
    // Milliseconds survive the time point but not whole seconds.
    const DateTime withMillis{2021, 3, 4, 5, 6, 7, 890};
    EXPECT_EQ(DateTime::FromTimePoint(withMillis.ToTimePoint()), withMillis);
    // The 890 ms are dropped, giving the same seconds as the row without them.
    EXPECT_EQ(withMillis.ToUnixSeconds(), 1614834367);
}

// In the last check month 13 of 2021 becomes January 2022, day 32 becomes 1 February, and hour 24
// moves that on to 2 February.
TEST(DateTime, ArithmeticCrossesCalendarBoundaries) {
    const DateTime leapEve{2024, 2, 28, 23, 59, 59, 500};
    // 59.5 s plus 1.5 s lands on 00:00:01 of the leap day, not on 1 March.
    EXPECT_EQ(leapEve + 1500ms, (DateTime{2024, 2, 29, 0, 0, 1, 0}));
    EXPECT_EQ(leapEve + std::chrono::days(2), (DateTime{2024, 3, 1, 23, 59, 59, 500}));
    EXPECT_EQ(DateTime({2023, 1, 1, 0, 0, 0, 0}) - 1s, (DateTime{2022, 12, 31, 23, 59, 59, 0}));

    DateTime moving{2023, 12, 31, 23, 0, 0, 0};
    moving += 2h;
    EXPECT_EQ(moving, (DateTime{2024, 1, 1, 1, 0, 0, 0}));
    moving -= 2h;
    EXPECT_EQ(moving, (DateTime{2023, 12, 31, 23, 0, 0, 0}));

    EXPECT_EQ(DateTime({2024, 3, 1, 0, 0, 0, 0}) - DateTime({2024, 2, 28, 0, 0, 0, 0}),
              std::chrono::milliseconds(std::chrono::days(2)));
    // Differences are signed: earlier minus later is negative.
    EXPECT_EQ(leapEve - (leapEve + 90s), -90s);

    // Fields past their range carry over.
    EXPECT_EQ(DateTime::FromTimePoint(DateTime{2021, 13, 32, 24, 0, 0, 0}.ToTimePoint()),
              (DateTime{2022, 2, 2, 0, 0, 0, 0}));
}

TEST(DateTime, OrderAndValidity) {
    const DateTime earlier{2021, 3, 4, 5, 6, 7, 0};
    EXPECT_LT(earlier, (DateTime{2021, 3, 4, 5, 6, 7, 1}));
    // The month outranks the smaller day and time after it; in the next line the year outranks
    // larger fields in the same way.
    EXPECT_LT(earlier, (DateTime{2021, 4, 1, 0, 0, 0, 0}));
    EXPECT_GT(earlier, (DateTime{2020, 12, 31, 23, 59, 59, 999}));
    EXPECT_NE(earlier, (DateTime{2021, 3, 4, 5, 6, 8, 0}));

    EXPECT_TRUE(earlier.IsValid());
    EXPECT_TRUE((DateTime{2024, 2, 29, 23, 59, 59, 999}).IsValid());
    // Each date breaks a single field. Day 257 would wrap to 1 if it were cut to eight bits, and
    // so pass as valid.
    const DateTime invalid[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {2021, 0, 1, 0, 0, 0, 0},   {2021, 13, 1, 0, 0, 0, 0},
        {2021, 4, 31, 0, 0, 0, 0}, {2021, 1, 0, 0, 0, 0, 0},   {2021, 1, 1, 24, 0, 0, 0},
        {2021, 1, 1, 0, 60, 0, 0}, {2021, 1, 1, 0, 0, 60, 0},  {2021, 1, 1, 0, 0, 0, 1000},
        {0, 1, 1, 0, 0, 0, 0},     {2021, 1, 257, 0, 0, 0, 0},
    };
    for (const DateTime& date : invalid)
        EXPECT_FALSE(date.IsValid()) << date;
}

}  // namespace
