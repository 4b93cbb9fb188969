// The tap-tap runner: each tap halves his speed and he regains 5 % a frame; his last tap asks
// for a video, and only a video watched to the end throws his reward, where the last tapped part
// is; untapped, he walks across and back and goes.
#include "playarea/tap_tap_reward.h"

#include "core/level_manager.h"
#include "core/lootable_currency.h"
#include "core/spawn_manager.h"
#include "pickup_scene.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/scripted_input.h"
#include "playarea/play_area_templates.h"
#include "progression/upgrade_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class TapTapRewardTest : public PickupScene {
protected:
    void SetUp() override {
        PickupScene::SetUp();
        Object* built = PlayAreaTemplates::TapTapRunners().front()();
        built->transform().SetParent(CoreAreaRoot());
        built->transform().SetPositionAndRotation({-3.5f, 0.0f, -2.0f},
                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        runner = built->GetComponent<TapTapReward>();
        TapTapReward::OnTapTapRewardThrown.Subscribe(this, [this] { ++thrown; });
        runner->Init();
        Step();  // the balloons are picked
        built->GetComponentsInChildren(parts);
    }

    TapTapReward* runner = nullptr;
    std::vector<TapTapRewardChild*> parts;
    int thrown = 0;
};

TEST_F(TapTapRewardTest, EachTapHalvesTheSpeedWhichComesBackFivePercentAFrame) {
    const float full = runner->maxSpeed;
    runner->TapTap(&runner->transform());
    EXPECT_FLOAT_EQ(runner->moveSpeed, full * 0.5f);
    EXPECT_EQ(runner->TapsLeft(), runner->tapsToOpen - 1);
    Step();
    EXPECT_FLOAT_EQ(runner->moveSpeed, full * 0.5f * 1.05f);
    StepFrames(30);  // 1.05^15 > 2: back at full speed, and no faster
    EXPECT_FLOAT_EQ(runner->moveSpeed, full);
}

TEST_F(TapTapRewardTest, TheLastTapPaysOnlyForAVideoWatchedToTheEndWhereThePartWas) {
    ASSERT_GE(parts.size(), 4u);
    // Real taps at the balloons (from the camera they overlap: each tap pops the one in front).
    for (int i = 0; i < runner->tapsToOpen - 1; ++i) {
        ScriptedInput::Tap(ScreenPoint(parts[i]->transform().Position()));
        StepFrames(3);
        EXPECT_EQ(runner->TapsLeft(), runner->tapsToOpen - 1 - i);
    }
    int popped = 0;
    for (const TapTapRewardChild* part : parts)
        popped += part->gameObject()->ActiveSelf() ? 0 : 1;
    EXPECT_GT(popped, 0);
    ASSERT_EQ(runner->TapsLeft(), 1);
    ads->showOutcomes = {ScriptedAdService::ShowOutcome::CloseEarly,
                         ScriptedAdService::ShowOutcome::Complete};
    TapTapRewardChild* last = nullptr;
    for (TapTapRewardChild* part : parts) {
        if (part->gameObject()->ActiveSelf()) last = part;
    }
    ASSERT_NE(last, nullptr);
    last->TapTap();
    EXPECT_EQ(runner->TapsLeft(), 0);
    StepUntilAdDone();
    ASSERT_EQ(ads->showRequests.size(), 1u);
    EXPECT_EQ(ads->showRequests[0].placement, "taptap-TapTapRunner");
    EXPECT_EQ(thrown, 0);
    EXPECT_EQ(CoinsOnTable(), 0);

    const BigNumber reward = runner->reward;
    EXPECT_EQ(reward, UpgradeManager::Active()->GetHighestPushValue() * 500.0);
    const glm::vec3 where = last->transform().Position();
    StepFrames(3);                         // the next video loads
    runner->TapTap(&runner->transform());  // no taps left: the video again
    StepUntilAdDone();
    StepFrames(12);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(ValueOnTable(), ValueInCoins(reward));
    EXPECT_EQ(Object::FindObjectOfType<TapTapReward>(), nullptr) << "he is gone";
    // The coins came where the last balloon was (no kick: they fall straight down).
    bool nearPart = false;
    for (const LootableCurrency* coin : scene.spawner->spawnedCoinData) {
        const glm::vec3 at = coin->transform().Position();
        nearPart = nearPart || std::abs(at.x - where.x) < 1.5f;
    }
    EXPECT_TRUE(nearPart);
}

TEST_F(TapTapRewardTest, UntappedHeWalksAcrossAndBackAndGoes) {
    const float across = 1.0f / runner->moveSpeed;
    StepSeconds(across - 0.05);
    EXPECT_NEAR(runner->transform().Position().x, 3.5f, 0.2f);
    StepSeconds(across + 0.2);
    EXPECT_EQ(Object::FindObjectOfType<TapTapReward>(), nullptr);
    EXPECT_EQ(thrown, 0);
}

}  // namespace
