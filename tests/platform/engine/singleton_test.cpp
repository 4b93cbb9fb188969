/*
 * Checks who holds a singleton slot when two components of one class claim it, under the four
 * policies used here, and when a registration ends. A Manager claims the slot from its own Awake,
 * which runs during AddComponent, so the contest is settled before MakeTwo returns. The tests then
 * compare Instance with the two pointers, and call Step where they need the end of the frame,
 * because destroyed objects stay in place until then.
 */
#include "platform/engine/singleton.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

// The policy is a template argument, so each one makes a separate class with its own Singleton
// slot, and a test of one policy can't meet another's registration.
template <SingletonPolicy P>
class Manager : public Behaviour {
public:
    static Manager* Instance() { return Singleton<Manager>::Get(); }
    void Awake() override { registered = Singleton<Manager>::Register(this, P, "Two managers!"); }
    bool registered = false;
};

class SingletonTest : public WorldFixture {
protected:
    // LogCapture still counts errors while the log is muted; the LogError and Find tests rely on
    // that.
    SingletonTest() { Log::SetMuted(true); }
    ~SingletonTest() override { Log::SetMuted(false); }

    template <class T>
    std::pair<T*, T*> MakeTwo() {
        T* first = Object::Create("first")->AddComponent<T>();
        T* second = Object::Create("second")->AddComponent<T>();
        return {first, second};
    }
    LogCapture log;
};

TEST_F(SingletonTest, KeepFirstKeepsTheFirstAndTheSecondLivesOn) {
    using M = Manager<SingletonPolicy::KeepFirst>;
    auto [first, second] = MakeTwo<M>();
    EXPECT_EQ(M::Instance(), first);
    EXPECT_TRUE(first->registered);
    EXPECT_FALSE(second->registered);
    Step();
    EXPECT_FALSE(second->gameObject()->IsDestroyed());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SingletonTest, OverwriteTakesTheLatest) {
    using M = Manager<SingletonPolicy::Overwrite>;
    auto [first, second] = MakeTwo<M>();
    EXPECT_EQ(M::Instance(), second);
    // Destroying the replaced one leaves the registration alone.
    Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(M::Instance(), second);
}

TEST_F(SingletonTest, LogErrorLogsTheLineAndKeepsTheFirst) {
    using M = Manager<SingletonPolicy::LogError>;
    auto [first, second] = MakeTwo<M>();
    EXPECT_EQ(M::Instance(), first);
    EXPECT_EQ(log.Count(LogLevel::Error, "Two managers!"), 1);
    (void)second;
}

TEST_F(SingletonTest, DestroySelfRemovesTheSecondObject) {
    using M = Manager<SingletonPolicy::DestroySelf>;
    auto [first, second] = MakeTwo<M>();
    // The second object is marked from within its own Awake, before AddComponent has returned.
    // Step then removes it, which leaves one object.
    EXPECT_TRUE(second->gameObject()->IsDestroyed());
    Step();
    EXPECT_EQ(M::Instance(), first);
    EXPECT_EQ(world.Objects().size(), 1u);
}

TEST_F(SingletonTest, RegistrationEndsWithItsObjectOrItsComponent) {
    using M = Manager<SingletonPolicy::KeepFirst>;
    M* first = Object::Create("first")->AddComponent<M>();
    Object::Destroy(first->gameObject());
    EXPECT_EQ(M::Instance(), first);  // until the end of the frame
    Step();
    EXPECT_EQ(M::Instance(), nullptr);

    M* second = Object::Create("second")->AddComponent<M>();
    EXPECT_EQ(M::Instance(), second);
    // This destroys just the component, not its object, and the registration still ends with the
    // frame.
    Object::Destroy(second);
    Step();
    EXPECT_EQ(M::Instance(), nullptr);
}

TEST_F(SingletonTest, FindLooksInTheSceneThenLogsTheClassName) {
    struct Unregistered : Behaviour {};
    EXPECT_EQ(Singleton<Unregistered>::Find("Unregistered"), nullptr);
    EXPECT_TRUE(log.HasError("Instance not found! Name: Unregistered"));
    Unregistered* placed = Object::Create("placed")->AddComponent<Unregistered>();
    // Once Find has located the placed component, Get returns it too, though nothing here called
    // Register. The error count stays at 1, from the failed lookup above.
    EXPECT_EQ(Singleton<Unregistered>::Find("Unregistered"), placed);
    EXPECT_EQ(Singleton<Unregistered>::Get(), placed);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(SingletonWorlds, ATornDownWorldTakesItsRegistrationsAlong) {
    using M = Manager<SingletonPolicy::LogError>;
    {
        World world;
        Object::Create("m")->AddComponent<M>();
        EXPECT_NE(M::Instance(), nullptr);
    }
    World next;
    EXPECT_EQ(M::Instance(), nullptr);
    M* fresh = Object::Create("m")->AddComponent<M>();
    EXPECT_TRUE(fresh->registered);
}

}  // namespace
