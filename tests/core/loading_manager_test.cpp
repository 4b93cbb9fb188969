/*
 * Follows a reload of the game scene: a loading screen appears, the loading scene becomes active,
 * the game scene is loaded in the background, and the screen hides again. The fixture registers
 * stand-alone builders for both scenes and counts how often the game scene is built. Since SetUp
 * loads it once, a single completed reload brings the count to 2.
 */
#include "core/loading_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/world_fixture.h"

namespace {

class LoadingTest : public WorldFixture {
protected:
    // Static, so that the scene builder can count without capturing the fixture. It outlives a
    // test and is reset in SetUp.
    static inline int gameBuilds = 0;

    void SetUp() override {
        gameBuilds = 0;
        SceneManager::Register(1, "Game", [](int) {
            ++gameBuilds;
            Object::Create("Table");
        });
        SceneManager::Register(LoadingManager::LOADING_SCENE_INDEX, "Loading",
                               [](int) { Object::Create("LoadingBackdrop"); });
        // Spreads the background load over several frames, so that there is progress to show
        // before it ends.
        SceneManager::SetAsyncLoadFrames(4);

        // Built inactive so that its screen is set when it wakes.
        Object* root = Object::Create("Loading");
        root->SetActive(false);
        // The screen is a child of the manager's object, so hiding it leaves the manager itself
        // active.
        screen = Object::Create("Screen", root);
        manager = root->AddComponent<LoadingManager>();
        manager->loadingScreen = screen;
        manager->loadingProgress = Object::Create("Progress", screen)->AddComponent<Text>();
        manager->loadingBar = Object::Create("Bar", screen)->AddComponent<Image>();
        root->SetActive(true);
        SceneManager::LoadScene(1);
    }

    Object* screen = nullptr;
    LoadingManager* manager = nullptr;
};

TEST_F(LoadingTest, ReloadsTheGameSceneThroughTheLoadingSceneShowingItsProgress) {
    EXPECT_FALSE(screen->ActiveSelf()) << "hidden at creation";
    EXPECT_FALSE(LoadingManager::IsLoading());

    manager->ReloadScene();
    EXPECT_TRUE(LoadingManager::IsLoading());
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_EQ(manager->loadingProgress->text, "0.0 %");
    EXPECT_EQ(manager->loadingBar->fillAmount, 0.0f);
    // The loading scene becomes active on the next frame, not inside ReloadScene.
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), LoadingManager::LOADING_SCENE_INDEX);

    std::vector<std::string> shown;
    while (LoadingManager::IsLoading() && shown.size() < 100) {
        Step();
        // Records a text only when it changes, so the many frames at "0.0 %" make one entry.
        if (shown.empty() || shown.back() != manager->loadingProgress->text)
            shown.push_back(manager->loadingProgress->text);
    }
    // Stops the test here if there are too few entries, as the lines below index into them.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "0.0 %") << "the half second on the loading scene";
    EXPECT_EQ(shown[1], "10 %") << "as soon as the background load starts";
    EXPECT_FALSE(LoadingManager::IsLoading());
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(gameBuilds, 2);
    EXPECT_FALSE(manager->gameObject()->IsDestroyed()) << "it survives both loads";
}

TEST_F(LoadingTest, AReloadAskedWhileOneRunsIsIgnored) {
    manager->ReloadScene();
    // 0.3 s is inside the half second spent on the loading scene. The next 0.25 s brings the total
    // to 0.55 s, just past it, when the background load has begun but not finished.
    StepSeconds(0.3);
    manager->ReloadScene();  // on the loading scene
    StepSeconds(0.25);
    ASSERT_TRUE(LoadingManager::IsLoading());
    manager->ReloadScene();  // during the background load
    StepSeconds(1.0);
    EXPECT_FALSE(LoadingManager::IsLoading());
    // One build from SetUp and one from the first reload; a request that was queued instead of
    // dropped would add another.
    EXPECT_EQ(gameBuilds, 2);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);

    manager->ReloadScene();
    StepSeconds(1.0);
    EXPECT_EQ(gameBuilds, 3) << "the next reload runs again";
}

}  // namespace
