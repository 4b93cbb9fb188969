/*
 * Keeps the player's current world and watches for the next one to open. Awake sorts the worlds,
 * restores the stored index and visit flags, and works out the first unvisited world; Initialize
 * then applies the skin and checks that world at once and again on each button press. Entering a
 * world only stores its index and reloads the scene, so the next Awake is what marks it visited
 * and moves the target on. World ids are positions in the sorted list and are part of the stored
 * keys.
 */
#include "progression/world_manager.h"

#include "core/button_anim_manager.h"
#include "core/game_events_manager.h"
#include "core/i_offline_reward.h"
#include "core/loading_manager.h"
#include "core/material_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "progression/progression_data.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr int kWiggle = Animator::StringToHash("wiggle");

// A missing renderer or material leaves the pipe part as it is.
void Wear(MeshRenderer* renderer, const std::shared_ptr<Material>& material) {
    if (renderer != nullptr && material != nullptr) renderer->SetSharedMaterial(material);
}

}  // namespace

std::string WorldManager::VisitKey(int worldId) {
    return fmt::format("{0}_{1}", LAST_LOADED_WORLD_INDEX, worldId);
}

WorldManager::WorldManager() : allWorldData(ProgressionData::Worlds()) {}

int WorldManager::LastWorldId() {
    const WorldManager* manager = Active();
    return manager != nullptr ? manager->GetLastUnlockedWorldId() : 0;
}

const WorldData* WorldManager::Current() {
    const WorldManager* manager = Active();
    if (manager == nullptr || !manager->IsWorld(manager->lastLoadedWorldIndex)) return nullptr;
    return &manager->allWorldData[static_cast<size_t>(manager->lastLoadedWorldIndex)];
}

bool WorldManager::IsWorld(int worldId) const {
    return worldId >= 0 && worldId < static_cast<int>(allWorldData.size());
}

void WorldManager::Awake() {
    // A second manager stops here, before it touches the stored state or shows any decoration.
    if (!Singleton<WorldManager>::Register(this, SingletonPolicy::KeepFirst)) return;
    Hook<IWorlds>::Register(this);
    const ButtonAnimManager* animations = ButtonAnimManager::Instance();
    const KeyAnimPair* style = animations != nullptr ? animations->ActivePair() : nullptr;
    if (mapButtonAnim != nullptr && style != nullptr) mapButtonAnim->SetController(style->anim);

    if (!worldsSorted) {
        // Must come before anything that uses an index, since the visit keys and the stored world
        // refer to sorted positions. The stable sort keeps worlds with equal worldOrder in their
        // loaded order, so their ids stay the same from run to run.
        std::stable_sort(allWorldData.begin(), allWorldData.end(), WorldDataComparer());
        worldsSorted = true;
    }
    const int count = static_cast<int>(allWorldData.size());
    hasVisitedWorld.assign(allWorldData.size(), false);
    for (int i = 0; i < count; ++i)
        hasVisitedWorld[static_cast<size_t>(i)] = i == 0 || Prefs::GetFlag(VisitKey(i));

    lastLoadedWorldIndex = Prefs::GetInt(LAST_LOADED_WORLD_INDEX, 0);
    if (count > 0 && !IsWorld(lastLoadedWorldIndex)) {
        Log::Error("{}: {} is not one of the {} worlds; using world 0", LAST_LOADED_WORLD_INDEX,
                   lastLoadedWorldIndex, count);
        lastLoadedWorldIndex = 0;
    }
    // Needs hasVisitedWorld filled, and must precede the search below: with worlds 0 and 1 visited
    // and world 2 just entered, the next target is 3; searched earlier, it would still be 2.
    WorldVisited(lastLoadedWorldIndex);

    nextLockedWorld = -1;
    for (int i = 1; i < count; ++i) {
        if (!hasVisitedWorld[static_cast<size_t>(i)]) {
            nextLockedWorld = i;
            break;
        }
    }
    for (size_t i = 0; i < worldDecors_sorted.size(); ++i) {
        if (worldDecors_sorted[i] != nullptr)
            worldDecors_sorted[i]->SetActive(static_cast<int>(i) == lastLoadedWorldIndex);
    }
}

void WorldManager::OnDestroy() {
    if (subscribed) {
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnButtonPressed.Unsubscribe(this, &WorldManager::CheckNextWorldUnlocked);
    }
    Singleton<WorldManager>::Unregister(this);
}

void WorldManager::Initialize() {
    UpdateWorldSkin();
    // Checks at once, because the level may already be high enough from an earlier session,
    // without waiting for a press.
    CheckNextWorldUnlocked();
    // A repeated call refreshes the skin but does not subscribe twice. Without an events hub the
    // flag stays false, so a later call can still subscribe.
    if (subscribed) return;
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnButtonPressed.Subscribe(this, &WorldManager::CheckNextWorldUnlocked);
        subscribed = true;
    }
}

// Stops at the first locked world, even if a later one is open. With required levels 0, 10, 20 and
// 30 and a button level of 25, world 3 is the first locked, so the result is 2. World 0 is not
// tested, and an empty list gives 0.
int WorldManager::GetLastUnlockedWorldId() const {
    const int count = static_cast<int>(allWorldData.size());
    for (int i = 1; i < count; ++i) {
        if (!allWorldData[static_cast<size_t>(i)].IsUnlocked()) return i - 1;
    }
    return std::max(0, count - 1);
}

int WorldManager::GetWorldId(const WorldData* world) const {
    for (size_t i = 0; i < allWorldData.size(); ++i) {
        // Compares addresses, not contents, so a copy of a record gives -1.
        if (&allWorldData[i] == world) return static_cast<int>(i);
    }
    return -1;
}

void WorldManager::WorldVisited(int worldId) {
    if (!IsWorld(worldId) || hasVisitedWorld[static_cast<size_t>(worldId)]) return;
    hasVisitedWorld[static_cast<size_t>(worldId)] = true;
    Services::Analytics().NewDesignEvent("tracker:lastWorldUnlocked", worldId);
    Prefs::SetInt(VisitKey(worldId), 1);
}

// Checks only that the index exists; whether the world is open is for the caller to test, as
// LoadLastUnlockedWorld does.
void WorldManager::LoadWorld(int worldId) {
    if (!IsWorld(worldId)) {
        Log::Error("LoadWorld: {} is not one of the {} worlds; staying in world {}", worldId,
                   allWorldData.size(), lastLoadedWorldIndex);
        return;
    }
    if (IOfflineReward* offline = Hook<IOfflineReward>::Get()) offline->DeleteKey();
    lastLoadedWorldIndex = worldId;
    // Stored before the reload, because the new scene's Awake reads its world from here.
    Prefs::SetInt(LAST_LOADED_WORLD_INDEX, worldId);
    if (LoadingManager* loading = LoadingManager::Instance()) loading->ReloadScene();
}

void WorldManager::LoadLastUnlockedWorld() {
    // The target is the first unvisited world, and -1 when none is left, which ends the call here.
    if (!IsWorld(nextLockedWorld) || nextLockedWorld == 0) return;
    if (allWorldData[static_cast<size_t>(nextLockedWorld)].IsUnlocked()) LoadWorld(nextLockedWorld);
}

void WorldManager::UpdateWorldSkin() {
    const WorldData* world = IsWorld(lastLoadedWorldIndex)
                                 ? &allWorldData[static_cast<size_t>(lastLoadedWorldIndex)]
                                 : nullptr;
    if (world == nullptr) return;
    for (const std::shared_ptr<Material>& ground : groundMaterials) {
        if (ground != nullptr) ground->SetColor(world->groundColor);
    }
    for (const std::shared_ptr<Material>& wall : wallMaterials) {
        if (wall != nullptr) wall->SetColor(world->wallColor);
    }
    const MaterialManager* materials = MaterialManager::Instance();
    // Without a material manager the lit pipe materials are used.
    const bool flat = materials != nullptr && materials->ActiveStyle == MaterialStyle::Flatkit;
    Wear(pipeTopRenderer, flat ? world->pipeMaterial_TopFlatkit : world->pipeMaterial_TopStandard);
    Wear(pipeBottomRenderer,
         flat ? world->pipeMaterial_BottomFlatkit : world->pipeMaterial_BottomStandard);
    Material& sky = skyboxMaterial != nullptr ? *skyboxMaterial : RenderSettings::Skybox();
    sky.SetColor("_SkyColor2", world->horizonColor);
    sky.SetColor("_SkyColor3", world->bottomColor);
    RenderSettings::fogColor = world->fogColor;
}

void WorldManager::CheckNextWorldUnlocked() {
    // Runs on each press, so it leaves early when there is no target. The wiggle doubles as the
    // "already announced" mark: once it is on, later presses neither raise the event nor schedule
    // the window again.
    if (nextLockedWorld <= 0 || !IsWorld(nextLockedWorld) || wiggle) return;
    const bool unlocked = allWorldData[static_cast<size_t>(nextLockedWorld)].IsUnlocked();
    SetWiggle(unlocked);
    if (!unlocked) return;
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnWorldUnlocked.Raise();
    // The window manager hosts the wait, so the invitation ends with the screen it belongs to.
    if (GUIManager* gui = Singleton<GUIManager>::Get())
        gui->Invoke([gui] { gui->ShowNewWorldWindow(); }, newWorldWindowDelay);
}

void WorldManager::SetWiggle(bool on) {
    wiggle = on;
    if (mapButtonAnim != nullptr) mapButtonAnim->SetBool(kWiggle, on);
}
