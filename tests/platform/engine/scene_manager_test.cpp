/*
 * Checks loading scenes at once, at the end of a frame and step by step, and what outlives the
 * change. The fixture registers builders that note their index and create one named object, so the
 * tests can read from built and Names() which scene was made and what is left. The registry and
 * the active scene belong to the world, so each test starts with its own.
 */
#include "platform/engine/scene_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "recorder.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

class SceneManagerTest : public WorldFixture {
protected:
    SceneManagerTest() {
        // Index 2 is left out, so the indices have a gap and are not simply positions in a list.
        for (int index : {0, 1, 3}) {
            SceneManager::Register(index, "scene" + std::to_string(index), [this](int i) {
                built.push_back(i);
                Object::Create("from scene " + std::to_string(i));
            });
        }
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& object : world.Objects())
            names.push_back(object->name);
        return names;
    }

    std::vector<int> built;
};

TEST_F(SceneManagerTest, LoadingReplacesEverythingButTheSurvivors) {
    // Scene 0 is built before this call returns, which the next line relies on.
    SceneManager::LoadScene(0);  // no frame running: at once
    EXPECT_THAT(built, ElementsAre(0));
    Object* keeper = Object::Create("keeper");
    Object* keeperChild = Object::Create("keeper child", keeper);
    // Marking the child is enough to keep its parent too, as the check on keeper below shows.
    Object::DontDestroyOnLoad(keeperChild);  // keeps the whole hierarchy
    Host* host = keeper->AddComponent<Host>();
    int ticks = 0;
    struct Counter {
        static Routine Count(int* ticks) {
            for (;;) {
                ++*ticks;
                co_await NextFrame{};
            }
        }
    };
    host->StartRoutine(Counter::Count(&ticks));
    Object::Create("loose");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "scene0");

    Journal journal;
    // "loose" was created last, so it is at the back of the list.
    world.Objects().back()->AddComponent<Recorder>(&journal, "loose");
    world.AddEndOfFrameHook([&] { journal.push_back("end of frame"); });
    struct Loader : Behaviour {
        void Update() override {
            // Asked for inside a frame, so the load waits until that frame is over. The test on
            // the frame number keeps later updates from loading again.
            if (Time::frameCount() == 2) SceneManager::LoadScene(1);
        }
    };
    keeper->AddComponent<Loader>();
    StepFrames(2);
    // Frame 2 ran to its end before the scene changed.
    EXPECT_EQ(journal[journal.size() - 3], "end of frame");
    // The object is destroyed after the end-of-frame hooks of frame 2, with one more entry of its
    // own in between.
    EXPECT_EQ(journal.back(), "loose:OnDestroy");
    EXPECT_THAT(built, ElementsAre(0, 1));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_THAT(Names(), UnorderedElementsAre("keeper", "keeper child", "from scene 1"));
    EXPECT_TRUE(keeper->IsDontDestroyOnLoad());
    Step();
    // One tick at the start, two in the first two frames and one after the load.
    EXPECT_EQ(ticks, 4);  // routines on survivors go on
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::LoadScene(0);
    // Loading fills progress up to 0.9, so three frames add 0.3 each. It then stays at 0.9 until
    // activation is allowed.
    SceneManager::SetAsyncLoadFrames(3);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(1);
    load->allowSceneActivation = false;
    int completed = 0;
    load->completed = [&] { ++completed; };
    EXPECT_FLOAT_EQ(load->progress, 0.0f);
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Step();
        progress.push_back(load->progress);
    }
    EXPECT_THAT(progress, ElementsAre(::testing::FloatEq(0.3f), ::testing::FloatEq(0.6f),
                                      ::testing::FloatEq(0.9f), ::testing::FloatEq(0.9f),
                                      ::testing::FloatEq(0.9f)));
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    load->allowSceneActivation = true;
    // Activation needs a further step after the flag is set; that step builds the scene, sets
    // isDone and calls completed once.
    Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_THAT(Names(), ElementsAre("from scene 1"));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithAnErrorLine) {
    Log::SetMuted(true);
    LogCapture log;
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(7);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(8);
    // A refused load still returns an operation, already done, so a caller waiting on it does not
    // wait forever.
    EXPECT_TRUE(load->isDone);
    SceneManager::LoadScene("nowhere");
    Step();
    // One each for index 7, index 8 and the unknown name; the active scene is left as it was.
    EXPECT_EQ(log.ErrorCount(), 3);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    SceneManager::LoadScene("scene3");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 3);
    Log::SetMuted(false);
}

TEST(SceneRegistry, BelongsToItsWorld) {
    {
        World world;
        SceneManager::Register(1, "game", [](int) {});
        EXPECT_TRUE(SceneManager::IsRegistered(1));
    }
    // The first world has ended with its block, and its registrations with it. With nothing
    // loaded, the active index is -1.
    World next;
    EXPECT_FALSE(SceneManager::IsRegistered(1));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
}

}  // namespace
