// The coin spawner: turns amounts of gold into physical coins. A push drops a push's worth from
// the pipe (after rolling for a special chest or a diamond, a collectible and a spin key); every
// other source of coins in the play area (runners, the earthquake, chests, rewards) goes through
// the same entry points with its own amount, position and options. Coins drop as rigid bodies
// with a random kick, and their collider wakes only after a short delay so that they fall before
// they can be picked up. The spawner also does the bookkeeping of a looted coin (LootCoin): it
// leaves the table, the haptic rhythm and the loot effect play, and it flies away.
//
// Index of this file:
// [SECTION] Tunables
// [SECTION] Dropping
// [SECTION] Looting
#pragma once

#include "core/big_number.h"
#include "core/coin_data.h"
#include "core/coin_spawn_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

class Collider;
class LootableCurrency;
class Object;
class Transform;
struct Finger;

class SpawnManager : public Behaviour {
public:
    static SpawnManager* Active() { return Singleton<SpawnManager>::Get(); }

    /// Coins dropped per frame at most, across every drop running at once.
    static constexpr int FRAME_EVERY_X = 25;
    /// Least looting time between two loot haptics (seconds).
    static constexpr float HAPTIC_INTERVAL = 0.0225f;

    //---------------------------------------------------------------------------------------------
    // [SECTION] Tunables
    //---------------------------------------------------------------------------------------------

    /// Upward impulse of a dropped coin (min, max).
    glm::vec2 spawnForceY{1.5f, 3.0f};
    /// Sideways impulse on each horizontal axis (min, max).
    glm::vec2 spawnForceXZ{-3.0f, 3.0f};
    /// Parent of coins in the main play area, and of the piggy-bank area.
    Transform* coreParent = nullptr;
    Transform* pigParent = nullptr;
    /// The pipe's mouth, where push coins come out.
    Transform* coinSpawnTarget = nullptr;
    /// Speed of looted coins flying away (a flight lasts about 1/flySpeed seconds).
    float flySpeed = 10.0f;
    /// Effect of a spent coin; effect at the pipe on a drop.
    ObjectTemplate useCoinEffect;
    ObjectTemplate spawnEffect;
    /// Loot effects at the three looting speeds.
    ObjectTemplate lootEffect;
    ObjectTemplate lootEffectFast;
    ObjectTemplate lootEffectFaster;
    /// Seconds before a dropped coin's collider is switched on.
    float colliderDowntimeOnSpawn = 0.5f;
    /// Height of the flight curve's control points toward a pile.
    float controlPointY = 5.0f;
    /// Offset of the pipe effect along the up axis (world units).
    float spawnEffectYoffset = -1.0f;
    /// Loot-timer thresholds of fast and faster looting (seconds).
    float lootFastDelay = 3.0f;
    float lootFasterDelay = 3.0f;
    /// How far below the balance point coins fly when there is no vault (world units).
    float uiPosOffsetY = 0.5f;
    /// Tag of the table surface.
    std::string GroundTag = "Ground";

    /// The coins on the table that can still be looted, in the order they were dropped.
    std::vector<LootableCurrency*> spawnedCoinData;
    int lastHapticFrame = 0;
    float hapticTimer = 0.0f;
    /// The last random roll of PushSpawn.
    float spawnRoll = 0.0f;
    /// Seconds of looting since a finger was last lifted.
    float lootTimer = 0.0f;
    /// Coins dropped in frame `counterFrame`.
    int counter = 0;
    int counterFrame = -1;

    void Awake() override;
    void OnDestroy() override;
    /// Now and then, puts the landed coins that have nearly stopped to sleep, and drops a coin
    /// that fell through the table again from the pipe.
    void FixedUpdate() override;
    /// Backgrounding (unless an ad is being watched) credits every coin still on the table.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Set-up, from PlayerCurrency's first frame: the loot timer follows lifted fingers, and the
    /// offline reward is asked for.
    void Initialize();

    //---------------------------------------------------------------------------------------------
    // [SECTION] Dropping
    //---------------------------------------------------------------------------------------------

    /// One push: the pipe animation, the chest-or-diamond roll, the collectible roll, the key
    /// roll, then the push value in coins, largest first.
    void PushSpawn();
    /// `multiplier` push values from the pipe (the earthquake, the runners).
    void PushWithMultiplier(float multiplier);
    /// `amount` in coins at `position`; `pipeAnim` plays the pipe animation and the pipe effect,
    /// `useForce` kicks each coin.
    void SpawnSpecificRawAmount(BigNumber amount, glm::vec3 position, glm::quat rotation,
                                bool pipeAnim, bool useForce);
    /// `amount` in coins from the pipe (rewards).
    void SpawnSpecificRawAmount(BigNumber amount);
    /// `amount` in coins from the pipe, each looted the moment it appears.
    void SpawnLootSpecificRawAmount(BigNumber amount);
    /// `modifier` push values from an object (a diamond, a chest), kicked.
    void SpawnCoinFromObject(glm::vec3 objectPos, glm::quat rotation, float modifier,
                             bool pipeAnim);
    void SpawnCoinsFromObject(glm::vec3 objectPos, glm::quat rotation, float modifier,
                              bool pipeAnim, bool useForce);
    /// One coin of the best denomination for the push value, or the whole push value in coins
    /// when even the smallest coin is worth more.
    void SpawnBestCoinFromObject(glm::vec3 objectPos, glm::quat rotation, bool pipeAnim,
                                 bool useForce);
    /// The largest denomination worth no more than the push value; zero when there is none.
    BigNumber GetCurrentBestCoinValue() const;
    /// Drops any object (chest, diamond, collectible, key) from the pipe: taken from the pool
    /// under `parent` (the main area's parent when nullptr), kicked, collider on after the
    /// downtime. Returns it (nullptr for an unknown template).
    Object* SpawnObjectFromPipe(const ObjectTemplate& toSpawn, glm::vec3 pos, glm::quat rot,
                                Transform* parent = nullptr);
    /// Drops a ready-made bag of coins, in its order.
    void StartSpawningCoins(CoinSpawnData data, glm::vec3 pos, glm::quat rot, bool spawnLoot,
                            bool useForce);

    //---------------------------------------------------------------------------------------------
    // [SECTION] Looting
    //---------------------------------------------------------------------------------------------

    /// Loots one coin: it leaves the table, is credited (unless `visualOnly`), gives the haptic
    /// rhythm and the loot effect when asked, and flies to the balance, the vault or its pile.
    /// A coin already looted is left alone.
    void LootCoin(LootableCurrency* dataPointer, Object* instancedCoin, bool visualOnly,
                  bool useEffect, bool doHaptic);
    /// The coin's LootableCurrency if `go` is a lootable coin on the table, else nullptr.
    LootableCurrency* GetDataForGameObject(const Object* go) const;
    /// The loot timer grows by this frame's time.
    void AddToLootTimer();
    bool FastLooting() const { return lootTimer >= lootFastDelay; }
    bool FasterLooting() const { return lootTimer >= lootFasterDelay; }

    /// The denominations, ascending (the wallet's).
    const std::vector<const CoinData*>& AllCoinsSorted() const;
    float FlySpeed() const { return flySpeed; }
    float ControlPointY() const { return controlPointY; }
    Transform* GetSpawnTarget() const { return coinSpawnTarget; }
    const ObjectTemplate& UseCoinEffect() const { return useCoinEffect; }
    int CoinsOnTable() const { return static_cast<int>(spawnedCoinData.size()); }

    /// A coin is going away for good (its object is destroyed): it is forgotten.
    void Forget(LootableCurrency* coin);

private:
    /// The pipe's mouth in the world (the origin without a pipe).
    glm::vec3 PipeMouth() const;
    void PlayPipeAnimation() const;
    void GetSpawnDataBeforeSpawn(BigNumber rawValue, glm::vec3 pos, glm::quat rot, bool spawnLoot,
                                 bool useForce, bool pipeAnim);
    Routine SpawnCoinsAsync(CoinSpawnData spawnData, glm::vec3 pos, glm::quat rot, bool useForce,
                            bool spawnLoot);
    SpawnedCoin SpawnCoin(const CoinData* coin, glm::vec3 pos, glm::quat rot, bool spawnLoot,
                          bool useForce);
    void PutOnTable(LootableCurrency* coin);
    void TakeOffTable(LootableCurrency* coin);
    /// A random kick (x and z in spawnForceXZ, y in spawnForceY).
    glm::vec3 RandomKick() const;
    void LootHaptic();
    void PlayLootEffect(glm::vec3 position) const;
    /// Every coin on the table goes back to the pool and its value to the balance.
    void CreditCoinsOnTable();
    void OnFingerUp(const Finger& finger);

    bool initialized = false;
    int stepsToCheck = 0;
};

/// Switches `collider` on after `delaySeconds`. Run it on a behaviour of the same object, or
/// through ColliderWake, which outlives a switch of play area.
Routine EnableColliderAfterDelay(Collider* collider, float delaySeconds);

/// A rotation drawn uniformly from every orientation.
glm::quat RandomRotation();
