// The coin pickup under the player's finger. While a finger drags over the table, a ray from the
// camera finds the point under it and a sphere swept there loots every coin it touches, at a
// rate that rises the longer the looting goes on. A tap instead of a drag collects a single
// special object (a collectible, a chest or diamond, the tap-tap runner). The collector companion
// and the auto-collect boost loot the same way at fixed points (TryLootAtPosition).
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/physics/physics.h"

#include <glm/vec3.hpp>

#include <array>
#include <string>

class Camera;
class LootableCurrency;
class Object;
struct Finger;

class RaycastCoinPickup : public Behaviour {
public:
    static RaycastCoinPickup* Active() { return Singleton<RaycastCoinPickup>::Get(); }

    /// Seconds between two sweeps at the normal looting speed.
    static constexpr float SPHERE_CAST_INTERVAL = 1.0f / 30.0f;
    static constexpr float SPHERE_CAST_FAST_INTERVAL = 1.0f / 60.0f;
    static constexpr float SPHERE_CAST_FASTER_INTERVAL = 1.0f / 105.0f;
    /// Hits one sweep keeps at most.
    static constexpr int SPHERE_CAST_MAX_COINS = 15;
    /// Coins processed per frame at most, across every sweep.
    static constexpr int COINS_BEFORE_FRAME = 15;

    /// Layers of the table and the coins, for the drag ray and the sweep.
    int coinPickupLayers = 0;
    /// Layers hit by the tap ray.
    int tapToLootLayer = 0;
    /// Names of the layer of lootable coins and of looted coins.
    std::string coinLayerName = "Coin";
    std::string afterLootLayerName = "LootedCoin";
    /// Their indices (looked up on the first frame, or when first asked for).
    int coinLayer = -1;
    int afterLootLayer = -1;
    /// Radius of the finger's sweep (world units).
    float pickupRadius = 1.0f;
    /// The main camera (found on the first frame unless set).
    Camera* cam = nullptr;
    float sphereCastTimer = 0.0f;
    /// Value looted by the current sweep.
    BigNumber currentLootCount;
    /// The reusable result buffer of the sweep.
    std::array<RaycastHit, SPHERE_CAST_MAX_COINS> sphereCastItems{};
    /// The current finger started over the user interface.
    bool isOverGui = false;
    RoutineHandle lootRoutine;
    /// Hits of the last sweep.
    int objectCount = 0;
    /// Coins processed in frame `counterFrame`.
    int counter = 0;
    int counterFrame = -1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The layer of lootable coins and of looted coins (-1 while there is no pickup).
    static int CoinLayer();
    static int AfterLootLayer();

    /// A sweep at `position` with the finger's radius, effects and haptics (the auto-collect
    /// boost).
    void TryLootAtPosition(glm::vec3 position);
    /// A sweep of `radius` (world units) down from `position` (world): loots up to
    /// SPHERE_CAST_MAX_COINS coins, replacing the previous sweep's unfinished looting.
    void TryLootAtPosition(glm::vec3 position, float radius, bool useEffect, bool doHaptic);
    /// Seconds between two drag sweeps at the current looting speed.
    float SphereCastInterval() const;

private:
    void LookUpLayers();
    bool InputBlocked() const;
    void OnFingerDown(const Finger& finger);
    void OnFingerSet(const Finger& finger);
    void OnFingerTap(const Finger& finger);
    void OnFingerUp(const Finger& finger);
    Routine LootCoins(bool useEffect, bool doHaptic);

    /// The coins of the last sweep (nullptr for hits that are not coins on the table), resolved
    /// when it was made.
    std::array<LootableCurrency*, SPHERE_CAST_MAX_COINS> lootData{};
    bool subscribed = false;
};
