// The diamond and the special chest, dropped from the pipe: lootable only once grown, paid once
// for their multiplier in push values, looted by themselves when nobody taps them, and gone
// after their shrink.
#include "playarea/pop_up_reward.h"

#include "core/game_events_manager.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/scripted_input.h"
#include "platform/pool/pool.h"
#include "playarea/play_area_templates.h"
#include "playarea/random_balloon.h"
#include "progression/upgrade_manager.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The multiplier given to each dropped pickup: it should pay 30 times the push value.
constexpr float kPayout = 30.0f;

// One pickup to run the tests with: the template to drop and the event expected from it.
struct Kind {
    const char* name;
    /// Whether it announces itself as a chest (else as a diamond).
    bool chest;
};

class PopUpRewardTest : public CoreSceneFixture, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
        // Both events are counted whatever the kind, so a pickup that announces itself as the
        // wrong one is noticed.
        scene.events->OnDiamondCollected.Subscribe(this, [this] { ++diamonds; });
        scene.events->OnChestCollected.Subscribe(this, [this] { ++chests; });
    }

    // Drops a pickup at the pipe's mouth through the game's own spawner and gives it its
    // multiplier. The ten seconds until it opens by itself are measured from here.
    PopUpReward* Drop(const char* name) {
        const glm::vec3 mouth = scene.coinSpawnTarget->Position();
        Object* dropped = scene.spawner->SpawnObjectFromPipe(ObjectTemplate{name}, mouth,
                                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        PopUpReward* reward = dropped->GetComponent<PopUpReward>();
        reward->Initialize(kPayout);
        return reward;
    }
    int Collected(const Kind& kind) const { return kind.chest ? chests : diamonds; }

    int diamonds = 0;
    int chests = 0;
};

TEST_P(PopUpRewardTest, PaysOnceForItsMultiplierOnlyOnceGrownThenShrinksAway) {
    const Kind& kind = GetParam();
    PopUpReward* reward = Drop(kind.name);
    const glm::vec3 fullSize = reward->originalScale;
    // At 60 frames a second this is 0.1 s, too early for the pickup to be full size.
    StepFrames(6);
    reward->Loot();  // still growing: nothing
    EXPECT_EQ(CoinsOnTable(), 0);
    EXPECT_LT(reward->transform().LocalScale().x, fullSize.x);

    StepSeconds(0.5);
    const BigNumber pushValue = scene.upgrades->GetCurrentPushValue();
    reward->Loot();
    // The second call comes before any step, so the pickup must already know that it is looted.
    // Paying twice would leave 60 push values on the table instead of 30.
    reward->Loot();
    StepFrames(5);
    EXPECT_EQ(ValueOnTable(), ValueInCoins(pushValue * kPayout));
    EXPECT_EQ(Collected(kind), 1);
    // With the check above, this shows that the other kind's event stayed silent.
    EXPECT_EQ(diamonds + chests, 1);

    StepSeconds(0.5);
    EXPECT_FALSE(Pool::IsSpawned(reward->gameObject()));
    EXPECT_EQ(reward->transform().LocalScale(), fullSize) << "back in the pool at full size";
    // Goes past the moment when the pickup would have opened by itself, to show that looting it by
    // hand leaves no second payout behind.
    StepSeconds(10.0);
    EXPECT_EQ(Collected(kind), 1) << "the automatic loot of a gone pickup does nothing";
}

TEST_P(PopUpRewardTest, NobodyTapsItForTenSecondsAndItOpensByItself) {
    const Kind& kind = GetParam();
    PopUpReward* reward = Drop(kind.name);
    // Together with the 0.2 s below this brackets the ten seconds: closed at 9.9 s, open at 10.1
    // s.
    StepSeconds(9.9);
    EXPECT_EQ(Collected(kind), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Collected(kind), 1);
    EXPECT_GT(CoinsOnTable(), 0);
    StepSeconds(0.6);
    EXPECT_FALSE(Pool::IsSpawned(reward->gameObject()));
}

TEST_P(PopUpRewardTest, ATapOnTheLandedPickupOpensIt) {
    const Kind& kind = GetParam();
    PopUpReward* reward = Drop(kind.name);
    StepSeconds(2.0);  // down on the felt, full size, its collider on
    // The screen point is taken after the landing, so the tap goes where the pickup lies and not
    // where it was dropped.
    ScriptedInput::Tap(ScreenPoint(reward->transform().Position()));
    StepFrames(3);
    EXPECT_EQ(Collected(kind), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PopUpRewardTest,
                         ::testing::Values(Kind{PlayAreaTemplates::kDiamond, false},
                                           Kind{PlayAreaTemplates::kSpecialChest, true}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // The template's name becomes part of the test's name, so it has to
                             // be unique and may hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(RandomBalloonTest, HidesAboutHalfOfWhatIsBeyondItsCount) {
    // n balloons, 5 wanted: the smallest whole number not below (n + 1 - 5) / 2 goes.
    const std::pair<int, int> cases[] = {{3, 0}, {4, 0}, {5, 1}, {7, 2}, {10, 3}};
    for (const auto& [balloons, hidden] : cases) {
        // Each case gets its own world, so no balloons are left over from the one before.
        World world;
        Object* bunch = Object::Create("Bunch");
        RandomBalloon* random = bunch->AddComponent<RandomBalloon>();
        for (int i = 0; i < balloons; ++i)
            random->allBalloons.push_back(Object::Create("Balloon", bunch));
        // The list is filled before this step, because the balloons to hide are chosen from what
        // it holds by then.
        world.Step();
        int shown = 0;
        for (const Object* balloon : random->allBalloons)
            shown += balloon->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(balloons - shown, hidden) << balloons;
    }
}

}  // namespace
