// The ordered list of worlds, the world being played, and which worlds the player has visited.
// A world opens when the push button reaches its required level: the map button then wiggles
// and, a minute later, the new-world window invites the player in. Entering a world stores it
// and reloads the game scene, which starts in the stored world with its skin (table, walls,
// pipe, sky and fog colours) and its decoration set.
#pragma once

#include "core/i_worlds.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/render/material.h"
#include "progression/world_data.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Animator;
class MeshRenderer;
class Object;

class WorldManager : public Behaviour, public IWorlds {
public:
    static WorldManager* Active() { return Singleton<WorldManager>::Get(); }

    /// The world to load at start (default 0).
    static constexpr std::string_view LAST_LOADED_WORLD_INDEX = "LAST_LOADED_WORLD_INDEX";
    /// "LAST_LOADED_WORLD_INDEX_" + world: 1 once that world has been visited.
    static std::string VisitKey(int worldId);

    /// Takes fresh copies of the game data's world records.
    WorldManager();

    /// Every world; sorted by worldOrder when the manager wakes (set them before: build the
    /// object inactive).
    std::vector<WorldData> allWorldData;
    /// The table's and the walls' materials, one per art style: they take the world's colours.
    std::vector<std::shared_ptr<Material>> groundMaterials;
    std::vector<std::shared_ptr<Material>> wallMaterials;
    /// The pipe's two parts: they wear the world's pipe materials of the active art style.
    MeshRenderer* pipeTopRenderer = nullptr;
    MeshRenderer* pipeBottomRenderer = nullptr;
    /// Receives the sky colours ("_SkyColor2" horizon, "_SkyColor3" bottom); the scene's sky
    /// (RenderSettings::skybox) when not set.
    std::shared_ptr<Material> skyboxMaterial;
    /// The map button, with the bool parameter "wiggle".
    Animator* mapButtonAnim = nullptr;
    /// One decoration set per world, in world order; only the current world's is shown.
    std::vector<Object*> worldDecors_sorted;
    /// Per world: entered at least once (world 0 always counts as visited).
    std::vector<bool> hasVisitedWorld;
    /// The current world's index.
    int lastLoadedWorldIndex = 0;
    bool worldsSorted = false;
    /// The first world from index 1 not yet visited; -1 when all are, or with a single world.
    int nextLockedWorld = -1;
    /// Seconds from a world's unlock to the new-world window.
    float newWorldWindowDelay = 60.0f;

    /// The current world's index (0 while there is no world manager).
    static int WorldId() {
        const WorldManager* manager = Active();
        return manager != nullptr ? manager->lastLoadedWorldIndex : 0;
    }
    /// The last unlocked world's index (0 while there is no world manager).
    static int LastWorldId();
    /// The current world's record (nullptr while there is no world manager or no such world).
    static const WorldData* Current();

    /// Registers the first manager, sorts the worlds, loads the visit flags and the current
    /// world (marking it visited) and shows its decoration set.
    void Awake() override;
    void OnDestroy() override;

    /// Called by the button manager once the button value upgrade is loaded: applies the skin
    /// and starts watching the pushes for the next world's unlock.
    void Initialize() override;
    int CurrentWorldIndex() const override { return lastLoadedWorldIndex; }

    /// The world before the first locked one (from index 1); the last world when all are open.
    int GetLastUnlockedWorldId() const;
    /// The index of that record in the sorted list; -1 when it is not one of them.
    int GetWorldId(const WorldData* world) const;
    /// Marks a world visited the first time (stored, and sent as "tracker:lastWorldUnlocked").
    void WorldVisited(int worldId);
    /// Enters a world: forgets the offline moment, stores the world and reloads the scene.
    void LoadWorld(int worldId);
    /// The new-world window's button: enters the next world once it is unlocked.
    void LoadLastUnlockedWorld();

    /// Ground and wall colours, pipe materials of the active style, sky colours and fog.
    void UpdateWorldSkin();
    /// Wiggles the map button, raises OnWorldUnlocked and schedules the new-world window when
    /// the next world is unlocked; once per scene (the wiggle stays on).
    void CheckNextWorldUnlocked();
    /// Whether the map button is wiggling.
    bool Wiggling() const { return wiggle; }

private:
    void SetWiggle(bool on);
    bool IsWorld(int worldId) const;

    bool wiggle = false;
    bool subscribed = false;
};
