#include "core/more_maths.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MoreMaths, IsNaNLooksAtEveryCoordinate) {
    EXPECT_FALSE(MoreMaths::IsNaN({1.0f, -2.0f, INFINITY}));
    EXPECT_TRUE(MoreMaths::IsNaN({NAN, 0.0f, 0.0f}));
    EXPECT_TRUE(MoreMaths::IsNaN({0.0f, NAN, 0.0f}));
    EXPECT_TRUE(MoreMaths::IsNaN({0.0f, 0.0f, NAN}));
}

TEST(MoreMaths, BlerpStartsAndEndsExactlyAndShapesTheWayBetween) {
    const glm::vec3 start(1.3f, -0.7f, 2.9f);
    const glm::vec3 end(-4.1f, 8.3f, 0.37f);
    const glm::vec3 c1(9.0f, 9.0f, 9.0f), c2(-9.0f, 3.0f, 1.0f);
    for (float t : {0.0f, 1.0f}) {
        const glm::vec3 expected = t == 0.0f ? start : end;
        EXPECT_EQ(MoreMaths::Blerp(start, end, t), expected);
        EXPECT_EQ(MoreMaths::Blerp(start, end, 20.0f, t), expected);
        EXPECT_EQ(MoreMaths::Blerp(start, end, c1, c2, t), expected);
    }

    // Straight: the midpoint at half time, and ease-in (a quarter of the time covers less
    // than a quarter of the way: 7.25/32 of it).
    const glm::vec3 mid = MoreMaths::Blerp(start, end, 0.5f);
    const glm::vec3 half = (start + end) * 0.5f;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(mid[i], half[i], 1e-5f);
    const glm::vec3 quarter = MoreMaths::Blerp({0, 0, 0}, {32, 0, 0}, 0.25f);
    EXPECT_NEAR(quarter.x, 7.25f, 1e-5f);

    // Arc: the height at half time is 3/4 of the control height plus 1/8 of each end's.
    const glm::vec3 arc = MoreMaths::Blerp({0, 0, 0}, {8, 4, 0}, 10.0f, 0.5f);
    EXPECT_NEAR(arc.x, 4.0f, 1e-5f);
    EXPECT_NEAR(arc.y, 8.0f, 1e-5f);  // 0.75 · 10 + 0.125 · 4

    // Free: the Bernstein weights 1/8, 3/8, 3/8, 1/8 at half time; t is not clamped.
    const glm::vec3 free = MoreMaths::Blerp({0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}, 0.5f);
    EXPECT_NEAR(free.x, 4.0f, 1e-5f);
    EXPECT_NEAR(free.y, 6.0f, 1e-5f);
    // Control points at thirds make x(t) = t, which carries on past t = 1.
    const glm::vec3 beyond = MoreMaths::Blerp({0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}, 2.0f);
    EXPECT_NEAR(beyond.x, 6.0f, 1e-5f);
}
