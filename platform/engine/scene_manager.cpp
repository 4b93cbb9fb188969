/*
 * Registers scenes in the running world and starts loads by index or name. The scene table and
 * load requests live in the world, so each call looks it up afresh. Calls that change something
 * log an error without a world, while queries quietly return -1, 0, an empty name or false.
 */
#include "platform/engine/scene_manager.h"

#include "platform/engine/world.h"
#include "platform/log/log.h"

#include <algorithm>

namespace {

World* RunningWorld(const char* what) {
    World* world = World::Current();
    if (world == nullptr) Log::Error("SceneManager::{} needs a running world", what);
    return world;
}

}  // namespace

void SceneManager::Register(int index, std::string name, SceneBuilder builder) {
    if (World* world = RunningWorld("Register")) {
        // Registering an index again replaces its earlier scene.
        world->scenes[index] = World::Scene{std::move(name), std::move(builder)};
    }
}

void SceneManager::LoadScene(int index) {
    World* world = RunningWorld("LoadScene");
    if (world == nullptr || world->tearingDown) return;
    if (!world->scenes.contains(index)) {
        Log::Error("Scene {} is not registered", index);
        return;
    }
    // Building now could change objects that a frame or another operation is still walking. Only
    // one request is held: asking for 2 and then 3 leaves 3 pending.
    if (world->inFrame || world->busy > 0) {
        world->pendingSceneLoad = index;
    } else {
        world->BuildScene(index);
    }
}

void SceneManager::LoadScene(std::string_view name) {
    World* world = RunningWorld("LoadScene");
    if (world == nullptr) return;
    for (const auto& [index, scene] : world->scenes) {
        if (scene.name == name) {
            LoadScene(index);
            // Leaves the loop at once, since a load built on the spot may run code that changes
            // the table.
            return;
        }
    }
    Log::Error("Scene {} is not registered", name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto operation = std::make_shared<AsyncOperation>();
    World* world = RunningWorld("LoadSceneAsync");
    if (world == nullptr || !world->scenes.contains(index)) {
        if (world != nullptr) Log::Error("Scene {} is not registered", index);
        // A failed request returns a finished operation instead of null, so a caller waiting for
        // isDone does not wait forever.
        operation->progress = 1.0f;
        operation->isDone = true;
        return operation;
    }
    // The two lists run in parallel: an operation and its scene index share a position.
    world->asyncLoads.push_back(operation);
    world->asyncLoadScenes.push_back(index);
    return operation;
}

int SceneManager::ActiveSceneIndex() {
    World* world = World::Current();
    return world != nullptr ? world->activeScene : -1;
}

int SceneManager::ScenesBuilt() {
    World* world = World::Current();
    return world != nullptr ? world->scenesBuilt : 0;
}

std::string SceneManager::ActiveSceneName() {
    World* world = World::Current();
    if (world == nullptr) return {};
    auto it = world->scenes.find(world->activeScene);
    return it != world->scenes.end() ? it->second.name : std::string();
}

bool SceneManager::IsRegistered(int index) {
    World* world = World::Current();
    return world != nullptr && world->scenes.contains(index);
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    if (World* world = RunningWorld("SetAsyncLoadFrames")) {
        // Zero and negative counts become 1.
        world->asyncLoadFrames = std::max(1, frames);
    }
}
