// The loading screen shown while the game scene reloads (after a change of world): the current
// scene makes way for the small loading scene at once, then the game scene loads in the
// background with its progress on a bar and in a text. It lives in the bootstrap scene and
// survives every scene load; while it loads, button and coin input ignore fingers.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

class Image;
class Object;
class Text;

class LoadingManager : public Behaviour {
public:
    static LoadingManager* Instance() { return Singleton<LoadingManager>::Get(); }

    static constexpr int LOADING_SCENE_INDEX = 3;
    static constexpr int GAME_SCENE_INDEX = 1;
    /// Seconds the loading scene shows before the game scene starts loading.
    static constexpr float kLoadingSceneSeconds = 0.5f;

    /// Whether the loading screen is up (false while there is no loading manager).
    static bool IsLoading() {
        const LoadingManager* manager = Instance();
        return manager != nullptr && manager->loading;
    }

    /// The screen, its progress text and its bar. Set them before the object wakes (build it
    /// inactive), so the screen starts hidden.
    Object* loadingScreen = nullptr;
    Text* loadingProgress = nullptr;
    Image* loadingBar = nullptr;
    bool loading = false;

    /// Registers the first instance, keeps it across scene loads and hides the screen.
    void Awake() override;

    /// Reloads the game scene through the loading scene; ignored while a reload runs.
    void ReloadScene();
    /// Puts the screen up at 0: bar empty, "0.0 %".
    void ShowLoading();
    /// Takes the screen down and ends the reload.
    void HideLoading();
    /// Shows the background load's `progress` (0 to 1) plus a tenth, on the bar and as a
    /// percentage ("{0:F0} %").
    void UpdateUI(float progress);

private:
    Routine LoadSceneAsync(int sceneIndex);

    RoutineHandle loadingRoutine;
};
