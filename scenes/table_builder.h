// The main play table, built from code: the camera over the table, the table with its walls,
// the pipe that drops the coins, the big push button, the managers of the core loop and the
// balance display, with the pool templates they use (the coins of every denomination, the
// effects, the floating text). The game scene builds on it; tests and benchmarks build it
// alone.
//
// Layout (world units, y up, the camera looking down the table toward +z): the table top is
// the plane y = 0 within x in ±5 and z in ±7, walled in; the button stands at the near end
// (z = -5), the pipe's mouth hangs above the far half (z = 3.5).
#pragma once

#include "core/coin_data.h"
#include "platform/physics/collider.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

class ButtonManager;
class Camera;
class Canvas;
class FloatingTextSpawner;
class GameEventsManager;
class LevelManager;
class Material;
class MaterialManager;
class Object;
class PlayerBalanceUI;
class PlayerCurrency;
class PlayerWallet;
class RaycastButtonPush;
class RaycastCoinPickup;
class SFXManager;
class SpawnManager;
class StressReceiver;
class Text;
class Transform;
class TraumaInducer;
class UpgradeManager;
class VFXManager;

/// The scenery every table shares: the felt top, its four walls and the pipe above it.
struct TableBoard {
    Object* table = nullptr;
    /// Left, right, near and far.
    std::array<Object*, 4> walls{};
    Object* pipe = nullptr;
    /// The pipe's mouth, where coins leave it.
    Transform* coinSpawnTarget = nullptr;
};

/// How a board looks and where its pipe hangs (world units).
struct TableBoardLook {
    std::shared_ptr<Material> felt;
    std::shared_ptr<Material> wood;
    std::shared_ptr<Material> metal;
    glm::vec3 pipeMouth{0.0f};
    float pipeRadius = 0.7f;
    /// The pipe reaches this far up from its mouth.
    float pipeLength = 2.0f;
    int wallLayer = 0;
    /// The surface of the top and the walls.
    PhysicsMaterial surface;
};

/// The parts of a built table, for whoever builds on it.
struct TableScene {
    Camera* camera = nullptr;
    StressReceiver* stressReceiver = nullptr;
    /// The main play area's root: coins, pickups and effects go under it.
    Object* coreArea = nullptr;
    Object* table = nullptr;
    /// Left, right, near and far.
    std::array<Object*, 4> walls{};
    Object* pipe = nullptr;
    Transform* coinSpawnTarget = nullptr;
    /// The button's root and its moving cap.
    Object* button = nullptr;
    Transform* buttonCap = nullptr;
    Canvas* overlay = nullptr;
    Text* balanceText = nullptr;

    GameEventsManager* events = nullptr;
    LevelManager* levels = nullptr;
    PlayerCurrency* currency = nullptr;
    PlayerWallet* wallet = nullptr;
    UpgradeManager* upgrades = nullptr;
    SpawnManager* spawner = nullptr;
    RaycastButtonPush* buttonPush = nullptr;
    ButtonManager* buttonManager = nullptr;
    RaycastCoinPickup* pickup = nullptr;
    SFXManager* sfx = nullptr;
    FloatingTextSpawner* floatingText = nullptr;
    MaterialManager* materials = nullptr;
    TraumaInducer* traumaInducer = nullptr;
    PlayerBalanceUI* balance = nullptr;
    /// The reward burst of coins flying to the balance.
    VFXManager* vfx = nullptr;
};

struct TableSceneOptions {
    /// The denominations (the game data's ladder when empty).
    std::vector<const CoinData*> coins;
    /// On the first frame, initialise the upgrades, the art style and the button, as the time
    /// manager's first frame does in the game scene. Off when the scene has a time manager.
    bool startChain = true;
};

class TableBuilder {
public:
    // The physics layers of the table.
    static constexpr int kButtonLayer = 8;
    static constexpr int kTableLayer = 9;
    static constexpr int kCoinLayer = 10;
    static constexpr int kLootedCoinLayer = 11;
    static constexpr int kPickupLayer = 12;
    static constexpr int kPigDepositLayer = 13;

    // The table's measures (world units).
    static constexpr float kTableHalfWidth = 5.0f;
    static constexpr float kTableHalfDepth = 7.0f;
    static constexpr float kWallHeight = 1.5f;
    static constexpr glm::vec3 kPipeMouth{0.0f, 5.0f, 3.5f};
    static constexpr glm::vec3 kButtonPosition{0.0f, 0.4f, -5.0f};
    static constexpr glm::vec3 kCameraPosition{0.0f, 15.0f, -11.0f};
    static constexpr glm::vec3 kCameraTarget{0.0f, 0.0f, 0.5f};
    /// Height of the bomber's flight, just over the pipe.
    static constexpr float kBomberFlightY = 7.6f;

    // Pool templates of the effects and of the floating text.
    static constexpr const char* kLootEffect = "Coin Loot Effect";
    static constexpr const char* kLootEffectFast = "Coin Loot Effect Fast";
    static constexpr const char* kLootEffectFaster = "Coin Loot Effect Faster";
    static constexpr const char* kSpawnEffect = "Pipe Spawn Effect";
    static constexpr const char* kUpgradeEffect = "Button Upgrade Effect";
    static constexpr const char* kFloatingText = "FloatingText";

    /// Names the table's layers and keeps looted coins out of every collision (they fly
    /// through everything). Layer names are project-wide; the collisions are the running
    /// world's.
    static void ConfigureLayers();
    /// Registers the coin templates, the effect and text templates and the play-area events' ones
    /// (runners, their props and effects).
    static void RegisterTemplates(const std::vector<const CoinData*>& coins);
    /// Builds the whole table into the running world's active scene (layers and templates
    /// included).
    static TableScene Build(const TableSceneOptions& options = {});
    /// Builds the felt top (tagged "Ground", on the table layer), its walls reaching down over
    /// its edge and the pipe under `parent`. The showcase and the game's table both stand on it.
    static TableBoard BuildBoard(Object* parent, const TableBoardLook& look);
    /// A box of scenery: a renderer and a static collider.
    static Object* Slab(const char* name, Object* parent, glm::vec3 position, glm::vec3 size,
                        int layer, const std::shared_ptr<Material>& material,
                        PhysicsMaterial surface = {});
};
