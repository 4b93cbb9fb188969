/*
 * Checks a number kept as a coefficient times a power of 1000, from construction through
 * arithmetic, ordering and display. Tables of hand-worked cases come first, each pairing an input
 * with the exact fields, sign or text expected. Slow reference functions then restate the ordering
 * and display rules literally, and the last test holds the real code to them over thousands of
 * generated values. Ordering and equality are tested apart because they follow different rules:
 * ordering goes by numeric value, equality by the stored form. NaN needs its own checks
 * throughout, since it compares as a tie with every value yet equals none.
 */
#include "core/big_number.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A plain pair, so the expected fields are not normalised by the constructor under test.
struct Fields {
    double coefficient;
    int32_t magnitude;
};

// The coefficient may differ by a few units in the last place, since normalising scales by 1000,
// which is not exact in binary. The magnitude must match exactly.
void ExpectFields(const BigNumber& actual, Fields expected) {
    EXPECT_DOUBLE_EQ(actual.coefficient, expected.coefficient) << actual;
    EXPECT_EQ(actual.magnitude, expected.magnitude) << actual;
}

TEST(BigNumber, ConstructionNormalises) {
    struct Case {
        BigNumber value;
        Fields expected;
    };
    // A coefficient of 1000 or more is divided by 1000 and one below 0.01 is multiplied, with the
    // magnitude following: 5e5 at 3 becomes 500 at 4, and 0.005 at 0 becomes 5 at -1. Zero and
    // infinities end as zero with magnitude 0, whatever magnitude was passed.
    const Case cases[] = {
        {BigNumber(0.0), {0, 0}},           {BigNumber(kInfinity), {0, 0}},
        {BigNumber(-kInfinity, 5), {0, 0}}, {BigNumber(0.0, 7), {0, 0}},
        {BigNumber(523.7), {523.7, 0}},     {BigNumber(1500), {1.5, 1}},
        {BigNumber(-2500), {-2.5, 1}},      {BigNumber(1e6), {1, 2}},
        {BigNumber(0.3), {0.3, 0}},  // 0.01 ≤ |c| < 1 is left as it is
        {BigNumber(0.3, 1), {0.3, 1}},      {BigNumber(0.005), {5, -1}},
        {BigNumber(0.001, 2), {1, 1}},      {BigNumber(5e5, 3), {500, 4}},
        {BigNumber(999.9), {999.9, 0}},
    };
    for (const Case& c : cases)
        ExpectFields(c.value, c.expected);

    // Kept out of the table because a NaN never compares equal, so ExpectFields would fail on it.
    // Unlike an infinity, it keeps its magnitude.
    const BigNumber notANumber(kNaN, 7);
    EXPECT_TRUE(std::isnan(notANumber.coefficient));
    EXPECT_EQ(notANumber.magnitude, 7);
}

TEST(BigNumber, ArithmeticAlignsMagnitudesAndNormalises) {
    struct Case {
        const char* name;
        BigNumber result;
        Fields expected;
    };
    const BigNumber zero = BigNumber::Zero();
    // Operands are brought to a common magnitude unless they lie 16 or more apart, when the one of
    // smaller magnitude is dropped. That holds even if the other is zero, so zero plus 5 at -16 is
    // zero. Results are normalised again: 20 times 500 is 10000 at magnitude 2, which becomes 10
    // at 3, and 1 over 500 is 0.002 at 2, which becomes 2 at 1.
    const Case cases[] = {
        {"999 + 1 carries", BigNumber(999) + BigNumber(1), {1, 1}},
        {"1K + 500", BigNumber(1, 1) + BigNumber(500, 0), {1.5, 1}},
        {"500 + 1K", BigNumber(500, 0) + BigNumber(1, 1), {1.5, 1}},
        {"18 apart drops the smaller", BigNumber(5, 20) + BigNumber(7, 2), {5, 20}},
        {"18 apart, smaller first", BigNumber(7, 2) + BigNumber(5, 20), {5, 20}},
        {"15 apart still adds", zero + BigNumber(5, -15), {5, -15}},
        {"16 apart drops", zero + BigNumber(5, -16), {0, 0}},
        {"1.2K - 0.9K stays below 1", BigNumber(1.2, 1) - BigNumber(0.9, 1), {0.3, 1}},
        {"1.5K - 500", BigNumber(1.5, 1) - BigNumber(500, 0), {1, 1}},
        {"500 - 1.5K", BigNumber(500, 0) - BigNumber(1.5, 1), {-1, 1}},
        {"difference of equals is zero", BigNumber(1, 1) - BigNumber(1, 1), {0, 0}},
        {"18 apart keeps a", BigNumber(5, 20) - BigNumber(7, 2), {5, 20}},
        {"18 apart negates b", BigNumber(5, 2) - BigNumber(7, 20), {-7, 20}},
        {"product", BigNumber(2, 1) * BigNumber(3, 2), {6, 3}},
        {"product carries", BigNumber(20, 1) * BigNumber(500, 1), {10, 3}},
        {"product by zero", BigNumber(5, 3) * zero, {0, 0}},
        {"quotient", BigNumber(6, 3) / BigNumber(2, 1), {3, 2}},
        {"quotient below 1", BigNumber(1) / BigNumber(4), {0.25, 0}},
        {"quotient borrows", BigNumber(1, 2) / BigNumber(500, 0), {2, 1}},
        {"quotient by zero", BigNumber(6, 3) / zero, {0, 0}},
        {"plus a double", BigNumber(1, 1) + 500.0, {1.5, 1}},
        {"times a double", BigNumber(1.5, 1) * 1000.0, {1.5, 2}},
        {"double times", 2.0 * BigNumber(600, 1), {1.2, 2}},
        {"over a double", BigNumber(1.5, 1) / 3.0, {0.5, 1}},
        {"negation", -BigNumber(1.5, 1), {-1.5, 1}},
        {"negated zero is zero", -zero, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFields(c.result, c.expected);
    }
    // Zero over zero stays NaN, while a nonzero number over zero gives zero in the table above.
    EXPECT_TRUE(std::isnan((zero / zero).coefficient));
}

TEST(BigNumber, MagnitudesStopAtTheEndsOfTheirRange) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();
    const BigNumber largest(999.0, kTop);
    struct Case {
        const char* what;
        BigNumber result;
        bool isLargest;  // else zero
    };
    // Results saturate instead of wrapping round. 999 times 10 would carry into a magnitude above
    // the top, so it stays at the top with a coefficient just under 1000. A result below the
    // bottom becomes plain zero with magnitude 0.
    const Case cases[] = {
        {"a product past the top", largest * BigNumber(1.0, 1), true},
        {"a product of two huge values", largest * largest, true},
        {"a quotient past the top", largest / BigNumber(1.0, -1), true},
        {"a coefficient carried past the top", largest * 10.0, true},
        {"a negative product past the top", -largest * BigNumber(1.0, 2), true},
        {"a quotient past the bottom", BigNumber(1.0, kBottom) / BigNumber(1.0, 1), false},
        {"a product past the bottom", BigNumber(1.0, kBottom) * BigNumber(1.0, kBottom), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.isLargest) {
            EXPECT_EQ(c.result.magnitude, kTop) << c.result;
            // A range, because the exact coefficient of a saturated result is left open between
            // 999 and 1000. The absolute value hides the sign, which the check after the loop
            // covers.
            EXPECT_GE(std::fabs(c.result.coefficient), 999.0) << c.result;
            EXPECT_LT(std::fabs(c.result.coefficient), 1000.0) << c.result;
        } else {
            EXPECT_TRUE(c.result.IsZero()) << c.result;
            EXPECT_EQ(c.result.magnitude, 0) << c.result;
        }
    }
    EXPECT_LT((-largest * BigNumber(1.0, 2)).coefficient, 0.0) << "the sign is kept";
}

TEST(BigNumber, CompoundAssignmentMatchesTheOperators) {
    const BigNumber a(1.5, 2);
    const BigNumber b(250, 1);
    BigNumber x = a;
    x += b;
    // Compared by debug text, which shows the coefficient and magnitude separately. The ==
    // operator would settle for equal whole thousandths and could miss a small difference.
    EXPECT_EQ(x.ToDebugString(), (a + b).ToDebugString());
    x = a;
    x -= b;
    EXPECT_EQ(x.ToDebugString(), (a - b).ToDebugString());
    x = a;
    x *= b;
    EXPECT_EQ(x.ToDebugString(), (a * b).ToDebugString());
    x = a;
    x /= b;
    EXPECT_EQ(x.ToDebugString(), (a / b).ToDebugString());
    x = a;
    x += 40.0;
    EXPECT_EQ(x.ToDebugString(), (a + 40.0).ToDebugString());
    x = a;
    x *= 3.0;
    EXPECT_EQ(x.ToDebugString(), (a * 3.0).ToDebugString());
    x = a;
    x /= 3.0;
    EXPECT_EQ(x.ToDebugString(), (a / 3.0).ToDebugString());
}

TEST(BigNumber, OrderingAndEqualityDiffer) {
    struct Case {
        BigNumber a;
        BigNumber b;
        // The sign of a against b: -1, 0 or 1. It need not agree with the equal flag, as 0.3 at 1
        // and 300 at 0 tie without being equal.
        int compare;
        bool equal;
    };
    const BigNumber zero = BigNumber::Zero();
    const BigNumber nan = zero / zero;
    // Magnitude alone does not decide between neighbours, because coefficients may drop to 0.01.
    // One apart, 0.5 at 1 is 500 and loses to 999. Two apart, even the smallest wins: 0.01 at 2 is
    // 10000, above 999.9. Equality cuts the coefficient to whole thousandths, so 1.2341 and 1.2349
    // both count as 1234 and are equal, though ordered.
    const Case cases[] = {
        {BigNumber(0.3, 1), BigNumber(300), 0, false},           // same value, different form
        {BigNumber(1.2341, 2), BigNumber(1.2349, 2), -1, true},  // same whole thousandths
        {BigNumber(1.234, 2), BigNumber(1.235, 2), -1, false},
        {zero, zero, 0, true},
        {zero, BigNumber(0.01), -1, false},
        {zero, BigNumber(-0.01), 1, false},
        {zero, BigNumber(5, 30), -1, false},
        {zero, BigNumber(-5, 30), 1, false},
        {zero, BigNumber(5, -20), -1, false},  // far below, still positive
        {zero, BigNumber(-5, -20), 1, false},
        {BigNumber(1, -5), BigNumber(-999, 10), 1, false},
        {BigNumber(1, 2), BigNumber(999, 1), 1, false},
        {BigNumber(1, 15), BigNumber(999, 0), 1, false},
        {BigNumber(0.5, 20), BigNumber(999, 3), 1, false},     // 17 apart: magnitude wins
        {BigNumber(-0.5, 20), BigNumber(-999, 3), -1, false},  // ...and for negatives
        {BigNumber(-2, 1), BigNumber(-1, 1), -1, false},
        {BigNumber(7, 4), BigNumber(7, 4), 0, true},
        {BigNumber(0.01, 1), BigNumber(10), 0, false},    // the smallest coefficient, other form
        {BigNumber(-0.3, 1), BigNumber(-300), 0, false},  // ...and negative
        {BigNumber(0.01, 2), BigNumber(999.9, 0), 1, false},  // 2 apart, the smallest coefficient
        {BigNumber(-0.01, 2), BigNumber(-999.9, 0), -1, false},
        {BigNumber(0.5, 1), BigNumber(999, 0), -1, false},  // 1 apart, the larger is below 1
        // Magnitudes whose difference leaves the 32-bit range.
        {BigNumber(1, INT32_MIN), BigNumber(1, INT32_MAX), -1, false},
        {BigNumber(-1, INT32_MIN), BigNumber(-1, INT32_MAX), 1, false},
        {BigNumber(-999, INT32_MAX), BigNumber(5, INT32_MIN), -1, false},
        {BigNumber(5, INT32_MAX), BigNumber(999, INT32_MAX - 1), 1, false},
        // A NaN compares equal to every value (so <= and >= hold) and is == to none.
        {nan, BigNumber(5), 0, false},
        {nan, BigNumber(-5, 30), 0, false},
        {nan, zero, 0, false},
        {nan, nan, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToDebugString() + " vs " + c.b.ToDebugString());
        EXPECT_EQ(BigNumber::Compare(c.a, c.b), c.compare);
        // Swapping the operands must flip the sign, which exercises the zero and far-apart
        // branches from both sides. A tie stays 0.
        EXPECT_EQ(BigNumber::Compare(c.b, c.a), -c.compare);
        EXPECT_EQ(c.a < c.b, c.compare < 0);
        // The relational operators must follow Compare, NaN included. So <= and >= hold for a NaN
        // here, unlike for a built-in double.
        EXPECT_EQ(c.a <= c.b, c.compare <= 0);
        EXPECT_EQ(c.a > c.b, c.compare > 0);
        EXPECT_EQ(c.a >= c.b, c.compare >= 0);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
    }
}

TEST(BigNumber, ZeroTestsAgreeForNormalValues) {
    // 0.01 is the smallest coefficient left unscaled and still amounts to ten thousandths, so
    // cutting to thousandths cannot turn it into zero. NaN is left out because the two tests
    // disagree on it: IsZero is true, but == with zero is false.
    const BigNumber values[] = {BigNumber::Zero(), BigNumber(0.0, 9), BigNumber(1) - BigNumber(1),
                                BigNumber(0.01),   BigNumber(-0.01),  BigNumber(3, -4)};
    for (const BigNumber& value : values) {
        EXPECT_EQ(value.IsZero(), value == BigNumber::Zero()) << value;
    }
    EXPECT_TRUE(BigNumber::Zero().IsZero());
    EXPECT_FALSE(BigNumber(3, -4).IsZero());
}

TEST(BigNumber, ZeroOverZeroIsNaNThatEqualsNothing) {
    const BigNumber nan = BigNumber::Zero() / BigNumber::Zero();
    EXPECT_EQ(BigNumber::Compare(nan, BigNumber(5)), 0);
    EXPECT_TRUE(nan.IsZero());
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(nan.ToString(), "NaN");
}

TEST(BigNumber, DisplayText) {
    struct Case {
        BigNumber value;
        const char* format;
        const char* shown;
    };
    // Three rules, chosen by magnitude. At 0 the number is rounded whole. At 1 or -1 with a
    // coefficient below 1 it is multiplied by 1000 and printed with the requested decimals.
    // Otherwise it is cut, not rounded, to three digits and named: 12.345 at 2 gives 12.3M.
    // Decimals that are all zero vanish, so 1.009 at 1 gives 1K.
    const Case cases[] = {
        // Whole numbers, rounded; the format is ignored.
        {BigNumber(523.7, 0), "", "524"},
        {BigNumber(523.7, 0), "F1", "524"},
        {BigNumber(2.5, 0), "", "3"},
        {BigNumber(-523.7, 0), "", "-524"},
        {BigNumber(-0.4, 0), "", "0"},
        {BigNumber::Zero(), "", "0"},
        // A part of a thousand, as a plain number with the requested format.
        {BigNumber(0.3, 1), "", "300.0"},
        {BigNumber(0.3, 1), "F1", "300.0"},
        {BigNumber(0.3, 1), "F0", "300"},
        {BigNumber(0.3, 1), "F2", "300.00"},
        {BigNumber(0.01035, 1), "", "10.3"},  // 10.35 is stored just below the half
        {BigNumber(0.01005, 1), "", "10.1"},  // 10.05 is stored just above it
        {BigNumber(0.3, -1), "", "300.0"},    // the rule looks at |magnitude|
        {BigNumber(-1.5, 1), "", "-1500.0"},  // any coefficient below 1
        // Truncated digits with a name; the format is ignored.
        {BigNumber(1.5, 1), "", "1.50K"},
        {BigNumber(1.5, 1), "F0", "1.50K"},
        {BigNumber(12.345, 2), "", "12.3M"},
        {BigNumber(123.9, 3), "", "123B"},
        {BigNumber(1, 4), "", "1T"},
        {BigNumber(1.009, 1), "", "1K"},
        {BigNumber(1.01, 1), "", "1.01K"},
        // Short decimals stored a hair below themselves keep their last digit.
        {BigNumber(1.2, 1), "", "1.20K"},
        {BigNumber(1.19, 1), "", "1.19K"},
        {BigNumber(4.1, 2), "", "4.10M"},
        {BigNumber(1200.0), "", "1.20K"},
        {BigNumber(999.999, 1), "", "999K"},
        {BigNumber(-0.5, 2), "", "-0.50M"},
        {BigNumber(-12.345, 2), "", "-12.3M"},
        {BigNumber(2.5, 12), "", "2.50a"},
        {BigNumber(7, 38), "", "7aa"},
        {BigNumber(5, -1), "", "5K\u1D57\u02B0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.shown) << c.value << " format " << c.format;
    }
}

TEST(BigNumber, MagnitudeNames) {
    struct Case {
        int32_t magnitude;
        const char* name;
    };
    // Eleven fixed names come first, then letters: one letter from 12, two from 12 + 26 = 38,
    // three from 38 + 676 = 714 and four from 714 + 17576 = 18290. Negative magnitudes take the
    // name of their absolute value plus a superscript th. The lowest magnitude is one further from
    // zero than the highest, so its name ends in m where the other ends in l.
    const Case cases[] = {
        {1, "K"},
        {5, "Qa"},
        {6, "Qi"},
        {10, "No"},
        {11, "De"},
        {12, "a"},
        {37, "z"},
        {38, "aa"},
        {39, "ab"},
        {63, "az"},
        {64, "ba"},
        {713, "zz"},
        {714, "aaa"},
        {18'289, "zzz"},
        {18'290, "aaaa"},
        {2'147'483'647, "fxshrxl"},
        {-1, "K\u1D57\u02B0"},
        {-2, "M\u1D57\u02B0"},
        {-12, "a\u1D57\u02B0"},
        {-2'147'483'647 - 1, "fxshrxm\u1D57\u02B0"},
    };
    for (const Case& c : cases) {
        // A coefficient of exactly 1 prints as a bare 1, which leaves the name alone after it.
        EXPECT_EQ(BigNumber(1, c.magnitude).ToString(), std::string("1") + c.name) << c.magnitude;
    }
}

TEST(BigNumber, WriteToFillsTheCallersBufferAndCutsShort) {
    char buffer[BigNumber::kMaxTextLength];
    const size_t length = BigNumber(2.5, 12).WriteTo(buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer, length), "2.50a");

    // The third character lies beyond the size passed, so its surviving x shows that nothing is
    // written past the limit. The full text 1.50K is cut to its first two characters, and the
    // returned length is what was written, with no terminator within it.
    char small[3] = {'x', 'x', 'x'};
    EXPECT_EQ(BigNumber(1.5, 1).WriteTo(small, 2), 2u);
    EXPECT_EQ(std::string(small, 3), "1.x");
}

TEST(BigNumber, UnknownFormatLogsAndShowsOneDecimal) {
    Log::SetMuted(true);
    LogCapture log;
    // The value must be a part of a thousand, since that is the one display rule that reads the
    // format. The result is the same as for the default format.
    EXPECT_EQ(BigNumber(0.3, 1).ToString("N2"), "300.0");
    EXPECT_TRUE(log.HasError("N2"));
    Log::SetMuted(false);
}

TEST(BigNumber, DebugTextAndConversions) {
    EXPECT_EQ(BigNumber(1.5, 1).ToDebugString(), "(c:1.5 m:1)");
    EXPECT_EQ(BigNumber(-7, 20).ToDebugString(), "(c:-7 m:20)");

    EXPECT_EQ(BigNumber(523.7).ToDouble(), 523.7);
    EXPECT_DOUBLE_EQ(BigNumber(1.5, 1).ToDouble(), 1500.0);
    EXPECT_DOUBLE_EQ(BigNumber(0.3, 1).ToDouble(), 300.0);
    EXPECT_DOUBLE_EQ(BigNumber(5, -1).ToDouble(), 0.005);
    EXPECT_EQ(BigNumber::Zero().ToDouble(), 0.0);
    // 1 at magnitude 200 is 10 to the 600th, far past the largest double of about 1.8e308, so the
    // conversion overflows to infinity.
    EXPECT_TRUE(std::isinf(BigNumber(1, 200).ToDouble()));

    struct Case {
        BigNumber value;
        double coefficient;
        int32_t magnitude;
    };
    // Scientific form counts powers of ten, with one digit before the point. 0.3 at 1 is 300,
    // hence 3 and 2. -25 at -2 is -25e-6, hence -2.5 and -5.
    const Case cases[] = {
        {BigNumber(1.5, 1), 1.5, 3},    {BigNumber(0.3, 1), 3, 2}, {BigNumber(523.7), 5.237, 2},
        {BigNumber(-25, -2), -2.5, -5}, {BigNumber::Zero(), 0, 0},
    };
    for (const Case& c : cases) {
        const ScientificNumber scientific = c.value.ToScientific();
        EXPECT_DOUBLE_EQ(scientific.coefficient, c.coefficient) << c.value;
        EXPECT_EQ(scientific.magnitude, c.magnitude) << c.value;
    }
}

// Slow, literal versions of the ordering and the display text, to hold the fast ones to.

int ReferenceCompare(const BigNumber& a, const BigNumber& b) {
    if (std::isnan(a.coefficient) || std::isnan(b.coefficient)) return 0;  // equal to every value
    // These two lines settle opposite signs and a nonzero a against zero. What remains is two
    // values of the same sign, or a equal to zero.
    if (b.coefficient <= 0.0 && a.coefficient > 0.0) return 1;
    if (b.coefficient >= 0.0 && a.coefficient < 0.0) return -1;
    double ac = a.coefficient;
    double bc = b.coefficient;
    // Widened to 64 bits because the ends of the magnitude range lie further apart than a 32-bit
    // integer can hold.
    const int64_t d = int64_t{a.magnitude} - b.magnitude;
    // From 16 apart the value of larger magnitude decides by its sign alone, as the signs already
    // agree. If its coefficient is zero, the other value's sign decides instead, reversed.
    if (d >= 16) return ac == 0.0 ? (bc < 0.0 ? 1 : bc > 0.0 ? -1 : 0) : (ac > 0.0 ? 1 : -1);
    if (d <= -16) return bc == 0.0 ? (ac < 0.0 ? -1 : ac > 0.0 ? 1 : 0) : (bc > 0.0 ? -1 : 1);
    // Scales the value of larger magnitude into the other's units. At most 15 steps remain, a
    // factor of 1e45, which a double holds easily.
    if (d >= 1) ac *= std::pow(1000.0, static_cast<double>(d));
    if (d <= -1) bc *= std::pow(1000.0, static_cast<double>(-d));
    return ac > bc ? 1 : ac < bc ? -1 : 0;
}

/// The letter name by its seven slots, as the game was first written.
std::string ReferenceLetters(uint32_t m) {
    // After the loop powers[p] is 26 to the p, and sums[p] is the number of names with p letters
    // or fewer, which is also the first index whose name has p + 1 letters. So sums[1] is 26 and
    // sums[2] is 702.
    int64_t powers[7];
    int64_t sums[7];
    powers[0] = 1;
    sums[0] = 0;
    for (int p = 1; p < 7; ++p) {
        powers[p] = powers[p - 1] * 26;
        sums[p] = sums[p - 1] + powers[p];
    }
    char slots[7] = {};
    // Letter names start at magnitude 12, so 12 becomes index 0. For 38 the index is 26: slot p =
    // 1 takes one 26 and writes a, the last slot gets 0 and writes a, giving aa.
    int64_t r = int64_t{m} - 12;
    bool started = false;
    for (int p = 6; p >= 0; --p) {
        const int j = 6 - p;
        // Before any letter is written, this skips a slot that the name is too short to use. After
        // one, too little is left for this slot, so it borrows from the letter before: index 1352
        // first writes b for 2 times 676 with 0 left, then turns it into az, and the last slot
        // adds a for aza.
        if (sums[p] > r) {
            if (started) {
                slots[j] = 'z';
                --slots[j - 1];
            }
            started = false;
            continue;
        }
        // The cap keeps a slot within z. For index 18277 the division by 676 gives 27; taking 26
        // leaves 701 for the lower slots, which spell zz, so the name is zzz.
        const int64_t q = std::min<int64_t>(r / powers[p], 26);
        r -= powers[p] * q;
        // Higher slots count from one, as zero there means no letter. The last slot counts from
        // zero.
        const int64_t letter = p == 0 ? q : q - 1;
        if (started || q > 0 || p == 0) {  // the last slot always holds a letter
            slots[j] = static_cast<char>('a' + letter);
            started = true;
        } else {
            started = false;
        }
    }
    std::string name;
    for (char slot : slots)
        if (slot != 0) name += slot;
    return name;
}

std::string ReferenceName(int32_t magnitude) {
    static const char* const kNames[] = {"",   "K",  "M",  "B",  "T",  "Qa",
                                         "Qi", "Sx", "Sp", "Oc", "No", "De"};
    // Negating in unsigned arithmetic keeps INT32_MIN defined: it yields 2147483648, which has no
    // signed 32-bit counterpart.
    const uint32_t m = magnitude < 0 ? 0u - static_cast<uint32_t>(magnitude) : magnitude;
    std::string name = m <= 11 ? kNames[m] : ReferenceLetters(m);
    if (magnitude < 0) name += "\u1D57\u02B0";
    return name;
}

/// `x` with `decimals` decimals, halves away from zero, judged on the exact product (the wider
/// floating type holds x × 10^decimals exactly for up to three decimals).
std::string ReferenceFixed(double x, int decimals) {
    const long double scaled = std::roundl(static_cast<long double>(x) * std::pow(10.0L, decimals));
    std::string digits = fmt::format("{:.0f}", std::fabs(static_cast<double>(scaled)));
    if (decimals > 0) {
        // Pads with leading zeros so that a digit always stands before the point: 0.05 with two
        // decimals scales to 5, is padded to 005 and becomes 0.05.
        digits.insert(
            0, static_cast<size_t>(std::max(0, decimals + 1 - static_cast<int>(digits.size()))),
            '0');
        digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    }
    // The sign comes from the rounded value, so -0.4 with no decimals shows 0 and not -0.
    return (scaled < 0 ? "-" : "") + digits;
}

std::string ReferenceText(const BigNumber& value, int decimals) {
    const double c = value.coefficient;
    const uint32_t m =
        value.magnitude < 0 ? 0u - static_cast<uint32_t>(value.magnitude) : value.magnitude;
    if (std::isnan(c)) return "NaN";
    if (m == 0) return ReferenceFixed(c, 0);
    // The test uses the signed coefficient, so every negative number at magnitude 1 or -1 is
    // printed in full: -1.5 at 1 shows -1500.0, not -1.50K.
    if (m == 1 && c < 1.0) return ReferenceFixed(c * 1000.0, decimals);
    // Truncated digits, after the nudge that keeps short decimals (1.2 stored as 1.1999...); a
    // coefficient the nudge takes to 1000 reads as 1 of the next magnitude.
    const bool carry = std::fabs(c + c * 1e-12) >= 1000.0 && value.magnitude < INT32_MAX;
    // The largest double below 1000 at magnitude 1 therefore shows as 1M. At INT32_MAX no next
    // magnitude exists, so there the coefficient is left to read as 1000.
    const double shown = carry ? c / 1000.0 : c;
    const double nudged = shown + shown * 1e-12;
    const double whole = std::trunc(nudged);
    std::string text = (nudged < 0.0 ? "-" : "") + fmt::format("{:.0f}", std::fabs(whole));
    const int written = static_cast<int>(text.size()) - (nudged < 0.0 ? 1 : 0);
    if (written < 3) {
        const int k = 3 - written;
        // Fills up to three digits in total by cutting. 12.345 has two whole digits, so one
        // decimal, 3, is kept. The zero padding matters for 1.01, where the fraction is the
        // integer 1 and must print as 01.
        const auto f = static_cast<int64_t>(std::fabs(nudged - whole) * std::pow(10.0, k));
        if (f > 0) text += "." + fmt::format("{:0{}}", f, k);
    }
    return text + ReferenceName(value.magnitude + (carry ? 1 : 0));
}

/// Values of every shape: short decimals stored a hair off, parts of a thousand, negatives,
/// values near the ends of the coefficient range, letter names and the ends of the magnitudes,
/// and sums and differences that leave coefficients below 1.
std::vector<BigNumber> ManyValues() {
    std::vector<double> coefficients = {0.0,   0.01,  0.0105, 0.3,    0.5,     0.999,  1.0,
                                        1.009, 1.01,  1.19,   1.2,    1.5,     2.5,    4.1,
                                        9.99,  10.0,  10.35,  12.345, 99.95,   100.0,  123.9,
                                        523.7, 999.0, 999.5,  999.9,  999.999, 0.0125, 0.2505};
    // A fixed seed makes the run repeatable, so a reported mismatch can be reproduced with the
    // same standard library.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The exponent runs from -2 to 3, so the coefficients spread evenly by order of magnitude over
    // 0.01 to 1000 instead of crowding near the top.
    for (int i = 0; i < 60; ++i)
        coefficients.push_back(std::pow(10.0, unit(random) * 5.0 - 2.0));
    const int32_t magnitudes[] = {0,         1,         2,   3,  4,   5,   10,    11,
                                  12,        37,        38,  63, 64,  713, 714,   18289,
                                  18290,     123456,    -1,  -2, -12, -38, 20000, 2'000'000'000,
                                  INT32_MAX, INT32_MIN, 100, 102};
    std::vector<BigNumber> values;
    for (double c : coefficients) {
        for (int32_t m : magnitudes) {
            values.emplace_back(c, m);
            values.emplace_back(-c, m);
        }
    }
    // The indices wrap at the current size of the growing list, so later rounds can also combine
    // earlier results. The multipliers only scatter the picks. Each round adds the largest double
    // below 1000 at a magnitude from -4 to 4, to exercise the carry in the display.
    for (size_t i = 0; i + 1 < 400; ++i) {
        values.push_back(values[i * 7 % values.size()] + values[(i * 13 + 5) % values.size()]);
        values.push_back(values[i * 11 % values.size()] - values[(i * 3 + 1) % values.size()]);
        values.emplace_back(std::nextafter(1000.0, 0.0), static_cast<int32_t>(i % 9) - 4);
    }
    // Added after the sums, so the NaN is not picked as an operand and does not spread through
    // them.
    values.push_back(BigNumber::Zero() / BigNumber::Zero());
    return values;
}

TEST(BigNumber, OrderingAndDisplayMatchTheLiteralRules) {
    const std::vector<BigNumber> values = ManyValues();
    int mismatches = 0;
    for (const BigNumber& value : values) {
        for (const auto& [format, decimals] : {std::pair{"", 1}, {"F0", 0}, {"F1", 1}, {"F2", 2}}) {
            const std::string expected = ReferenceText(value, decimals);
            // The counter rises on every mismatch, but only the first 20 are printed, which keeps
            // a broad failure readable. The total is checked at the end.
            if (value.ToString(format) != expected && ++mismatches <= 20)
                ADD_FAILURE() << value << " format \"" << format << "\" shows "
                              << value.ToString(format) << ", expected " << expected;
        }
    }
    // Strides of 3 and 5 sample the pairs, about 2.5 million instead of fifteen times as many. The
    // NaN stands last, at index 6125, which only the stride of 5 reaches; adding values to the
    // list can change that.
    for (size_t i = 0; i < values.size(); i += 3) {
        for (size_t j = 0; j < values.size(); j += 5) {
            const BigNumber& a = values[i];
            const BigNumber& b = values[j];
            const int expected = ReferenceCompare(a, b);
            const bool operatorsAgree = (a < b) == (expected < 0) && (a <= b) == (expected <= 0) &&
                                        (a > b) == (expected > 0) && (a >= b) == (expected >= 0);
            if ((BigNumber::Compare(a, b) != expected || !operatorsAgree) && ++mismatches <= 20)
                ADD_FAILURE() << a << " vs " << b << ": " << BigNumber::Compare(a, b)
                              << ", expected " << expected
                              << (operatorsAgree ? "" : "; operators differ");
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
