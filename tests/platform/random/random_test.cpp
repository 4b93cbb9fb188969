/*
 * Checks the range limits and the seeding of the random source, reseeding before the draws so that
 * every run sees the same numbers.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, IntegerRangesExcludeTheTopAndFloatRangesReachBothEnds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Four distinct values mean 0, 1, 2 and 3 all came up.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, ASeedReproducesTheSequence) {
    Random::InitState(42);
    const uint32_t a = Random::NextBits(), b = Random::NextBits();
    Random::InitState(42);
    EXPECT_EQ(Random::NextBits(), a);
    EXPECT_EQ(Random::NextBits(), b);
}
