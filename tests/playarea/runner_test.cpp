// The runners on the real table: each kind walks to the pipe, acts once for its multiplier in
// push values and leaves toward its side; one returned to the pool before its act never acts;
// the bomber waits for its bomb.
#include "playarea/runner.h"

#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "playarea/bomber_runner.h"
#include "playarea/play_area_templates.h"
#include "progression/upgrade_manager.h"
#include "scenes/table_builder.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace {

constexpr float kMultiplier = 20.0f;
constexpr float kSpeed = 2.5f;

struct Kind {
    const char* name;
    const char* acted;
    bool flies;
    /// Frames after the start at which the runner is still before its act (or its bomb).
    int framesBeforeAct;
};

const Kind kKinds[] = {
    {PlayAreaTemplates::kDynamiteRunner, "dynamite", false, 30},
    {PlayAreaTemplates::kHammerRunner, "hammer", false, 40},
    {PlayAreaTemplates::kMoleRunner, "mole", false, 90},
    {PlayAreaTemplates::kBomberRunner, "bomber", true, 12},
    {PlayAreaTemplates::kGiantKickRunner, "giant_kick", false, 30},
};

class RunnerTest : public CoreSceneFixture, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
        Runner::OnActed.Subscribe(this, [this](const char* kind) { acted.emplace_back(kind); });
    }

    /// Sends the kind from the left of the pipe, as the upgrades do.
    Runner* Send(const Kind& kind, float speed = kSpeed) {
        const glm::vec3 pipe = Runner::PipePosition();
        const glm::vec3 at{pipe.x - 25.0f, kind.flies ? TableBuilder::kBomberFlightY : 0.0f,
                           pipe.z + 2.0f};
        Object* object = Pool::Spawn(kind.name, at);
        Runner* runner = object->GetComponent<Runner>();
        runner->Initialize(speed, kMultiplier);
        logic = runner->logic;
        return runner;
    }

    bool StepUntilReturned(const Runner* runner, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
            if (!Pool::IsSpawned(runner->gameObject())) return true;
            Step();
        }
        return false;
    }

    std::vector<std::string> acted;
    RoutineHandle logic;
};

TEST_P(RunnerTest, ActsOnceForItsMultiplierAndLeavesTowardItsSide) {
    const Kind& kind = GetParam();
    Runner* runner = Send(kind);
    // The multiplier is the one it was sent with; the push value is the one at the act.
    const BigNumber sentWith = scene.upgrades->GetCurrentPushValue();
    scene.upgrades->ButtonValueUpgrade()->level() += 10;
    const BigNumber pushValue = scene.upgrades->GetCurrentPushValue();
    ASSERT_GT(pushValue, sentWith);

    ASSERT_TRUE(StepUntilReturned(runner, 10.0));
    StepFrames(30);  // the last coins of the push leave the pipe

    EXPECT_EQ(acted, std::vector<std::string>{kind.acted});
    EXPECT_EQ(ValueOnTable(), ValueInCoins(pushValue * kMultiplier));
    EXPECT_FALSE(scene.levels->IsRoutineRunning(logic));
    // Walkers go back the way they came; the bomber flies on over the pipe.
    const float side = runner->transform().Position().x - Runner::PipePosition().x;
    if (kind.flies) {
        EXPECT_GT(side, 0.0f);
    } else {
        EXPECT_LT(side, 0.0f);
    }
    EXPECT_EQ(Pool::SpawnedCount(PlayAreaTemplates::kDynamite), 0);
    EXPECT_EQ(Pool::SpawnedCount(PlayAreaTemplates::kBomb), 0);
}

TEST_P(RunnerTest, ReturnedBeforeItsActNeverActs) {
    const Kind& kind = GetParam();
    Runner* runner = Send(kind);
    StepFrames(kind.framesBeforeAct);
    ASSERT_TRUE(acted.empty());

    Pool::Despawn(runner->gameObject());
    StepSeconds(8.0);

    EXPECT_TRUE(acted.empty());
    EXPECT_EQ(CoinsOnTable(), 0);
    EXPECT_FALSE(scene.levels->IsRoutineRunning(logic));
    EXPECT_FALSE(runner->IsRoutineRunning(logic));
    // Nothing it carried is left out of the pool.
    EXPECT_EQ(Pool::SpawnedCount(PlayAreaTemplates::kDynamite), 0);
}

TEST_P(RunnerTest, ReusedFromThePoolActsAgainOnce) {
    const Kind& kind = GetParam();
    Runner* first = Send(kind);
    StepFrames(kind.framesBeforeAct);
    Pool::Despawn(first->gameObject());
    Runner* second = Send(kind);
    ASSERT_EQ(first, second);

    ASSERT_TRUE(StepUntilReturned(second, 10.0));
    EXPECT_EQ(acted, std::vector<std::string>{kind.acted});
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunnerTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.acted);
                         });

TEST_F(RunnerTest, ALegLastsOneOverTheSpeedWhateverItsLength) {
    // The dynamite runner's approach: 3.5 short of the pipe after 1/speed seconds.
    for (float speed : {kSpeed, 2.0f * kSpeed}) {
        Runner* runner = Send(kKinds[0], speed);
        const auto shortOfPipe = [runner] {
            glm::vec3 gap = Runner::PipePosition() - runner->transform().Position();
            gap.y = 0.0f;
            return glm::length(gap);
        };
        const int frames = static_cast<int>(60.0f / speed);
        StepFrames(frames - 3);
        EXPECT_GT(shortOfPipe(), 3.6f) << speed;
        StepFrames(4);
        EXPECT_NEAR(shortOfPipe(), 3.5f, 0.01f) << speed;
        Pool::Despawn(runner->gameObject());
    }
}

TEST_F(RunnerTest, BomberStaysUntilItsBombHasLanded) {
    auto* bomber = static_cast<BomberRunner*>(Send(kKinds[3]));
    bomber->bombFallSpeed = 0.5f;  // a two-second fall, longer than the way out

    StepSeconds(1.5);
    EXPECT_TRUE(Pool::IsSpawned(bomber->gameObject()));
    EXPECT_TRUE(acted.empty());

    ASSERT_TRUE(StepUntilReturned(bomber, 2.0));
    EXPECT_EQ(acted, std::vector<std::string>{"bomber"});
}

}  // namespace
