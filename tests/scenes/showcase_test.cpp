/*
 * Runs the coin showcase in a headless physics world and checks where its coins end up. One test
 * drops a large batch and inspects both the report and each coin's position; the other aims taps
 * through the main camera at the button and beside it, and compares the dropped count.
 */
#include "scenes/showcase.h"

#include "platform/engine/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

class ShowcaseTest : public WorldFixture {};

TEST_F(ShowcaseTest, FiveHundredCoinsDroppedInBurstsComeToRestOnTheTable) {
    // At 25 a frame the 500 coins need 20 frames: two single steps show 25 and then 50, and the
    // run below drops the other 450.
    CoinShowcase* showcase = CoinShowcase::Build({.coins = 500, .coinsPerFrame = 25});
    Step();
    EXPECT_EQ(showcase->CoinsDropped(), 25);
    Step();
    EXPECT_EQ(showcase->CoinsDropped(), 50);

    const ShowcaseReport report = CoinShowcase::Run(world, *showcase, 60.0);
    EXPECT_TRUE(report.settled);
    EXPECT_EQ(report.coinsDropped, 500);
    EXPECT_EQ(report.coinsOnTable, 500);
    EXPECT_EQ(report.coinsLost, 0);
    EXPECT_EQ(report.coinsSunk, 0);
    // Coins in a heap may press a little into each other, never a quarter of their thickness.
    EXPECT_LT(report.deepestOverlapMm, 1000.0 * CoinShowcase::kCoinThickness / 4);
    for (const Rigidbody* coin : showcase->Coins()) {
        // Looks at the coins themselves as well as the report's totals; heights are measured from
        // the table at zero.
        const glm::vec3 p = coin->transform().Position();
        ASSERT_GT(p.y, 0.0f) << "a coin sank into the table";
        ASSERT_LT(p.y, CoinShowcase::kWallHeight) << "a coin rests above the walls";
    }
}

TEST_F(ShowcaseTest, ATapOnTheButtonDropsFiftyMoreCoinsAndATapBesideItNone) {
    CoinShowcase* showcase = CoinShowcase::Build({.coins = 10});
    StepFrames(3);
    ASSERT_EQ(showcase->CoinsDropped(), 10);
    // Aims above the button's origin, at its cap, and projects that point to get the pixel to tap.
    const glm::vec3 cap = CoinShowcase::kButtonPosition + glm::vec3(0.0f, 0.9f, 0.0f);
    const glm::vec3 onScreen = Camera::Main()->WorldToScreenPoint(cap);

    // The miss comes first, so a wrong drop shows as a count other than 10; the hit then makes 10
    // + 50 = 60.
    ScriptedInput::Tap({onScreen.x + 250.0f, onScreen.y});
    StepFrames(5);
    EXPECT_EQ(showcase->CoinsDropped(), 10);
    ScriptedInput::Tap({onScreen.x, onScreen.y});
    StepFrames(5);
    EXPECT_EQ(showcase->CoinsDropped(), 60);
}

}  // namespace
