#include "platform/physics/coin_contact.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

// The game's coin (0.5 across, 5 cm thick) and the top of a table 1 m thick at y = 0.
constexpr CoinDisc kCoin{0.25f, 0.025f, 1};
constexpr glm::vec3 kTableHalf(5.0f, 0.5f, 7.0f);
const SolidPose kTable{{0.0f, -0.5f, 0.0f}};
constexpr float kThreshold = 0.005f;

SolidPose Turned(glm::vec3 position, float degrees, glm::vec3 about) {
    return {position, glm::mat3_cast(glm::angleAxis(glm::radians(degrees), about))};
}

/// A coin tilted about z.
SolidPose CoinAt(glm::vec3 position, float tiltDegrees = 0.0f) {
    return Turned(position, tiltDegrees, {0.0f, 0.0f, 1.0f});
}

TEST(CoinContactTest, ACoinOnTheTableTouchesWhereItsRimsReachTheTop) {
    struct Case {
        const char* what;
        SolidPose coin;
        int contacts;
        float distance;
    };
    const float lying = 0.025f - 0.002f;
    const float standing = 0.25f - 0.003f;
    const float leaning =
        0.25f * std::sin(glm::radians(30.0f)) + 0.025f * std::cos(glm::radians(30.0f));
    const Case cases[] = {
        // Flat: four points of its lower rim, each 2 mm into the table.
        {"flat", CoinAt({1.0f, lying, 2.0f}), 4, -0.002f},
        // On its edge: the lowest point of each rim, 3 mm in.
        {"on its edge", CoinAt({0.0f, standing, 0.0f}, 90.0f), 2, -0.003f},
        // Leaning at 30 degrees: the one lowest point, just touching.
        {"leaning", CoinAt({0.0f, leaning, 0.0f}, 30.0f), 1, 0.0f},
        // Above the table by more than the threshold: nothing.
        {"above", CoinAt({0.0f, 0.04f, 0.0f}), 0, 0.0f},
    };
    for (const Case& c : cases) {
        CoinContact out[CoinContacts::kMaxContacts];
        const int count =
            CoinContacts::CoinOnBox(c.coin, kCoin, kTable, kTableHalf, kThreshold, out);
        ASSERT_EQ(count, c.contacts) << c.what;
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(out[i].distance, c.distance, 1e-4f) << c.what;
            EXPECT_NEAR(out[i].normal.y, 1.0f, 1e-6f) << c.what;
            // On the top face, below the coin's own footprint.
            EXPECT_NEAR(out[i].onBox.y, 0.0f, 1e-5f) << c.what;
            const glm::vec3 along = out[i].onBox - c.coin.position;
            EXPECT_LE(std::hypot(along.x, along.z), 0.25f + 1e-4f) << c.what;
        }
    }
}

TEST(CoinContactTest, ContactsHoldInTheBoxsOwnFrameAndOnEverySide) {
    // A wall turned a quarter turn about y, the coin against its side, flat to it.
    const SolidPose wall = Turned({3.0f, 0.0f, 0.0f}, 90.0f, {0.0f, 1.0f, 0.0f});
    const glm::vec3 wallHalf(2.0f, 1.0f, 0.25f);
    // Its face on the coin's side is at x = 2.75; the coin's axis points along x.
    const SolidPose coin = CoinAt({2.75f - 0.025f + 0.001f, 0.3f, 0.5f}, 90.0f);
    CoinContact out[CoinContacts::kMaxContacts];
    const int count = CoinContacts::CoinOnBox(coin, kCoin, wall, wallHalf, kThreshold, out);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(out[i].normal.x, -1.0f, 1e-5f);
        EXPECT_NEAR(out[i].distance, -0.001f, 1e-4f);
        EXPECT_NEAR(out[i].onBox.x, 2.75f, 1e-4f);
    }
}

TEST(CoinContactTest, ACoinOverTheEdgeOfTheFaceIsLeftToTheGeneralTest) {
    // Half over the table's edge at x = 5, and one just clear of the edge's side.
    CoinContact out[CoinContacts::kMaxContacts];
    EXPECT_EQ(CoinContacts::CoinOnBox(CoinAt({5.0f, 0.02f, 0.0f}), kCoin, kTable, kTableHalf,
                                      kThreshold, out),
              -1);
    EXPECT_EQ(CoinContacts::CoinOnBox(CoinAt({5.3f, -0.2f, 0.0f}, 90.0f), kCoin, kTable, kTableHalf,
                                      kThreshold, out),
              0);
}

}  // namespace
