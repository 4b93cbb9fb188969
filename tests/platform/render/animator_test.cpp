/*
 * Drives animators frame by frame through a fixture world and checks which state each layer is in,
 * how far it has played and what it does to the object. Tests build a controller of parameters,
 * states and transitions, attach it to an animator on a new object, set parameters and then step.
 * Parameter changes show up as state changes only after a step, so the order is set, step, check.
 * Controllers are shared and hold the rules, while parameter values and playing time belong to
 * each animator. The expected numbers rest on frames of 1/60 s.
 */
#include "platform/render/animator.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/pool/pool.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A pipe-like controller: "Spawn" restarts a half-second bounce from any state, which then
// settles back to Idle; "wiggle" switches a looping wiggle on and off; "Speed" scales Idle.
std::shared_ptr<AnimatorController> PipeController(std::vector<float>* fired = nullptr) {
    // The event keeps the raw `fired` pointer, so the vector must exist whenever an animator on
    // this controller plays Wiggle. Without a vector the state gets no event at all.
    auto c = std::make_shared<AnimatorController>("Pipe");
    c->AddParameter("Spawn", AnimatorParameterType::Trigger);
    c->AddParameter("wiggle", AnimatorParameterType::Bool);
    c->AddParameter("Speed", AnimatorParameterType::Float, 1.0f);
    c->AddState("Idle", 1.0f, true).SetSpeedParameter("Speed");
    // The motion receives normalized time, so the height is 0 at the start, 1 at t = 0.5 and back
    // to 0 at t = 1. The return to Idle therefore causes no jump.
    c->AddState("Bounce", 0.5f, false, [](float t) {
        AnimationPose pose;
        pose.position.y = std::sin(t * glm::pi<float>());
        return pose;
    });
    AnimatorState& wiggle = c->AddState("Wiggle", 0.25f, true);
    if (fired != nullptr) {
        wiggle.AddEvent(0.5f, "Tick",
                        [fired](Animator& a) { fired->push_back(a.GetCurrentNormalizedTime(0)); });
    }
    // ToSelf lets the trigger restart Bounce while Bounce is already playing, which the mid-bounce
    // check below depends on.
    c->AddAnyStateTransition("Bounce").When(AnimatorConditionMode::If, "Spawn").ToSelf();
    // Exit time is counted in passes, so 1.0 leaves Bounce after its full 0.5 s with no parameter
    // involved.
    c->AddTransition("Bounce", "Idle").WithExitTime(1.0f);
    c->AddTransition("Idle", "Wiggle").When(AnimatorConditionMode::If, "wiggle");
    c->AddTransition("Wiggle", "Idle").When(AnimatorConditionMode::IfNot, "wiggle");
    return c;
}

class AnimatorTest : public WorldFixture {
protected:
    Animator* Make(std::shared_ptr<const AnimatorController> controller) {
        Object* o = Object::Create("Pipe");
        Animator* a = o->AddComponent<Animator>();
        a->SetController(std::move(controller));
        return a;
    }
};

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceAndExitTimeLeadsBack) {
    Animator* a = Make(PipeController());
    Step();
    EXPECT_TRUE(a->IsInState(0, "Idle"));
    a->SetTrigger("Spawn");
    // The frame that takes a transition leaves the new state at time 0. The 15 frames that follow
    // are 0.25 s of a 0.5 s pass, hence 0.5.
    Step();
    EXPECT_EQ(a->GetCurrentStateName(0), "Bounce");
    EXPECT_FALSE(a->IsTriggerSet("Spawn"));  // consumed
    StepFrames(15);
    EXPECT_NEAR(a->GetCurrentNormalizedTime(0), 0.5f, 1e-4f);

    // Triggered again mid-bounce: the bounce restarts.
    a->ResetTrigger(Animator::StringToHash("Spawn"));
    a->SetTrigger(Animator::StringToHash("Spawn"));
    Step();
    EXPECT_TRUE(a->IsInState(0, "Bounce"));
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(0), 0.0f);
    // A pass is 30 frames, so 29 of them reach 29/30 and the state must still be Bounce.
    StepFrames(29);
    EXPECT_TRUE(a->IsInState(0, "Bounce"));
    StepFrames(2);  // the pass ends (exit time 1) on the first of these
    EXPECT_TRUE(a->IsInState(0, "Idle"));
}

TEST_F(AnimatorTest, BoolsSwitchStatesBothWays) {
    Animator* a = Make(PipeController());
    a->SetBool("wiggle", true);
    Step();
    EXPECT_TRUE(a->IsInState(0, "Wiggle"));
    EXPECT_TRUE(a->GetBool("wiggle"));
    StepFrames(10);
    EXPECT_TRUE(a->IsInState(0, "Wiggle"));  // a bool is not consumed
    a->SetBool("wiggle", false);
    Step();
    EXPECT_TRUE(a->IsInState(0, "Idle"));
}

TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirTime) {
    std::vector<float> fired;
    Animator* a = Make(PipeController(&fired));
    a->SetBool("wiggle", true);
    Step();  // into Wiggle (0.25 s a pass, the event halfway)
    // One second covers four passes of 0.25 s, so the event is due at 0.5, 1.5, 2.5 and 3.5.
    StepSeconds(1.0);
    ASSERT_EQ(fired.size(), 4u);
    // Normalized time goes on counting through the loops instead of wrapping to 0, which is why
    // the i-th entry is compared with i + 0.5.
    for (size_t i = 0; i < fired.size(); ++i) {
        // Seen on the first frame at or past i + 0.5 (a frame is 1/15 of a pass).
        EXPECT_GE(fired[i], i + 0.5f - 1e-4f);
        EXPECT_LT(fired[i], i + 0.5f + 1.0f / 15.0f);
    }

    // A frame longer than several passes still fires once for each of them.
    fired.clear();
    // Each frame now advances 20/15 of a pass, so three frames cover four passes, from about 4.0
    // to 8.0, and cross the events at 4.5, 5.5, 6.5 and 7.5.
    a->speed = 20.0f;  // 1/15 of a pass a frame, times 20
    StepFrames(3);
    EXPECT_EQ(fired.size(), 4u);

    // Jumping onto the event's moment fires it once; standing still there does not repeat it.
    fired.clear();
    // "wiggle" is still true, so the state does not slip back to Idle during the frames that
    // follow. With speed 0 the time stays at exactly 0.5.
    a->Play("Wiggle", 0, 0.5f);
    a->speed = 0.0f;
    StepFrames(5);
    EXPECT_EQ(fired, std::vector<float>{0.5f});
}

TEST_F(AnimatorTest, MotionIsAnOffsetOverTheObjectsOwnMovement) {
    Animator* a = Make(PipeController());
    Transform& t = a->transform();
    t.SetLocalPosition({1, 0, 0});
    a->SetTrigger("Spawn");
    StepFrames(16);  // into the bounce on the first frame, then 15/30 of it
    EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-3f);
    // The position read here already includes the animator's offset. The animator has to take its
    // last offset off before adding the new one; if offsets piled up, y would come out near 2
    // instead of 0.99.
    t.SetLocalPosition(t.LocalPosition() + glm::vec3(2, 0, 0));  // something else moves it
    Step();
    EXPECT_NEAR(t.LocalPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().y, std::sin(16.0f / 30.0f * glm::pi<float>()), 1e-3f);

    a->Rebind();  // back to rest: the offset comes off, the other movement stays
    // Only the 2 units added by hand and the starting x of 1 remain, which gives (3, 0, 0).
    EXPECT_LT(glm::distance(t.LocalPosition(), glm::vec3(3, 0, 0)), 1e-6f);
    EXPECT_TRUE(a->IsInState(0, "Idle"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, AnObjectReturnedToThePoolByItsOwnEventComesBackAtRest) {
    auto c = std::make_shared<AnimatorController>("Hopper");
    // The pose is a constant 1 unit up, so an offset left behind by a despawn would show up as
    // exactly 1 in y.
    c->AddState("Hop", 1.0f, true, [](float) {
         AnimationPose pose;
         pose.position.y = 1.0f;
         // The event despawns the very object whose animator is firing it, so the animator must
         // cope with being reset in the middle of its own update.
         return pose;
     }).AddEvent(0.5f, "Done", [](Animator& a) { Pool::Despawn(a.gameObject()); });
    // The template captures the shared pointer by value, which keeps the controller alive for as
    // long as the pool holds the template.
    Pool::RegisterTemplate("Hopper", [c] {
        Object* o = Object::Create("Hopper");
        o->AddComponent<Animator>()->SetController(c);
        return o;
    });
    Object* hopper = Pool::Spawn("Hopper");
    // 0.6 s takes the one-second pass beyond the event at 0.5, so the object is back in the pool
    // by now.
    StepSeconds(0.6);
    ASSERT_FALSE(Pool::IsSpawned(hopper));
    EXPECT_EQ(hopper->transform().LocalPosition(), glm::vec3(0.0f));

    // The pool hands out the same object again, so whatever the first life left behind would be
    // visible in the checks below.
    ASSERT_EQ(Pool::Spawn("Hopper", {5, 0, 0}), hopper);
    Step();
    // The spawn position plus one offset gives y = 1. Time has started over as well: had it
    // carried on, it would be at least 0.5.
    EXPECT_EQ(hopper->transform().LocalPosition(), glm::vec3(5, 1, 0));
    EXPECT_LT(hopper->GetComponent<Animator>()->GetCurrentNormalizedTime(0), 0.1f);
}

TEST_F(AnimatorTest, SpeedSpeedParametersAndTheEnabledSwitchScaleTime) {
    Animator* a = Make(PipeController());
    Step();
    const float start = a->GetCurrentNormalizedTime(0);
    // A disabled animator stands still and later resumes from the same time, with no catching up
    // on the frames it missed.
    a->enabled = false;
    StepFrames(10);
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(0), start);
    a->enabled = true;
    // The state's speed parameter and the animator's own speed multiply: 2 x 1.5 = 3. Idle lasts
    // one second, so 10 frames add 10/60 x 3 = 0.5 of a pass.
    a->SetFloat("Speed", 2.0f);
    a->speed = 1.5f;
    StepFrames(10);
    EXPECT_NEAR(a->GetCurrentNormalizedTime(0) - start, 10.0f / 60.0f * 3.0f, 1e-4f);
    // A factor of 0 stops the state whatever the animator's speed is, so the time stays at 0.5.
    a->SetFloat("Speed", 0.0f);
    StepFrames(5);
    EXPECT_NEAR(a->GetCurrentNormalizedTime(0) - start, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, LayersRunTheirOwnStatesOnSharedParameters) {
    auto c = std::make_shared<AnimatorController>("Runner");
    c->AddParameter("kick", AnimatorParameterType::Trigger);
    c->AddParameter("steps", AnimatorParameterType::Int);
    c->AddState("Walk", 1.0f, true);
    c->AddState("Run", 1.0f, true);
    c->AddTransition("Walk", "Run").When(AnimatorConditionMode::Greater, "steps", 3.0f);
    // AddLayer returns the index that later calls need to put states and transitions on that
    // layer; without it they go to layer 0.
    const int arms = c->AddLayer("Arms");
    c->AddState("Rest", 1.0f, true, {}, arms);
    c->AddState("Kick", 0.5f, false, {}, arms);
    c->AddTransition("Rest", "Kick", arms).When(AnimatorConditionMode::If, "kick");
    Animator* first = Make(c);
    Animator* second = Make(c);

    // Each animator sets a different parameter and each parameter moves a different layer, so a
    // value leaking between animators or a transition acting on the wrong layer changes one of the
    // four names.
    first->SetTrigger("kick");
    second->SetInteger("steps", 4);
    Step();
    EXPECT_EQ(first->GetCurrentStateName(0), "Walk");
    EXPECT_EQ(first->GetCurrentStateName(arms), "Kick");
    EXPECT_EQ(second->GetCurrentStateName(0), "Run");
    EXPECT_EQ(second->GetCurrentStateName(arms), "Rest");
    EXPECT_EQ(second->GetInteger("steps"), 4);
}

TEST_F(AnimatorTest, MistakesAreReportedOnceAndChangeNothing) {
    Log::SetMuted(true);
    // The capture still counts errors while the log is muted. Muting is switched off again before
    // the last checks so that it does not carry over into later tests.
    LogCapture log;
    auto c = PipeController();
    // Three mistakes in building: an unknown target state, a numeric comparison on a Bool and a
    // negative length. Each adds one error.
    c->AddTransition("Idle", "Nowhere").WithExitTime(0.5f);
    c->AddTransition("Idle", "Bounce").When(AnimatorConditionMode::Greater, "wiggle");
    c->AddState("Broken", -1.0f);
    EXPECT_EQ(log.ErrorCount(), 3);

    Animator* a = Make(c);
    // The same three mistakes, a misspelt trigger, a wrong type and a layer that does not exist,
    // are made three times over but add only three errors, 3 + 3 = 6.
    for (int i = 0; i < 3; ++i) {
        a->SetTrigger("Spwan");
        a->SetFloat("wiggle", 1.0f);
        EXPECT_EQ(a->GetCurrentStateName(5), "");
        Step();
    }
    Log::SetMuted(false);
    EXPECT_EQ(log.ErrorCount(), 6);
    EXPECT_TRUE(log.HasError("parameter 'Spwan' does not exist"));
    EXPECT_TRUE(log.HasError("parameter 'wiggle' is a Bool, not a Float"));
    EXPECT_TRUE(a->IsInState(0, "Idle"));
}

}  // namespace
