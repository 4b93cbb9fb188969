/*
 * Checks when routines start, resume and end, and that their coroutine frames are freed. Small
 * routines write to a journal or count ticks while the fixture's world is stepped at 60 frames a
 * second, and the tests compare the frame numbers and the order of entries. An Alive in most
 * routines counts live frames, and the fixture expects that count to be zero when it is destroyed.
 * The last tests cover Invoke and InvokeRepeating, which follow other rules than routines when an
 * object is deactivated.
 */
#include "platform/engine/routine.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "recorder.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ElementsAre;

namespace {

// Counts live routine frames: one Alive lives in each, so a frame that is never destroyed
// shows up as a count that does not return to zero.
struct Alive {
    static inline int count = 0;
    Alive() { ++count; }
    ~Alive() { --count; }
    // A copy would not be counted when made but would be when destroyed, leaving the count too
    // low.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
};

// Finishes without waiting. The co_return is what makes it a coroutine, as it has no co_await.
Routine Note(Journal* journal, std::string text) {
    Alive alive;
    journal->push_back(text);
    co_return;
}

// The text is taken by value so that the coroutine frame owns it across the wait. The journal is
// only pointed to and must outlive the routine.
Routine WaitThenNote(Journal* journal, std::string text, double seconds) {
    Alive alive;
    co_await WaitForSeconds{seconds};
    journal->push_back(text + "@" + std::to_string(Time::frameCount()));
}

Routine Inner(Journal* journal) {
    Alive alive;
    journal->push_back("inner begins");
    co_await NextFrame{};
    co_await NextFrame{};
    journal->push_back("inner ends");
}

Routine Outer(Journal* journal) {
    Alive alive;
    journal->push_back("outer begins");
    co_await Inner(journal);
    journal->push_back("outer resumes");
    co_await Note(journal, "note");
    journal->push_back("outer ends");
}

// The first tick falls in StartRoutine, before the first wait, so after n frames there have been n
// + 1.
Routine Forever(int* ticks) {
    Alive alive;
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

// A chain of two frames, so Alive::count is 2 while it runs.
Routine NestedForever(int* ticks) {
    Alive alive;
    co_await Forever(ticks);
}

class RoutineTest : public WorldFixture {
protected:
    // The count is static and is reset for each test. Adding the recorder already writes its Awake
    // and OnEnable to the journal; its Start waits for the first step.
    RoutineTest() {
        Alive::count = 0;
        object = Object::Create("host");
        recorder = object->AddComponent<Recorder>(&journal, "b");
        host = object->AddComponent<Host>();
    }
    // Runs before the base class is torn down, so a routine still suspended at the end of a test
    // counts as a leak.
    ~RoutineTest() override { EXPECT_EQ(Alive::count, 0) << "a routine frame leaked"; }

    // A copy of the entries from mark on; mark must not exceed the journal's size.
    Journal Since(size_t mark) const { return Journal(journal.begin() + mark, journal.end()); }

    Journal journal;
    Object* object;
    Recorder* recorder;
    Host* host;
};

Routine FrameOrder(Journal* journal) {
    journal->push_back("started");
    co_await NextFrame{};
    journal->push_back("next frame");
    co_await EndOfFrame{};
    journal->push_back("end of frame");
    // Asked for at the end of a frame, this waits for the end of the next one instead of resuming
    // at once.
    co_await EndOfFrame{};
    journal->push_back("end of next frame");
}

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
    // Gets the recorder's Start out of the way before the mark is taken.
    Step();
    World::HookId render = world.AddRenderHook([&] { journal.push_back("render"); });
    // These hooks run after the routines waiting for EndOfFrame, so "store" follows "end of frame"
    // in the list.
    world.AddEndOfFrameHook([&] { journal.push_back("store"); });
    const size_t mark = journal.size();
    recorder->onUpdate = [&] {
        recorder->onUpdate = nullptr;
        host->StartRoutine(FrameOrder(&journal));
    };
    StepFrames(3);
    world.RemoveHook(render);
    EXPECT_THAT(
        Since(mark),
        ElementsAre(
            // Starts inside Update and runs to its first wait.
            "b:FixedUpdate", "b:Update", "started", "b:LateUpdate", "render", "store",
            // Next frame: resumes after Update, then waits for the end of this frame.
            "b:FixedUpdate", "b:Update", "next frame", "b:LateUpdate", "render", "end of frame",
            "store",
            // The frame after.
            "b:FixedUpdate", "b:Update", "b:LateUpdate", "render", "end of next frame", "store"));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCallerResumes) {
    host->StartRoutine(Outer(&journal));
    const size_t mark = journal.size();
    // Both routines have run up to the first wait inside StartRoutine, before any frame.
    EXPECT_THAT(journal, ElementsAre("b:Awake", "b:OnEnable", "outer begins", "inner begins"));
    StepFrames(1);
    EXPECT_EQ(Since(mark).size(), 3u);  // Start, Update, LateUpdate only
    Step();
    // Inner's second wait ends here, and the rest of the chain follows in the same frame, since
    // Note never waits.
    EXPECT_THAT(Since(mark + 3),
                ElementsAre("b:FixedUpdate", "b:Update", "inner ends", "outer resumes", "note",
                            "outer ends", "b:LateUpdate"));
    EXPECT_EQ(world.RoutineCount(), 0);
}

// The frame is the seconds times 60, rounded up, and at least 1: 0.51 * 60 = 30.6 gives 31.
struct SecondsCase {
    const char* name;
    double seconds;
    int frame;  // the frame in which it resumes, at 1/60 s a frame
};

TEST_F(RoutineTest, WaitForSecondsResumesInTheFrameThatReachesTheTime) {
    const SecondsCase cases[] = {
        {"zero waits a frame", 0.0, 1},
        {"half a second", 0.5, 30},
        {"between frames", 0.51, 31},
        {"one second", 1.0, 60},
    };
    Journal resumed;
    for (const SecondsCase& c : cases) {
        host->StartRoutine(WaitThenNote(&resumed, c.name, c.seconds));
    }
    // 1.1 s is 66 frames, enough for the longest wait. The cases are in order of time, so the
    // entries line up with them by index.
    StepSeconds(1.1);
    ASSERT_EQ(resumed.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(resumed[i], std::string(cases[i].name) + "@" + std::to_string(cases[i].frame));
    }
}

Routine Scaled(Journal* journal) {
    co_await WaitForSeconds{1.0};
    journal->push_back("game second @" + std::to_string(Time::frameCount()));
}

Routine Realtime(Journal* journal) {
    co_await WaitForSecondsRealtime{1.0};
    journal->push_back("real second @" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTheTimeScale) {
    // Each frame now adds 1/120 s of game time, so a game second takes 120 frames and a real one
    // still takes 60.
    Time::SetTimeScale(0.5);
    Journal resumed;
    host->StartRoutine(Scaled(&resumed));
    host->StartRoutine(Realtime(&resumed));
    StepSeconds(2.5);
    EXPECT_THAT(resumed, ElementsAre("real second @60", "game second @120"));
}

// The flag is passed by pointer, so the conditions see what the test changes later. A condition
// that already holds does not suspend the routine, hence frame 0.
Routine Conditions(Journal* journal, const bool* open) {
    co_await WaitUntil{[] { return true; }};
    journal->push_back("until true: no wait @" + std::to_string(Time::frameCount()));
    co_await WaitUntil{[open] { return *open; }};
    journal->push_back("opened @" + std::to_string(Time::frameCount()));
    co_await WaitWhile{[open] { return *open; }};
    journal->push_back("closed @" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, ConditionsAreCheckedEveryFrame) {
    bool open = false;
    Journal resumed;
    host->StartRoutine(Conditions(&resumed, &open));
    StepFrames(3);
    // Set after frame 3, so frame 4 is the first to see it; cleared after frame 5, it is seen in
    // frame 6.
    open = true;
    StepFrames(2);
    open = false;
    Step();
    EXPECT_THAT(resumed, ElementsAre("until true: no wait @0", "opened @4", "closed @6"));
}

TEST_F(RoutineTest, StopRoutineEndsTheWholeChainOfAwaitedRoutines) {
    int ticks = 0;
    RoutineHandle handle = host->StartRoutine(NestedForever(&ticks));
    StepFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(Alive::count, 2);
    EXPECT_TRUE(host->IsRoutineRunning(handle));
    // The frames are destroyed within this call, inner and outer alike, not at the next step.
    host->StopRoutine(handle);
    EXPECT_EQ(Alive::count, 0);
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    StepFrames(2);
    EXPECT_EQ(ticks, 4);
    host->StopRoutine(handle);  // a finished handle is ignored
    host->StopRoutine(RoutineHandle{});
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostEndsItsRoutines) {
    int first = 0;
    int second = 0;
    Object* other = Object::Create("other");
    Host* otherHost = other->AddComponent<Host>();
    host->StartRoutine(NestedForever(&first));
    otherHost->StartRoutine(NestedForever(&second));
    Step();
    // Takes effect at once and ends the first chain, which brings the count from 4 down to 2.
    object->SetActive(false);
    Object::Destroy(other);
    EXPECT_EQ(Alive::count, 2);  // the destroyed one ends with its object, at the end of frame
    Step();
    EXPECT_EQ(Alive::count, 0);
    EXPECT_EQ(first, 2);
    // One tick at the start and one in the first step: the chain on the destroyed object is not
    // resumed again in the second.
    EXPECT_EQ(second, 2);
    // Activating the object again does not bring its routines back.
    object->SetActive(true);
    Step();
    EXPECT_EQ(first, 2);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDeactivateItsHost) {
    struct SelfStopper : Behaviour {
        RoutineHandle handle;
        int steps = 0;
        Routine Run() {
            Alive alive;
            ++steps;
            co_await NextFrame{};
            ++steps;
            // The handle is set by now, because the first part of Run ends at a wait before
            // StartRoutine returns. The running routine goes on to its next co_await and is not
            // resumed from there, so steps stays at 2.
            StopRoutine(handle);
            co_await NextFrame{};
            ++steps;
        }
        Routine Hide() {
            Alive alive;
            co_await NextFrame{};
            // Ends the routines of this host, including the one making the call, so the increment
            // below is never reached.
            gameObject()->SetActive(false);
            co_await NextFrame{};
            ++steps;
        }
    };
    auto* stopper = object->AddComponent<SelfStopper>();
    stopper->handle = stopper->StartRoutine(stopper->Run());
    stopper->StartRoutine(stopper->Hide());
    StepFrames(4);
    EXPECT_EQ(stopper->steps, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithAnErrorLine) {
    Log::SetMuted(true);
    LogCapture log;
    object->SetActive(false);
    int ticks = 0;
    EXPECT_FALSE(host->StartRoutine(Forever(&ticks)).IsValid());
    EXPECT_TRUE(log.HasError("inactive"));
    // Forever was called to make the routine, but its body does not begin until a start succeeds.
    EXPECT_EQ(ticks, 0);
    Log::SetMuted(false);
}

Routine Thrower(int* after) {
    Alive alive;
    co_await NextFrame{};
    throw std::runtime_error("bad data");
    ++*after;
}

// The exception comes out of the co_await here, so the increment is skipped; swallowing it on the
// way would leave after at 1.
Routine AwaitsThrower(int* after) {
    Alive alive;
    co_await Thrower(after);
    ++*after;
}

TEST_F(RoutineTest, AnExceptionEndsTheChainWithAnErrorLine) {
    Log::SetMuted(true);
    LogCapture log;
    int after = 0;
    host->StartRoutine(AwaitsThrower(&after));
    // The exception must not reach the caller of StepFrames; it becomes an error line holding its
    // message.
    StepFrames(3);
    EXPECT_TRUE(log.HasError("bad data"));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(world.RoutineCount(), 0);
    Log::SetMuted(false);
}

TEST_F(RoutineTest, TearingDownTheWorldDestroysSuspendedRoutines) {
    int ticks = 0;
    {
        World inner;
        // While the inner world lives it is the current one, so the object is created there and
        // not in the fixture's world.
        Object::Create("h")->AddComponent<Host>()->StartRoutine(NestedForever(&ticks));
        inner.StepFrames(2);
        EXPECT_EQ(Alive::count, 2);
    }
    EXPECT_EQ(Alive::count, 0);
    EXPECT_EQ(World::Current(), &world);
}

TEST_F(RoutineTest, InvokeCallsOnceAfterTheDelay) {
    std::vector<int> calls;
    host->Invoke([&] { calls.push_back(Time::frameCount()); }, 0.25f);
    EXPECT_TRUE(host->IsInvoking());
    StepSeconds(1.0);
    // 0.25 s * 60 = frame 15.
    EXPECT_THAT(calls, ElementsAre(15));
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, InvokeRepeatingKeepsItsRhythmAndCatchesUp) {
    std::vector<int> slow;
    std::vector<int> fast;
    host->InvokeRepeating([&] { slow.push_back(Time::frameCount()); }, 0.5f, 0.25f);
    // A period shorter than a frame fires several times in one frame.
    host->InvokeRepeating([&] { fast.push_back(Time::frameCount()); }, 0.0f, 0.005f);
    StepSeconds(1.0);
    // First at 0.5 s, frame 30, then every 15 frames. The next call would be at frame 75.
    EXPECT_THAT(slow, ElementsAre(30, 45, 60));
    // One second holds 1 / 0.005 = 200 periods; the margin of one allows for the call at 0 s and
    // for rounding.
    EXPECT_GE(fast.size(), 199u);
    EXPECT_LE(fast.size(), 201u);
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
    StepSeconds(1.0);
    EXPECT_EQ(slow.size(), 3u);
}

TEST_F(RoutineTest, InvokesSurviveDeactivationEndWithTheBehaviourAndMayCancelThemselves) {
    int calls = 0;
    host->InvokeRepeating([&] { ++calls; }, 0.0f, 0.1f);
    // Unlike routines, invokes keep running on an inactive object.
    object->SetActive(false);
    StepFrames(7);
    EXPECT_EQ(calls, 2);  // at 0 s (the first frame) and at 0.1 s
    Recorder* self = recorder;
    int selfCalls = 0;
    self->InvokeRepeating(
        [&] {
            ++selfCalls;
            self->CancelInvoke();
        },
        0.0f, 0.001f);
    // A period of 1 ms would make up for about 16 calls in each frame, so cancelling from inside
    // the call has to stop the catching up as well.
    StepFrames(3);
    EXPECT_EQ(selfCalls, 1);
    // Destroys only the component, and its invokes end with it. The count is read after the step
    // in which that happens.
    Object::Destroy(host);
    Step();
    const int before = calls;
    StepFrames(3);
    EXPECT_EQ(calls, before);
}

TEST_F(RoutineTest, InvokeRepeatingWithoutAPeriodCallsOnceWithAnErrorLine) {
    Log::SetMuted(true);
    LogCapture log;
    int calls = 0;
    // A period of zero would never finish catching up, so the call is made once, after the delay,
    // and an error is logged.
    host->InvokeRepeating([&] { ++calls; }, 0.1f, 0.0f);
    StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.HasError("InvokeRepeating"));
    Log::SetMuted(false);
}

}  // namespace
