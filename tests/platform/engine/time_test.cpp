/*
 * Pins down how the world's clock advances and in which order a frame runs its parts. The tests
 * step the world by frames or seconds, then read the static Time functions or the values that
 * hooks and Behaviour callbacks recorded along the way. Frames last 1/60 s until the last test
 * switches to the wall clock, and a fixed step runs whenever 0.02 s of scaled time has built up.
 */
#include "platform/engine/time.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using TimeTest = WorldFixture;

TEST_F(TimeTest, HeadlessFramesAreOneSixtiethAndFixedStepsOneFiftieth) {
    int fixedSteps = 0;
    float hookStep = 0.0f;
    world.AddFixedStepHook([&](float dt) {
        ++fixedSteps;
        hookStep = dt;
    });
    // Sixty frames add up to 1 s, and 1 / 0.02 gives 50 fixed steps, so some frames run none.
    StepSeconds(1.0);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_FLOAT_EQ(hookStep, 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 1.0f);
}

TEST_F(TimeTest, TimeScaleSlowsGameTimeAndFixedStepsButNotRealTime) {
    Time::SetTimeScale(0.5);
    int fixedSteps = 0;
    world.AddFixedStepHook([&](float) { ++fixedSteps; });
    // Half speed turns 1 s of real time into 0.5 s of game time, and 0.5 / 0.02 gives 25 fixed
    // steps.
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(fixedSteps, 25);

    Log::SetMuted(true);
    LogCapture log;
    // Both setters refuse these values, log an error and keep the earlier 0.5 and 0.02.
    Time::SetTimeScale(-1.0);
    Time::SetFixedDeltaTime(0.0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.ErrorCount(), 2);
    Log::SetMuted(false);
}

TEST_F(TimeTest, InsideFixedUpdateDeltaTimeIsTheFixedStep) {
    struct Probe : Behaviour {
        float seen = 0.0f;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    Probe* probe = Object::Create("probe")->AddComponent<Probe>();
    // One frame of 1/60 s is shorter than a fixed step; three give 0.05 s, enough for FixedUpdate
    // to run.
    StepFrames(3);
    EXPECT_FLOAT_EQ(probe->seen, 0.02f);
}

TEST_F(TimeTest, FrameRunsTheModulesHooksInOrder) {
    std::vector<std::string> order;
    struct Probe : Behaviour {
        std::vector<std::string>* order;
        explicit Probe(std::vector<std::string>* order) : order(order) {}
        void FixedUpdate() override { order->push_back("FixedUpdate"); }
        void Update() override { order->push_back("Update"); }
        void LateUpdate() override { order->push_back("LateUpdate"); }
    };
    Object::Create("probe")->AddComponent<Probe>(&order);
    // This warm-up frame leaves 1/60 s over. Together with the next 1/60 s that passes 0.02 s, so
    // the recorded frame includes a fixed step.
    Step();
    world.AddInputHook([&] { order.push_back("input"); });
    world.AddFixedStepHook([&](float) { order.push_back("physics"); });
    world.AddRenderHook([&] { order.push_back("render"); });
    World::HookId store = world.AddEndOfFrameHook([&] { order.push_back("store"); });
    order.clear();
    Step();
    EXPECT_THAT(order, ElementsAre("input", "FixedUpdate", "physics", "Update", "LateUpdate",
                                   "render", "store"));
    world.RemoveHook(store);
    order.clear();
    Step();
    EXPECT_EQ(order.back(), "render");
}

TEST_F(TimeTest, WallClockFramesAreCappedAndCountRealTime) {
    // Without a fixed frame time the length of a frame is measured, so the test can check limits
    // but no exact value.
    world.SetFixedFrameTime(std::nullopt);
    world.SetMaxDeltaTime(0.05f);
    for (int i = 0; i < 3; ++i) {
        world.Step();
        EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
        EXPECT_LE(Time::unscaledDeltaTime(), 0.05f);
    }
    EXPECT_GE(Time::realtimeSinceStartup(), 0.0f);
}

}  // namespace
