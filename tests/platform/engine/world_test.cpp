/*
 * Fixes the order in which a world calls its behaviours from creation to teardown. Recorder
 * components write "label:Callback" entries into a shared journal, and the tests compare it after
 * a step or a direct call. Awake and OnEnable come during AddComponent on an active object; a
 * frame then runs Start for newcomers, fixed steps, Update and LateUpdate, and finally carries out
 * pending destruction. Most tests clear the journal first, so that they see just the calls they
 * provoke.
 */
#include "platform/engine/world.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "recorder.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LifecycleTest : public WorldFixture {
protected:
    Recorder* Add(Object* object, const std::string& label) {
        return object->AddComponent<Recorder>(&journal, label);
    }
    Journal journal;
};

// HooksOf is evaluated at compile time and reports which per-frame callbacks a class overrides, so
// both checks fail the build and not the run.
static_assert(Behaviour::HooksOf<Host>() == 0, "no per-frame hooks unless overridden");
static_assert(Behaviour::HooksOf<Recorder>() ==
              (Behaviour::kUpdate | Behaviour::kFixedUpdate | Behaviour::kLateUpdate));

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    Add(Object::Create("a"), "a");
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable"));
    journal.clear();
    // A single frame of 1/60 s is short of a fixed step, so FixedUpdate is absent here.
    Step();
    EXPECT_THAT(journal, ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    journal.clear();
    Step();
    // Two frames of 1/60 s make the first fixed step of 1/50 s.
    EXPECT_THAT(journal, ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsOnItsFirstFrame) {
    Recorder* spawner = Add(Object::Create("spawner"), "s");
    spawner->onUpdate = [&] {
        spawner->onUpdate = nullptr;
        Add(Object::Create("child"), "c");
    };
    journal.clear();
    Step();
    // The child awakes in the middle of the spawner's Update but gets no Start, Update or
    // LateUpdate in that frame.
    EXPECT_THAT(journal,
                ElementsAre("s:Start", "s:Update", "c:Awake", "c:OnEnable", "s:LateUpdate"));
    journal.clear();
    Step();
    // Start comes before the fixed step, so the child's first FixedUpdate already finds it
    // started.
    EXPECT_THAT(journal, ElementsAre("c:Start", "s:FixedUpdate", "c:FixedUpdate", "s:Update",
                                     "c:Update", "s:LateUpdate", "c:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child", parent);
    Object* other = Object::Create("other");
    Recorder* killer = Add(parent, "p");
    Add(child, "c");
    Add(other, "o");
    Step();
    journal.clear();
    // The parent destroys itself from its own Update, while the child's Update is still to come in
    // the same frame.
    killer->onUpdate = [&] {
        Object::Destroy(parent);
        // Still there until the end of the frame, but already marked.
        EXPECT_TRUE(parent->IsDestroyed());
        EXPECT_TRUE(child->IsDestroyed());
        EXPECT_EQ(parent->name, "parent");
    };
    Step();
    // Marked objects get no further frame callbacks: c has had its FixedUpdate but misses Update,
    // and both miss LateUpdate. OnDisable reaches the whole hierarchy before the first OnDestroy.
    EXPECT_THAT(journal, ElementsAre("p:FixedUpdate", "c:FixedUpdate", "o:FixedUpdate", "p:Update",
                                     "o:Update", "o:LateUpdate", "p:OnDisable", "c:OnDisable",
                                     "p:OnDestroy", "c:OnDestroy"));
    ASSERT_EQ(world.Objects().size(), 1u);
    EXPECT_EQ(world.Objects()[0].get(), other);
    EXPECT_EQ(Object::Find("child"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyHappensAtTheEndOfTheFrameItFallsDue) {
    Object* object = Object::Create("late");
    Add(object, "x");
    Object::Destroy(object, 0.5f);
    // At 1/60 s a frame, 0.5 s is 30 frames. After 29 the object is untouched, and the 30th both
    // reaches the time and removes it.
    StepFrames(29);
    EXPECT_FALSE(object->IsDestroyed());
    journal.clear();
    Step();
    EXPECT_EQ(journal.back(), "x:OnDestroy");
    EXPECT_TRUE(world.Objects().empty());
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheHierarchyUntilReactivated) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child", parent);
    Add(parent, "p");
    Add(child, "c");
    Step();
    journal.clear();
    // The callbacks run inside SetActive, parent first, without waiting for a step. The child
    // keeps its own active flag and is inactive through its parent alone.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_THAT(journal, ElementsAre("p:OnDisable", "c:OnDisable"));
    journal.clear();
    StepFrames(3);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(Object::Find("child"), nullptr);
    parent->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p:OnEnable", "c:OnEnable"));
    journal.clear();
    Step();
    // Start runs once in a component's life, so enabling it again brings back Update but not
    // Start.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:Start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:Update"), 1);
}

TEST_F(LifecycleTest, ComponentsOnAnInactiveObjectAwakeWhenItIsActivated) {
    Object* object = Object::Create("dormant");
    // The object is switched off before the component is added, which holds back Awake as well as
    // OnEnable.
    object->SetActive(false);
    Add(object, "d");
    StepFrames(2);
    EXPECT_THAT(journal, IsEmpty());
    object->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("d:Awake", "d:OnEnable"));
    journal.clear();
    Step();
    // The fixed step belongs to the world's clock, which ran on while the object slept. Frame two
    // used 0.02 of 0.033 s, and the 0.013 s left plus 1/60 s is enough for another step now.
    EXPECT_THAT(journal, ElementsAre("d:Start", "d:FixedUpdate", "d:Update", "d:LateUpdate"));
}

TEST_F(LifecycleTest, EnabledSwitchRunsTheHooksAndStartWaitsForIt) {
    Recorder* recorder = Add(Object::Create("switch"), "r");
    // The member works like a field, with assignment and comparison, and also like a getter when
    // called, as further down. Assigning runs OnDisable, just as SetEnabled(true) runs OnEnable.
    recorder->enabled = false;
    EXPECT_EQ(recorder->enabled, false);
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    StepFrames(2);
    // Start is missing because the component was switched off before its first frame. It stays
    // owed and runs in the first frame after enabling.
    EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "r:OnDisable"));
    journal.clear();
    recorder->SetEnabled(true);
    EXPECT_TRUE(recorder->enabled());
    Step();
    EXPECT_THAT(journal,
                ElementsAre("r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheRest) {
    Object* object = Object::Create("pair");
    Recorder* first = Add(object, "1");
    Add(object, "2");
    Step();
    journal.clear();
    Object::Destroy(first);
    // The object still answers with a Recorder while one of its two is waiting to be removed.
    EXPECT_EQ(object->GetComponent<Recorder>()->gameObject(), object);
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1:OnDestroy"), 1);
    // The destroyed component misses Update even in the frame that removes it, since the journal
    // was cleared before the call to Destroy.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "1:Update"), 0);
    EXPECT_EQ(object->Components().size(), 1u);
    EXPECT_FALSE(object->IsDestroyed());
}

TEST_F(LifecycleTest, PauseQuitAndPoolNoticesReachTheRightBehaviours) {
    Object* root = Object::Create("root");
    Object* child = Object::Create("child", root);
    Object* asleep = Object::Create("asleep");
    Add(root, "r");
    Add(child, "c");
    Add(asleep, "z");
    // An inactive object hears neither the pause nor the quit notice, so "z" must not appear
    // below. The clear afterwards drops the OnDisable entry this line causes.
    asleep->SetActive(false);
    journal.clear();
    int pauseHookCalls = 0;
    world.AddPauseHook([&](bool) { ++pauseHookCalls; });

    world.SetPaused(true);
    // Repeating the current state is no change: neither the behaviours nor the hook are told
    // twice. Quit below follows the same rule.
    world.SetPaused(true);
    EXPECT_THAT(journal, ElementsAre("r:Pause(true)", "c:Pause(true)"));
    EXPECT_EQ(pauseHookCalls, 1);
    journal.clear();
    root->BroadcastSpawn();
    root->BroadcastDespawn();
    EXPECT_THAT(journal, ElementsAre("r:OnSpawn", "c:OnSpawn", "r:OnDespawn", "c:OnDespawn"));
    journal.clear();
    world.Quit();
    world.Quit();
    EXPECT_THAT(journal, ElementsAre("r:Quit", "c:Quit"));
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(LifecycleTest, BehavioursThatCreateAndDestroyEachOtherEveryFrameStaySafe) {
    // Each spawner destroys the next object in line and replaces it with a new one.
    struct Churn : Behaviour {
        std::vector<Object*>* line;
        size_t slot;
        int* updates;
        Churn(std::vector<Object*>* line, size_t slot, int* updates)
            : line(line), slot(slot), updates(updates) {}
        void Update() override {
            ++*updates;
            // The line is a ring: from slot 63 the next is (63 + 1) % 64 = 0. The victim may or
            // may not have had its own Update in this frame.
            const size_t next = (slot + 1) % line->size();
            Object::Destroy((*line)[next]);
            Object* fresh = Object::Create("fresh");
            (*line)[next] = fresh;
            fresh->AddComponent<Churn>(line, next, updates);
        }
    };
    std::vector<Object*> line(64, nullptr);
    int updates = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        line[i] = Object::Create("churn");
        line[i]->AddComponent<Churn>(&line, i, &updates);
    }
    StepFrames(20);
    EXPECT_GT(updates, 20);
    // Each update destroys one object and puts one in its place, so once the frame has cleared the
    // dead ones the count is back at 64.
    EXPECT_EQ(world.Objects().size(), line.size());
}

TEST_F(LifecycleTest, FindAndComponentQueriesSkipInactiveAndDestroyed) {
    Object* root = Object::Create("root");
    Object* hidden = Object::Create("hidden", root);
    Object* shown = Object::Create("shown", root);
    Host* hiddenHost = hidden->AddComponent<Host>();
    Host* shownHost = shown->AddComponent<Host>();
    hidden->SetActive(false);

    // The hidden object comes first among the children, so the two calls differ just by the flag
    // that admits inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Host>(), shownHost);
    EXPECT_EQ(root->GetComponentInChildren<Host>(true), hiddenHost);
    std::vector<Host*> hosts;
    root->GetComponentsInChildren(hosts, true);
    EXPECT_THAT(hosts, ElementsAre(hiddenHost, shownHost));
    // The list still holds two entries from the call above; the query replaces them and doesn't
    // append.
    root->GetComponentsInChildren(hosts);
    EXPECT_THAT(hosts, ElementsAre(shownHost));
    // The search upwards starts at the object itself.
    EXPECT_EQ(shown->GetComponentInParent<Host>(), shownHost);
    EXPECT_EQ(Object::FindObjectOfType<Host>(), shownHost);
    // Several types in one walk: each list gets its own type, inactive objects left out.
    Add(hidden, "hidden");
    Recorder* rootRecorder = Add(root, "root");
    std::vector<Recorder*> recorders;
    Object::FindObjectsOfType(hosts, recorders);
    EXPECT_THAT(hosts, ElementsAre(shownHost));
    EXPECT_THAT(recorders, ElementsAre(rootRecorder));
    EXPECT_EQ(Object::Find("hidden"), nullptr);
    EXPECT_EQ(Object::Find("shown"), shown);

    Object::Destroy(shown);
    // No step is needed: a marked object drops out of queries at once, although it exists until
    // the end of the frame.
    EXPECT_EQ(Object::FindObjectOfType<Host>(), nullptr);
    EXPECT_EQ(Object::Find("shown"), nullptr);
}

TEST_F(LifecycleTest, AsGivesTheSameAnswerForAKindAlreadyMet) {
    Object* object = Object::Create("a");
    Component* host = object->AddComponent<Host>();
    Component* recorder = Add(object, "a");
    // The second round repeats the same questions, so an answer remembered from the first has to
    // hold for matches and mismatches alike.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Object::As<Host>(host), host);
        EXPECT_EQ(Object::As<Host>(recorder), nullptr);
        EXPECT_EQ(Object::As<Recorder>(recorder), recorder);
        EXPECT_EQ(Object::As<Recorder>(host), nullptr);
        // A base class counts as a match too, not just the exact type.
        EXPECT_NE(Object::As<Behaviour>(host), nullptr);
        EXPECT_NE(Object::As<Behaviour>(recorder), nullptr);
    }
}

TEST(WorldLifetime, TeardownDestroysEverythingAndTheNextWorldStartsEmpty) {
    // The journal is declared outside the world's scope because teardown still writes OnDestroy
    // into it.
    Journal journal;
    {
        World world;
        Object::Create("a")->AddComponent<Recorder>(&journal, "a");
        world.Step();
    }
    EXPECT_EQ(journal.back(), "a:OnDestroy");
    // A world gives up its place as the current one when it ends, which is what makes the last
    // part of this test possible.
    EXPECT_EQ(World::Current(), nullptr);
    {
        World world;
        EXPECT_EQ(World::Current(), &world);
        EXPECT_EQ(Object::Find("a"), nullptr);
        EXPECT_TRUE(world.Objects().empty());
    }
    Log::SetMuted(true);
    LogCapture log;
    // With no world to hold the object, Create logs an error and returns null.
    EXPECT_EQ(Object::Create("orphan"), nullptr);
    EXPECT_TRUE(log.HasError("no world is running"));
    Log::SetMuted(false);
}

}  // namespace
