// The flying chest: out and back, then gone unpaid; a tap asks for a video, and only a video
// watched to the end pays its 250 push values; it holds still while an ad covers the game.
#include "playarea/flying_chest.h"

#include "core/level_manager.h"
#include "pickup_scene.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/pool/pool.h"
#include "playarea/play_area_templates.h"
#include "progression/upgrade_manager.h"

#include <gtest/gtest.h>

namespace {

// Start and target differ only in x, by 18, so the tests can follow the flight by x alone.
constexpr glm::vec3 kStart{-9.0f, 3.5f, 3.0f};
constexpr glm::vec3 kTarget{9.0f, 3.5f, 3.0f};

class FlyingChestTest : public PickupScene {
protected:
    void SetUp() override {
        PickupScene::SetUp();
        // The carrier is the pooled object that flies, so position and pool state are read from
        // it. The chest component is searched for from there down and is what gets tapped and
        // looted.
        carrier = Pool::Spawn(PlayAreaTemplates::kFlyingChest, kStart,
                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f), CoreAreaRoot());
        chest = carrier->GetComponentInChildren<FlyingChest>();
        // Both are set before Initialize starts the flight. Speed 1 makes each way last a second,
        // and without random curves the path is the same in every run.
        chest->flyingSpeed = 1.0f;
        chest->randomCurves.clear();
        FlyingChest::OnFlyingChestClaimed.Subscribe(this, [this] { ++claimed; });
        chest->Initialize(kTarget);
    }

    Object* carrier = nullptr;
    FlyingChest* chest = nullptr;
    int claimed = 0;
};

TEST_F(FlyingChestTest, FliesOutAndBackThenLeavesUnpaid) {
    // Just before the turn at one second; the next step brings the total to 2.07 s, past the
    // return at two seconds.
    StepSeconds(0.97);
    EXPECT_NEAR(carrier->transform().Position().x, kTarget.x, 1.0f);
    StepSeconds(1.1);
    EXPECT_FALSE(Pool::IsSpawned(carrier));
    EXPECT_EQ(CoinsOnTable(), 0);
    EXPECT_EQ(claimed, 0);
}

TEST_F(FlyingChestTest, PaysOnlyForAVideoWatchedToTheEnd) {
    StepSeconds(0.5);
    // Used in order: the first video is closed early, the second is watched to the end.
    ads->showOutcomes = {ScriptedAdService::ShowOutcome::CloseEarly,
                         ScriptedAdService::ShowOutcome::Complete};
    ScriptedInput::Tap(ScreenPoint(chest->transform().Position()));
    StepFrames(3);
    ASSERT_EQ(ads->showRequests.size(), 1u);
    EXPECT_EQ(ads->showRequests[0].placement, FlyingChest::kPlacement);
    StepUntilAdDone();
    EXPECT_EQ(claimed, 0);
    EXPECT_TRUE(chest->Flying()) << "a video closed early pays nothing and the chest flies on";

    const BigNumber pushValue = UpgradeManager::Active()->GetCurrentPushValue();
    StepFrames(3);  // the next video loads
    chest->Loot();
    StepUntilAdDone();
    StepFrames(12);  // the coins leave in frames of 25
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(ValueOnTable(), ValueInCoins(pushValue * chest->multiplier));
    EXPECT_FALSE(Pool::IsSpawned(carrier));
}

TEST_F(FlyingChestTest, HoldsStillWhileAnAdCoversTheGame) {
    StepSeconds(0.3);
    const glm::vec3 before = carrier->transform().Position();
    // Set by hand, without a real ad. The three seconds below exceed the whole two-second flight,
    // so a chest that kept moving would be back in the pool by then.
    AdsManager::WatchingAd = true;
    StepSeconds(3.0);
    EXPECT_EQ(carrier->transform().Position(), before);
    EXPECT_TRUE(Pool::IsSpawned(carrier));
    AdsManager::WatchingAd = false;
    StepSeconds(0.2);
    EXPECT_NE(carrier->transform().Position(), before);
}

}  // namespace
