/*
 * Ties each scene index to the builder that fills that scene; the lambdas ignore their int
 * argument and drop whatever the builder returns, such as the parts from GameScene::Build.
 */
#include "scenes/game_scenes.h"

#include "platform/engine/scene_manager.h"
#include "scenes/bootstrap_scene.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/reset_scene.h"

void RegisterGameScenes() {
    SceneManager::Register(GameScenes::kBootstrap, "Bootstrap",
                           [](int) { BootstrapScene::Build(); });
    SceneManager::Register(GameScenes::kGame, "Game", [](int) { GameScene::Build(); });
    SceneManager::Register(GameScenes::kReset, "Reset", [](int) { ResetScene::Build(); });
    SceneManager::Register(GameScenes::kLoading, "Loading", [](int) { LoadingScene::Build(); });
}
