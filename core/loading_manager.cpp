/*
 * Replaces the running game scene by way of a small loading scene and shows how far the load has
 * come. ReloadScene starts a single routine that puts the screen up, changes scene twice and takes
 * the screen down. The routine's handle doubles as the guard against a second reload, so it is
 * reset at the end.
 */
#include "core/loading_manager.h"

#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <fmt/format.h>

#include <memory>

void LoadingManager::Awake() {
    if (!Singleton<LoadingManager>::Register(this, SingletonPolicy::KeepFirst)) return;
    // The reload runs as a routine of this object, which therefore has to survive the scene
    // changes it makes. A duplicate manager has returned above and is not kept.
    Object::DontDestroyOnLoad(gameObject());
    if (loadingScreen != nullptr) loadingScreen->SetActive(false);
}

void LoadingManager::ReloadScene() {
    if (IsRoutineRunning(loadingRoutine)) return;
    loadingRoutine = StartRoutine(LoadSceneAsync(GAME_SCENE_INDEX));
}

Routine LoadingManager::LoadSceneAsync(int sceneIndex) {
    ShowLoading();
    SceneManager::LoadScene(LOADING_SCENE_INDEX);
    co_await WaitForSeconds(kLoadingSceneSeconds);

    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneIndex);
    if (loadingBar != nullptr) loadingBar->fillAmount = 0.0f;
    if (loadingProgress != nullptr) loadingProgress->text = "0%";
    while (!load->isDone) {
        // Polled once per frame until the load is done.
        UpdateUI(load->progress);
        co_await NextFrame{};
    }
    HideLoading();
}

void LoadingManager::ShowLoading() {
    loading = true;
    if (loadingBar != nullptr) loadingBar->fillAmount = 0.0f;
    if (loadingProgress != nullptr) loadingProgress->text = "0.0 %";
    if (loadingScreen != nullptr) loadingScreen->SetActive(true);
}

void LoadingManager::HideLoading() {
    loading = false;
    if (loadingScreen != nullptr) loadingScreen->SetActive(false);
    // Called from the reload itself at its end too, where stopping it only ends it as it
    // returns.
    StopRoutine(loadingRoutine);
    loadingRoutine = {};
}

void LoadingManager::UpdateUI(float progress) {
    // A load progress of 0.5 fills the bar to 0.6 and reads "60 %".
    const float shown = progress + 0.1f;
    if (loadingBar != nullptr) loadingBar->fillAmount = shown;
    if (loadingProgress != nullptr) loadingProgress->text = fmt::format("{:.0f} %", shown * 100.0f);
}
