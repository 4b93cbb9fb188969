// Scene 1, the game: the play table (with its phone and tablet walls) and the three bonus play
// areas beside it, every manager of the game, the companions on the table, the world's skin and
// decorations, the windows and the main screen. It starts in the stored world; entering another
// world reloads it through the loading scene.
//
// The areas stand side by side along x: the table at the origin, then the piggy-bank lane, the
// rhythm stage and the flappy course, kAreaSpacing apart.
#pragma once

#include "rewards/rewards_screen.h"
#include "scenes/hud.h"
#include "scenes/pig_level.h"
#include "scenes/table_builder.h"

class CompanionManager;
class GUIManager;
class Object;
class OfflineManager;
class TimeManager;
class WorldManager;

/// The parts of a built game scene.
struct GameSceneParts {
    TableScene table;
    HudParts hud;
    GUIManager* gui = nullptr;
    WorldManager* worlds = nullptr;
    CompanionManager* companions = nullptr;
    TimeManager* time = nullptr;
    OfflineManager* offline = nullptr;
    /// The piggy-bank level in the pig area.
    PigLevelParts pig;
    Object* phoneWalls = nullptr;
    Object* tabletWalls = nullptr;
    /// The companions on the table (shown from their first level on).
    Object* pusher = nullptr;
    Object* collector = nullptr;
    /// The boosts and the 2x value timer.
    RewardsParts rewards;
};

class GameScene {
public:
    static constexpr float kAreaSpacing = 60.0f;
    /// How much wider the tablet table is on each side than the phone table (world units).
    static constexpr float kTabletApron = 1.0f;
    /// Where the collector sweeps: under the pipe, where most coins come to rest.
    static constexpr glm::vec3 kCollectPoint{0.0f, 3.0f, 3.2f};
    static constexpr float kCollectRadius = 1.5f;

    /// Builds the whole scene into the running world's active scene.
    static GameSceneParts Build();
};
