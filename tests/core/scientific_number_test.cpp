/*
 * Checks a number kept as a coefficient and a power of ten: how its constructor normalises, how
 * subtraction aligns two magnitudes, and its table of powers. The first two tests list cases and
 * hand them to one helper, which compares both fields, so a right value in an unnormalised form
 * still fails. The third calls the static function directly.
 */
#include "core/scientific_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    const char* name;
    ScientificNumber value;
    double coefficient;
    int32_t magnitude;
};

void ExpectCases(const std::initializer_list<Case>& cases) {
    for (const Case& c : cases) {
        // Names the failing case, since the expectations below are shared by all of them.
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.value.coefficient, c.coefficient) << c.value;
        EXPECT_EQ(c.value.magnitude, c.magnitude) << c.value;
    }
}

TEST(ScientificNumber, ConstructionNormalisesToOneDigit) {
    ExpectCases({
        {"zero", ScientificNumber(0.0, 4), 0, 0},
        {"infinite", ScientificNumber(std::numeric_limits<double>::infinity(), 4), 0, 0},
        {"already normal", ScientificNumber(5.237, 2), 5.237, 2},
        {"scaled down", ScientificNumber(523.7, 0), 5.237, 2},
        {"scaled up", ScientificNumber(0.3, 3), 3, 2},
        {"negative", ScientificNumber(-0.025, 0), -2.5, -2},
        {"exactly ten", ScientificNumber(10.0, 0), 1, 1},
    });
}

TEST(ScientificNumber, SubtractionAlignsUpToEighteenPlaces) {
    // Seventeen places apart still subtracts: 0 less 5e-17 is -5e-17. At eighteen the smaller
    // operand is dropped, so 5e20 - 9e2 stays 5e20 and the reverse is just b negated.
    ExpectCases({
        {"same magnitude", ScientificNumber(5, 3) - ScientificNumber(2, 3), 3, 3},
        {"borrows", ScientificNumber(1, 3) - ScientificNumber(5, 2), 5, 2},
        {"a larger", ScientificNumber(1, 3) - ScientificNumber(1, 0), 9.99, 2},
        {"b larger", ScientificNumber(1, 0) - ScientificNumber(1, 3), -9.99, 2},
        {"equal gives zero", ScientificNumber(4, 7) - ScientificNumber(4, 7), 0, 0},
        {"17 apart still counts", ScientificNumber(0.0, 0) - ScientificNumber(5, -17), -5, -17},
        {"18 apart keeps a", ScientificNumber(5, 20) - ScientificNumber(9, 2), 5, 20},
        {"18 apart negates b", ScientificNumber(9, 2) - ScientificNumber(5, 20), -5, 20},
    });
}

TEST(ScientificNumber, PowersOfTen) {
    EXPECT_EQ(ScientificNumber::PowerOfTen(0), 1.0);
    EXPECT_EQ(ScientificNumber::PowerOfTen(3), 1000.0);
    EXPECT_EQ(ScientificNumber::PowerOfTen(17), 1e17);
}

}  // namespace
