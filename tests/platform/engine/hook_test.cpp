/*
 * Checks that Hook hands out the implementation registered last and forgets it when its object or
 * its world goes. Answerer registers itself in Awake, which has run by the time AddComponent
 * returns, so the tests can ask the hook right away.
 */
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

class IAnswer {
public:
    virtual ~IAnswer() = default;
    virtual int Answer() const = 0;
};

// It has no code to unregister; the hook must let go by itself once the object is destroyed.
class Answerer : public Behaviour, public IAnswer {
public:
    void Awake() override { Hook<IAnswer>::Register(this); }
    int Answer() const override { return value; }
    int value = 0;
};

class HookTest : public WorldFixture {};

TEST_F(HookTest, TheLatestImplementationAnswersUntilItsObjectGoes) {
    EXPECT_EQ(Hook<IAnswer>::Get(), nullptr);
    Answerer* first = Object::Create("first")->AddComponent<Answerer>();
    Answerer* second = Object::Create("second")->AddComponent<Answerer>();
    // The first one still answers 0, so a 2 shows which of them was asked.
    second->value = 2;
    EXPECT_EQ(Hook<IAnswer>::Get()->Answer(), 2);

    // Ending a replaced registration leaves the current one alone.
    Hook<IAnswer>::Unregister(first);
    EXPECT_EQ(Hook<IAnswer>::Get(), second);
    Object::Destroy(second->gameObject());
    // Destroy takes effect during the step, not at the call.
    Step();
    EXPECT_EQ(Hook<IAnswer>::Get(), nullptr);
}

TEST(HookWorlds, AFreshWorldStartsWithAnEmptyHook) {
    {
        // This world ends with its block, before the next is built, so a pointer left over from it
        // would show up in the last check.
        World world;
        Object::Create("answerer")->AddComponent<Answerer>();
        EXPECT_NE(Hook<IAnswer>::Get(), nullptr);
    }
    World next;
    EXPECT_EQ(Hook<IAnswer>::Get(), nullptr);
}

}  // namespace
