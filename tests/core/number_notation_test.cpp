/*
 * Checks how big numbers are written in suffix, scientific and engineering notation, and how the
 * player's choice among them is stored and loaded. A number is coefficient * 1000^magnitude, which
 * the expected texts follow. The display notation is shared static state used by ToString, while
 * Text takes the notation as an argument and ignores that state.
 */
#include "core/number_notation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/big_number.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Puts the display notation back as the other tests expect it.
class NumberNotationTest : public testing::Test {
protected:
    // Keeps the stored choice in memory, apart from any real preferences.
    void SetUp() override { Prefs::OpenInMemory(); }
    void TearDown() override { NumberNotations::SetDisplay(NumberNotation::Suffix); }
};

TEST_F(NumberNotationTest, EachNotationShowsEveryKindOfValue) {
    struct Case {
        BigNumber value;
        const char* suffix;
        const char* scientific;
        const char* engineering;
    };
    // Suffix text keeps the stored magnitude, while the other two normalise first: 0.5 at
    // magnitude 2 is 0.50M but 5.00e5, or 500e3 with an exponent that is a multiple of 3. Digits
    // beyond those shown are cut, not rounded, so 123.9 at magnitude 2 gives 123M. At INT32_MAX
    // the exponent is 3 * 2147483647 = 6442450941, two more in scientific for 9.99, so it needs
    // more than 32 bits.
    const Case cases[] = {
        {BigNumber::Zero(), "0", "0", "0"},
        {BigNumber(523.7), "524", "524", "524"},
        {BigNumber(0.3, 1), "300.0", "300.0", "300.0"},  // below 1000, plain everywhere
        {BigNumber(1000), "1K", "1.00e3", "1.00e3"},
        {BigNumber(1200), "1.20K", "1.20e3", "1.20e3"},  // stored a hair below 1.2
        {BigNumber(12345), "12.3K", "1.23e4", "12.3e3"},
        {BigNumber(123.9, 2), "123M", "1.23e8", "123e6"},
        {BigNumber(0.5, 2), "0.50M", "5.00e5", "500e3"},
        {BigNumber(0.02, 2), "0.02M", "2.00e4", "20.0e3"},
        {BigNumber(999.999, 3), "999B", "9.99e11", "999e9"},
        {BigNumber(1e300), "1ck", "1.00e300", "1.00e300"},
        {BigNumber(25, 100), "25ck", "2.50e301", "25.0e300"},
        {BigNumber(1, 102), "1cm", "1.00e306", "1.00e306"},
        {BigNumber(7, 2000), "7bxm", "7.00e6000", "7.00e6000"},
        {BigNumber(-1.5, 2), "-1.50M", "-1.50e6", "-1.50e6"},
        {BigNumber(-1500), "-1500.0", "-1500.0", "-1500.0"},  // below 1 of magnitude 1: plain
        {BigNumber(-12.345, 14), "-12.3c", "-1.23e43", "-12.3e42"},
        {BigNumber(-0.5, 2), "-0.50M", "-5.00e5", "-500e3"},
        {BigNumber(5, -1), "5K\u1D57\u02B0", "5.00e-3", "5.00e-3"},
        {BigNumber(50, -1), "50K\u1D57\u02B0", "5.00e-2", "50.0e-3"},
        {BigNumber(0.3, -1), "300.0", "3.00e-4", "300e-6"},
        {BigNumber(999, INT32_MAX), "999fxshrxl", "9.99e6442450943", "999e6442450941"},
        {BigNumber(-1, INT32_MIN), "-1fxshrxm\u1D57\u02B0", "-1.00e-6442450944",
         "-1.00e-6442450944"},
        {BigNumber(kNaN, 4), "NaN", "NaN", "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToDebugString());
        EXPECT_EQ(NumberNotations::Text(c.value, NumberNotation::Suffix), c.suffix);
        EXPECT_EQ(NumberNotations::Text(c.value, NumberNotation::Scientific), c.scientific);
        EXPECT_EQ(NumberNotations::Text(c.value, NumberNotation::Engineering), c.engineering);
        // WriteText must give the same text as Text, and the longest cases must fit in
        // kMaxTextLength. The string is built from the returned length, so a wrong length fails
        // too.
        for (NumberNotation notation : NumberNotations::kAll) {
            char buffer[BigNumber::kMaxTextLength];
            const size_t length =
                NumberNotations::WriteText(c.value, notation, buffer, sizeof(buffer));
            EXPECT_EQ(std::string(buffer, length), NumberNotations::Text(c.value, notation));
        }
    }
}

TEST_F(NumberNotationTest, TheDisplayTextFollowsTheStoredChoice) {
    const BigNumber value(1.5, 1);
    EXPECT_EQ(value.ToString(), "1.50K");

    // Set changes the display and the stored value together, so ToString follows at once.
    NumberNotations::Set(NumberNotation::Engineering);
    EXPECT_EQ(Prefs::GetInt(NumberNotations::NUMBER_NOTATION), 2);
    // The format argument does not change the digits here: "F1" still gives two decimals.
    EXPECT_EQ(value.ToString("F1"), "1.50e3");

    // SetDisplay leaves the store alone, so Load has to bring Engineering back from the stored 2.
    NumberNotations::SetDisplay(NumberNotation::Suffix);
    NumberNotations::Load();
    EXPECT_EQ(NumberNotations::Display(), NumberNotation::Engineering);
    EXPECT_EQ(NumberNotations::Text(value, NumberNotation::Suffix), "1.50K")
        << "an explicit notation wins";
}

TEST_F(NumberNotationTest, AStoredValueOutOfRangeReadsAsTheSuffixesWithOneLine) {
    // Valid values run from 0 to 2; -1 and 3 sit just outside at either end.
    for (int stored : {-1, 3, 1000}) {
        // Starting from Scientific makes the fall back to Suffix a visible change and not a
        // leftover.
        NumberNotations::SetDisplay(NumberNotation::Scientific);
        Prefs::SetInt(NumberNotations::NUMBER_NOTATION, stored);
        Log::SetMuted(true);
        LogCapture log;
        NumberNotations::Load();
        Log::SetMuted(false);
        EXPECT_EQ(NumberNotations::Display(), NumberNotation::Suffix) << stored;
        EXPECT_EQ(log.ErrorCount(), 1) << stored;
    }
}

TEST_F(NumberNotationTest, NamesReadBack) {
    for (NumberNotation notation : NumberNotations::kAll)
        EXPECT_EQ(NumberNotations::FromName(NumberNotations::Name(notation)), notation);
    // An unknown name gives no value instead of a default notation.
    EXPECT_FALSE(NumberNotations::FromName("roman").has_value());
}

}  // namespace
