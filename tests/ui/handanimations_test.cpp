// The hand-pose tester: a letter key sets its pose; of several pressed together, the first in
// the tester's order wins.
#include "ui/handanimations.h"
#include "platform/engine/object.h"
#include "platform/render/animator.h"
#include "scenes/hand_tester.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

class HandAnimationsTest : public WorldFixture {
protected:
    void SetUp() override {
        Object* hand = Object::Create("Hand");
        anim = hand->AddComponent<Animator>();
        anim->SetController(HandTester::Controller());
        hand->AddComponent<handanimations>();
        Step();
    }

    void Press(std::initializer_list<Key> keys) {
        for (Key key : keys)
            Input::QueueKey(key, true);
        StepFrames(2);
        for (Key key : keys)
            Input::QueueKey(key, false);
        Step();
    }

    Animator* anim = nullptr;
};

TEST_F(HandAnimationsTest, AKeySetsItsPoseAndTheFirstInOrderWins) {
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");
    Press({Key::Z});
    EXPECT_EQ(anim->GetCurrentStateName(0), "Number4");
    // A is tested after W: W's pose is taken, A's trigger is never set.
    Press({Key::A, Key::W});
    EXPECT_EQ(anim->GetCurrentStateName(0), "Point");
    EXPECT_FALSE(anim->IsTriggerSet("PushButton"));
    Press({Key::Q});
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");
    Press({Key::X});
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle") << "X sets no pose";
}

}  // namespace
