/*
 * Checks that a second drop of coins sends the pipe's animator back to the start of its Spawn
 * state, and that a drop made once the PipeAnimator component is gone logs an error.
 */
#include "core/pipe_animator.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

namespace {

class PipeAnimatorTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
    }

    void TearDown() override {
        Log::SetMuted(false);
        CoreSceneFixture::TearDown();
    }
};

TEST_F(PipeAnimatorTest, EveryDropRestartsThePipeBounceAndAMissingPipeIsReported) {
    Animator* pipe = scene.pipe->GetComponent<Animator>();
    scene.spawner->SpawnSpecificRawAmount(5);
    Step();
    EXPECT_TRUE(pipe->IsInState(0, "Spawn"));
    StepFrames(10);
    // Taken ten frames into the first bounce, so that a restart shows up as a smaller normalized
    // time after the second drop.
    const float partWay = pipe->GetCurrentNormalizedTime(0);
    scene.spawner->SpawnSpecificRawAmount(5);
    Step();
    EXPECT_LT(pipe->GetCurrentNormalizedTime(0), partWay) << "the bounce starts over";

    // The error is expected, so it is kept out of the output; TearDown unmutes the log even when
    // an expectation fails.
    Log::SetMuted(true);
    LogCapture log;
    Object::Destroy(scene.pipe->GetComponent<PipeAnimator>());
    Step();
    scene.spawner->SpawnSpecificRawAmount(5);
    EXPECT_TRUE(log.HasError("Instance not found! Name: PipeAnimator"));
}

}  // namespace
