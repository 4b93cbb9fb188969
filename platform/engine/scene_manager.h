// Scenes by index: each is built by a function registered for the running world. Loading a
// scene destroys every object not kept with DontDestroyOnLoad, then builds the new one, at once
// or in the background over several frames with progress.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

using SceneBuilder = std::function<void(int sceneIndex)>;

/// A scene loading in the background. The engine fills in progress and isDone; the caller may
/// hold activation back with allowSceneActivation.
struct AsyncOperation {
    /// 0 to 0.9 while loading; 1 once the scene is active.
    float progress = 0.0f;
    bool isDone = false;
    /// While false, the load stops at 0.9 and the scene is not activated.
    bool allowSceneActivation = true;
    /// Called once, right after the scene was built.
    std::function<void()> completed;
};

class SceneManager {
public:
    /// Registers (or replaces) the builder of scene `index` in the running world.
    static void Register(int index, std::string name, SceneBuilder builder);
    /// Replaces the current scene by scene `index` at the end of this frame (at once when no
    /// frame is running). An unknown index logs an error line and changes nothing.
    static void LoadScene(int index);
    static void LoadScene(std::string_view name);
    /// Loads scene `index` over the next frames; see AsyncOperation. An unknown index logs an
    /// error line and returns an operation that is already done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    /// The scene last built (-1 before any).
    static int ActiveSceneIndex();
    /// How many scenes the running world has built so far: a callback that captured objects of
    /// the scene then active can tell whether they are gone since.
    static int ScenesBuilt();
    static std::string ActiveSceneName();
    static bool IsRegistered(int index);
    /// How many frames a background load takes before it can activate (at least 1; default 4).
    static void SetAsyncLoadFrames(int frames);
};
