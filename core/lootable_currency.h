// A physical coin: the part of every coin template that knows its denomination, takes its value
// to the balance when it is looted, and flies along a curve to the balance display, the vault or
// its pile before it returns to the pool. A coin is, in turn: in the pool; on the table
// (lootable, collider off for its first half second); looted and flying; back in the pool.
#pragma once

#include "core/coin_data.h"
#include "core/level_manager.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/pool/pool.h"

#include <glm/vec3.hpp>

class Collider;
class Rigidbody;
class TrailRenderer;

/// The flight of a looted coin: a cubic Bézier from `startPos` to the target.
struct CoinFlight {
    glm::vec3 startPos{0.0f};
    glm::vec3 controlPoint1{0.0f};
    glm::vec3 controlPoint2{0.0f};
    /// Progress along the curve, 0 … 1.
    float t = 0.0f;
    glm::vec3 lastPos{0.0f};
    bool initialized = false;
};

class LootableCurrency : public Behaviour {
public:
    /// The denomination (set by the template and by the spawner).
    const CoinData* data = nullptr;
    /// The coin's own parts, found when it is first taken from the pool.
    Rigidbody* rb = nullptr;
    Collider* myCollider = nullptr;
    TrailRenderer* trail = nullptr;
    CoinFlight flyData;

    /// Taken from the pool: on the lootable layer, collider off, trail off, not looted.
    void OnSpawn() override;
    /// Back in the pool: dynamic again, unconstrained, trail off, not looted.
    void OnDespawn() override;
    void OnDestroy() override;
    /// Landing on the table (or on a coin that has landed) lets the spawner put the coin to
    /// sleep once it lies still.
    void OnCollisionEnter(const Collision& collision) override;

    /// Marks the coin looted and moves it to `layer` (-1: the looted layer) with its trail on.
    /// Unless `visualOnly`, its value (doubled while the double value runs) goes to the balance
    /// and to the current task. The body turns kinematic: physics no longer moves it.
    void Loot(bool visualOnly, int layer);
    /// Flies to `targetPos` (world) over a curve whose control points sit at height
    /// `controlPointY`, then spawns `landEffect` (when set) and returns to the pool.
    void FlyToPosition(glm::vec3 targetPos, float controlPointY, ObjectTemplate landEffect = {});

    const CoinData* Data() const { return data; }
    bool IsLooted() const { return isLooted; }
    bool AllowSleep() const { return allowSleep; }
    Rigidbody* Rb() const { return rb; }

private:
    friend class SpawnManager;
    void FindParts();
    void SetTrail(bool on);
    Routine Fly(glm::vec3 targetPos, ObjectTemplate landEffect);

    bool isLooted = false;
    bool allowSleep = false;
    /// Position in the spawner's list of coins on the table; -1 when not on the table.
    int tableIndex = -1;
    /// The flight, run by the level manager's object so that a switch of play area does not
    /// leave the coin hanging in the air.
    HostedRoutine flight;
};
