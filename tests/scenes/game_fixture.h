// The real game, headless, in a test: a fresh world on a temporary data folder with the store,
// the local services and the four scenes, booted from scene 0 the way the app starts. Restart
// ends the run (quit, store closed) and boots a new world on the same folder, as the next
// launch of the app would.
#pragma once

#include "core/game_events_manager.h"
#include "core/raycast_button_push.h"
#include "liveops/adaptation.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "progression/upgrade_manager.h"
#include "scenes/game_scenes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameFixture : public ::testing::Test {
protected:
    void TearDown() override { Shutdown(); }

    /// Boots a new world on the data folder and steps until the game scene is playable.
    void Boot() {
        Random::InitState(7);
        world.emplace();
        DataFolder::SetCurrent(data.Path());
        ASSERT_TRUE(Prefs::Open(data.Path()));
        world->AddEndOfFrameHook([] { Prefs::Tick(Time::realtimeSinceStartupAsDouble()); });
        world->AddPauseHook([](bool paused) {
            if (paused) Prefs::OnPause();
        });
        world->AddQuitHook([] { Prefs::Close(); });
        ServicesSetup setup;
        setup.dataFolder = data.Path();
        setup.remoteArguments = remoteArguments;
        Services::Configure(std::move(setup));
        world->AddInputHook([] { Services::Tick(Time::unscaledDeltaTime()); });
        RegisterGameScenes();
        SceneManager::LoadScene(GameScenes::kBootstrap);
        ASSERT_TRUE(StepUntil(Playable, 10.0)) << "the game scene never became playable";
    }

    /// Quits (the store commits and closes) and tears the world down.
    void Shutdown() {
        if (!world) return;
        world->Quit();
        world.reset();
        Services::Reset();
    }

    void Restart() {
        Shutdown();
        Boot();
    }

    /// A player who has met every feature: every group of the reveal stored, and shown now.
    static void RevealEveryFeature() {
        Adaptation* reveal = Adaptation::Instance();
        for (int id = 0; id < Adaptation::kGroupCount; ++id) {
            Adaptation::SetStatus(id);
            if (reveal != nullptr) reveal->uiGroups[static_cast<size_t>(id)].SetShown(true);
        }
    }

    /// The game scene is up and its clock has started the managers (the upgrades are loaded).
    static bool Playable() {
        const UpgradeManager* upgrades = UpgradeManager::Active();
        return SceneManager::ActiveSceneIndex() == GameScenes::kGame && upgrades != nullptr &&
               !upgrades->allUpgrades.empty();
    }

    /// Steps frames until `done` holds, at most `maxSeconds` of game time; whether it did.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        const int frames = static_cast<int>(maxSeconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world->Step();
        }
        return done();
    }
    void StepSeconds(double seconds) { world->StepSeconds(seconds); }

    /// The screen pixel (top-left origin) the main camera sees a world point at.
    static glm::vec2 ScreenPoint(glm::vec3 point) {
        const glm::vec3 screen = Camera::Main()->WorldToScreenPoint(point);
        return {screen.x, screen.y};
    }
    static glm::vec2 ButtonScreenPoint() {
        return ScreenPoint(RaycastButtonPush::Active()->button->Position());
    }

    TempDir data;
    /// Remote values for the next Boot, each "key=value" as on the command line.
    std::vector<std::string> remoteArguments;
    std::optional<World> world;
};
