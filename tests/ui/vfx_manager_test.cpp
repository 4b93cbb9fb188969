// The reward burst: coins that pop up over the overlay, fly to the balance and go, with the
// pulses held to six a second.
#include "ui/vfx_manager.h"
#include "core/accessibility.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace {

// Each test begins after the scene's first frame has run.
class VFXManagerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
    }

    /// The burst's coins on the overlay now.
    std::vector<Object*> Coins() const {
        std::vector<Object*> coins;
        // Coins are picked out by name, since the overlay may hold other children too; one already
        // marked as destroyed is left out even while it is still listed.
        const Transform& overlay = scene.overlay->transform();
        for (int i = 0; i < overlay.ChildCount(); ++i) {
            Object* child = overlay.Child(i)->gameObject();
            if (child->name == "UI Coin" && !child->IsDestroyed()) coins.push_back(child);
        }
        return coins;
    }
};

TEST_F(VFXManagerTest, ABurstPulsesAtMostSixTimesASecondAndRemovesEveryCoin) {
    VFXManager* vfx = scene.vfx;
    ASSERT_EQ(vfx, VFXManager::Instance());
    // Coins spread over a whole second, so that the pulse limit, not the coins, sets the pace.
    vfx->minMaxDelayPerCoin = {0.0f, 1.0f};
    // Counted rather than flagged, so a callback that ran twice would fail the check below.
    int closed = 0;
    double closedAt = -1.0;
    vfx->SpawnCoinsToBalanceFx(0.25f, [&] {
        ++closed;
        closedAt = Time::timeAsDouble();
    });
    const double start = Time::timeAsDouble();

    std::vector<double> pulses;
    int seen = 0;
    int mostOnScreen = 0;
    // Starts far above any screen distance, so a run in which no coin appeared fails the check at
    // the end instead of passing it.
    float closestToBalance = 1e9f;
    const glm::vec2 balance = RectTransform::Of(scene.balanceText->gameObject())->ScreenPosition();
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        const int count = haptics->Count(HapticType::LightImpact);
        // The count is a running total, so each new pulse gets the time of the frame that showed
        // it. Two pulses in one frame would share a time and fail the gap check.
        for (; seen < count; ++seen)
            pulses.push_back(Time::timeAsDouble());
        const std::vector<Object*> coins = Coins();
        mostOnScreen = std::max(mostOnScreen, static_cast<int>(coins.size()));
        for (Object* coin : coins) {
            const glm::vec2 at = RectTransform::Of(coin)->ScreenPosition();
            closestToBalance = std::min(closestToBalance, glm::distance(at, balance));
        }
    }

    // With fewer than two pulses the loop below would compare nothing and pass.
    ASSERT_GE(pulses.size(), 2u);
    // Six a second over one second, with a pulse at both ends: 0, 1/6 and so on to 6/6 makes
    // seven.
    EXPECT_LE(pulses.size(), 7u);
    for (size_t i = 1; i < pulses.size(); ++i)
        EXPECT_GE(pulses[i] - pulses[i - 1], VFXManager::kHapticInterval - 1e-4) << i;
    EXPECT_EQ(closed, 1);
    // The callback follows the 0.25 s passed in, not the arrival of the last coin; the margin is a
    // little over one frame at 60 a second.
    EXPECT_NEAR(closedAt - start, 0.25, 0.02);
    EXPECT_GT(mostOnScreen, 10) << "the coins are out together";
    EXPECT_LT(closestToBalance, 20.0f) << "they reach the balance";
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(vfx->CoinsInFlight(), 0);
    EXPECT_EQ(VFXManager::coinsArrived.Get(), 25);
    EXPECT_EQ(VFXManager::burstsPlayed.Get(), 1);
}

TEST_F(VFXManagerTest, WithReducedMotionABurstIsCalmer) {
    Accessibility::SetReducedMotion(true);
    scene.vfx->SpawnCoinsToBalanceFx(0.25f, nullptr);
    StepSeconds(0.5);
    // Integer division, as a burst has whole coins; counted at half a second, while they are still
    // out.
    EXPECT_EQ(static_cast<int>(Coins().size()), 25 / VFXManager::kCalmCoinDivisor);
    StepSeconds(3.0);
    EXPECT_TRUE(Coins().empty());
}

}  // namespace
