/*
 * Checks how PPFS spreads larger values over plain Prefs entries: a big number as a coefficient
 * and a magnitude, a date as seven integers. Some tests write through PPFS and inspect the raw
 * entries; others plant raw entries that are partial, damaged or not normalised and read them
 * through PPFS. Prefs is opened in memory and the clock is fixed before each test, so the fallback
 * date, which depends on the current time, can be compared exactly.
 */
#include "core/ppfs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

namespace {

const DateTime kNow{2024, 6, 15, 12, 30, 45, 250};
const DateTime kYesterday{2024, 6, 14, 12, 30, 45, 250};

class PPFSTest : public testing::Test {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        Clock::SetOverride(kNow);
    }
    // The override outlives the fixture, so it is cleared to keep the fixed time out of other
    // tests.
    void TearDown() override { Clock::SetOverride(std::nullopt); }
};

TEST_F(PPFSTest, BigNumberIsStoredAsFloatCoefficientAndIntegerMagnitude) {
    PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", BigNumber(123.456789, 3));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("PLAYER_GOLD_BALANCE_coeff"), 123.456789f);
    EXPECT_EQ(Prefs::GetInt("PLAYER_GOLD_BALANCE_mag"), 3);

    const BigNumber read = PPFS::GetAlphaN("PLAYER_GOLD_BALANCE", 0);
    // The coefficient passes through a float, which keeps about seven significant digits. It comes
    // back as the nearest float widened to double, so the value written is not recovered exactly.
    EXPECT_EQ(read.coefficient, static_cast<double>(static_cast<float>(123.456789)));
    EXPECT_NE(read.coefficient, 123.456789);
    EXPECT_EQ(read.magnitude, 3);
}

TEST_F(PPFSTest, ReadingNormalisesAndFallsBackToTheDefault) {
    struct Case {
        const char* name;
        double defaultValue;
        double coefficient;
        int32_t magnitude;
    };
    // The default is normalised too: 1500 comes back as 1.5 with magnitude 1.
    const Case defaults[] = {{"default zero", 0, 0, 0}, {"default 1500", 1500, 1.5, 1}};
    for (const Case& c : defaults) {
        const BigNumber read = PPFS::GetAlphaN("NEVER_WRITTEN", c.defaultValue);
        EXPECT_EQ(read.coefficient, c.coefficient) << c.name;
        EXPECT_EQ(read.magnitude, c.magnitude) << c.name;
    }

    // The magnitude entry alone decides whether a number exists. A lone coefficient counts as
    // missing and gives the default 7, while a lone magnitude counts as present and reads as zero,
    // not as the default.
    Prefs::SetFloat("ONLY_COEFF_coeff", 5.0f);
    EXPECT_FALSE(PPFS::HasAlphaNKey("ONLY_COEFF"));
    EXPECT_EQ(PPFS::GetAlphaN("ONLY_COEFF", 7).coefficient, 7.0);

    Prefs::SetInt("ONLY_MAG_mag", 4);
    EXPECT_TRUE(PPFS::HasAlphaNKey("ONLY_MAG"));
    EXPECT_TRUE(PPFS::GetAlphaN("ONLY_MAG", 7) == BigNumber::Zero());

    // 1500 x 1000 is the same amount as 1.5 x 1000^2, the normalised form expected back.
    Prefs::SetFloat("DENORMAL_coeff", 1500.0f);
    Prefs::SetInt("DENORMAL_mag", 1);
    const BigNumber read = PPFS::GetAlphaN("DENORMAL", 0);
    EXPECT_EQ(read.coefficient, 1.5);
    EXPECT_EQ(read.magnitude, 2);
}

TEST_F(PPFSTest, DeleteRemovesBothEntriesOnlyWhenTheMagnitudeExists) {
    PPFS::SetAlphaN("VAULT", BigNumber(2, 5));
    PPFS::DeleteAlphaNKey("VAULT");
    EXPECT_FALSE(Prefs::HasKey("VAULT_mag"));
    EXPECT_FALSE(Prefs::HasKey("VAULT_coeff"));

    // Without a magnitude entry the delete finds no number under this key, so the stray
    // coefficient stays.
    Prefs::SetFloat("STRAY_coeff", 3.0f);
    PPFS::DeleteAlphaNKey("STRAY");
    EXPECT_TRUE(Prefs::HasKey("STRAY_coeff"));
}

TEST_F(PPFSTest, DateIsStoredAsSevenIntegersAndReadToTheSecond) {
    PPFS::SetDateTime("LAST_DAY", DateTime{2021, 3, 4, 5, 6, 7, 890});
    EXPECT_TRUE(PPFS::HasDateTimeKey("LAST_DAY"));
    const std::pair<const char*, int> entries[] = {
        {"LAST_DAY_day", 4},           {"LAST_DAY_month", 3},  {"LAST_DAY_year", 2021},
        {"LAST_DAY_hour", 5},          {"LAST_DAY_minute", 6}, {"LAST_DAY_second", 7},
        {"LAST_DAY_millisecond", 890},
    };
    for (const auto& [key, value] : entries)
        EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;

    // The 890 milliseconds are stored but come back as 0.
    EXPECT_EQ(PPFS::GetDateTime("LAST_DAY"), (DateTime{2021, 3, 4, 5, 6, 7, 0}));
}

TEST_F(PPFSTest, MissingDateReadsAsADayAgo) {
    EXPECT_FALSE(PPFS::HasDateTimeKey("NEVER_WRITTEN"));
    EXPECT_EQ(PPFS::GetDateTime("NEVER_WRITTEN"), kYesterday);

    // The day entry alone counts as present, but reading needs the year.
    Prefs::SetInt("HALF_day", 9);
    EXPECT_TRUE(PPFS::HasDateTimeKey("HALF"));
    EXPECT_EQ(PPFS::GetDateTime("HALF"), kYesterday);
}

TEST_F(PPFSTest, DamagedDateLogsAndReadsAsADayAgo) {
    Log::SetMuted(true);
    LogCapture log;
    // Month 13 is accepted on writing; the damage is noticed only on reading, which logs the key
    // and falls back to a day ago.
    PPFS::SetDateTime("BROKEN", DateTime{2021, 13, 4, 5, 6, 7, 0});
    EXPECT_EQ(PPFS::GetDateTime("BROKEN"), kYesterday);
    EXPECT_TRUE(log.HasError("BROKEN"));
    Log::SetMuted(false);
}

}  // namespace

namespace {

// A damaged stored amount (what an edited or broken store holds) reads as a safe value, with one
// line, instead of showing "NaN" forever or a debt.
TEST_F(PPFSTest, ADamagedStoredAmountReadsAsZeroWithOneLine) {
    struct Case {
        float coefficient;
        int magnitude;
        double expected;
        int lines;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Coefficients that are not finite, magnitudes at either end of int and a negative amount all
    // read as 0 with one error line. The last case is the control: 2.5 x 1000^2 = 2.5e6, with no
    // line.
    for (const Case& c :
         {Case{std::nanf(""), 3, 0.0, 1}, Case{inf, 3, 0.0, 1}, Case{-inf, 3, 0.0, 1},
          Case{2.5f, std::numeric_limits<int>::max(), 0.0, 1},
          Case{2.5f, std::numeric_limits<int>::min(), 0.0, 1}, Case{-5.0f, 2, 0.0, 1},
          Case{2.5f, 2, 2.5e6, 0}}) {
        SCOPED_TRACE(testing::Message() << c.coefficient << "e" << c.magnitude);
        Prefs::SetFloat("GOLD_coeff", c.coefficient);
        Prefs::SetInt("GOLD_mag", c.magnitude);
        // Created anew for each case, so the counts start from zero.
        LogCapture log;
        EXPECT_EQ(PPFS::GetAmount("GOLD").ToDouble(), c.expected);
        EXPECT_EQ(log.ErrorCount(), c.lines);
        // Equal to the total above, so the one error line must be the one that names the key.
        EXPECT_EQ(log.Count(LogLevel::Error, "GOLD"), c.lines);
    }
}

}  // namespace
