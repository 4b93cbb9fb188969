/*
 * Takes a pooled coin from the table to its payout and its landing point. Loot pays the value and
 * freezes the body, then FlyToPosition lays out a curve and Fly moves the coin along it, one step
 * per frame, until it despawns itself. OnSpawn and OnDespawn both reset the state, because the
 * same object serves again and again. The flight is hosted outside the coin, so the coin must stop
 * it whenever it leaves play early.
 */
#include "core/lootable_currency.h"

#include "core/i_double_value.h"
#include "core/i_tasks.h"
#include "core/level_manager.h"
#include "core/more_maths.h"
#include "core/player_currency.h"
#include "core/raycast_coin_pickup.h"
#include "core/spawn_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/trail_renderer.h"

#include <cmath>

namespace {

/// Seconds a landing effect stays out of the pool.
constexpr float kLandEffectSeconds = 2.0f;
/// The flight speed while there is no spawner.
constexpr float kDefaultFlySpeed = 10.0f;

}  // namespace

void LootableCurrency::FindParts() {
    if (rb == nullptr) rb = GetComponent<Rigidbody>();
    if (myCollider == nullptr) myCollider = GetComponent<Collider>();
    if (trail == nullptr) trail = GetComponent<TrailRenderer>();
}

void LootableCurrency::SetTrail(bool on) {
    // A coin without a trail renderer is allowed and simply flies without one.
    if (trail == nullptr) return;
    // A switched-off trail costs nothing per frame: coins at rest keep it off.
    if (on) trail->Clear();
    trail->SetEnabled(on);
}

void LootableCurrency::OnSpawn() {
    FindParts();
    const int layer = RaycastCoinPickup::CoinLayer();
    // A negative layer means there is none to set, and the object keeps the one it has.
    if (layer >= 0) gameObject()->layer = layer;
    if (myCollider != nullptr) myCollider->SetEnabled(false);
    if (rb != nullptr) {
        // A reused body would otherwise start with the motion it had in its last use.
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    allowSleep = false;
    SetTrail(false);
    isLooted = false;
    flyData = {};
}

void LootableCurrency::OnCollisionEnter(const Collision& collision) {
    if (allowSleep || isLooted) return;
    const Object* other = collision.gameObject();
    if (other == nullptr) return;
    const SpawnManager* spawner = SpawnManager::Active();
    const bool ground = spawner != nullptr && other->CompareTag(spawner->GroundTag);
    const LootableCurrency* coin = ground ? nullptr : other->GetComponent<LootableCurrency>();
    // Permission to sleep spreads upward from the ground: a coin that hits a landed coin may sleep
    // too, one that touches a coin still falling may not yet.
    if (!ground && (coin == nullptr || !coin->allowSleep)) return;
    allowSleep = true;
}

void LootableCurrency::OnDespawn() {
    flight.Stop();
    isLooted = false;
    FindParts();
    if (rb != nullptr) {
        // Undoes the kinematic state set by Loot, so that the next use falls under physics again.
        rb->SetIsKinematic(false);
        rb->SetConstraints(RigidbodyConstraints::None);
    }
    allowSleep = false;
    SetTrail(false);
}

void LootableCurrency::OnDestroy() {
    flight.Stop();
    // The spawner must drop its reference to this coin before the object is gone.
    if (SpawnManager* spawner = SpawnManager::Active()) spawner->Forget(this);
}

// The method does not test `isLooted`, so a paying call belongs once to each spawn.
void LootableCurrency::Loot(bool visualOnly, int layer) {
    isLooted = true;
    const int target = layer == -1 ? RaycastCoinPickup::AfterLootLayer() : layer;
    if (target >= 0) gameObject()->layer = target;
    SetTrail(true);

    if (!visualOnly && data != nullptr) {
        BigNumber value = data->rawValue;
        const IDoubleValue* doubleValue = Hook<IDoubleValue>::Get();
        if (doubleValue != nullptr && doubleValue->HasDoubleValue()) value = value * 2.0;
        // Normalised again from a plain number, as the balance display reads it (only while
        // the value still fits one).
        const double plain = value.ToDouble();
        if (std::isfinite(plain)) value = BigNumber(plain);
        if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->AddMoney(value, false);
        // The task gets the undoubled value: a coin of 5 looted under double value adds 10 to the
        // balance but counts as 5 here.
        if (ITasks* tasks = Hook<ITasks>::Get()) tasks->CoinLooted(data->rawValue);
    }

    FindParts();
    if (rb != nullptr) rb->SetIsKinematic(true);
}

void LootableCurrency::FlyToPosition(glm::vec3 targetPos, float controlPointY,
                                     ObjectTemplate landEffect) {
    FindParts();
    const glm::vec3 start = rb != nullptr ? rb->position() : transform().Position();
    const glm::vec3 toTarget = targetPos - start;
    flyData.startPos = start;
    // From (0, 0, 0) to (8, 4, 0) with `controlPointY` 6, the control points are (2, 6, 0) and (6,
    // 6, 0).
    flyData.controlPoint1 = start + toTarget * 0.25f;
    flyData.controlPoint1.y = controlPointY;
    flyData.controlPoint2 = start + toTarget * 0.75f;
    flyData.controlPoint2.y = controlPointY;
    flyData.t = 0.0f;
    flyData.lastPos = start;
    flyData.initialized = true;
    // Starting replaces a flight still under way, so the curve data above must be complete by now.
    flight.Start(*this, Fly(targetPos, std::move(landEffect)));
}

// Both parameters are taken by value, so they live in the coroutine and stay valid across its
// waits.
Routine LootableCurrency::Fly(glm::vec3 targetPos, ObjectTemplate landEffect) {
    SetTrail(true);
    const SpawnManager* spawner = SpawnManager::Active();
    const float speed = spawner != nullptr ? spawner->FlySpeed() : kDefaultFlySpeed;
    while (flyData.t <= 1.0f) {
        // Speed is progress per second, not distance: at 10 a flight takes about a tenth of a
        // second, however far the target is.
        flyData.t += Time::deltaTime() * speed;
        if (MoreMaths::IsNaN(flyData.startPos)) {
            Log::Error("startPos is NaN!");
            flyData.startPos = glm::vec3(0.0f);
        }
        if (MoreMaths::IsNaN(targetPos)) {
            Log::Error("targetPos is NaN!");
            // The control points were computed from the same bad target, so the check on `point`
            // below also fires, and the coin waits at its start until `t` runs out.
            targetPos = flyData.startPos;
        }
        glm::vec3 point = MoreMaths::Blerp(flyData.startPos, targetPos, flyData.controlPoint1,
                                           flyData.controlPoint2, flyData.t);
        if (MoreMaths::IsNaN(point)) {
            Log::Error("NewPos was NaN!");
            point = targetPos;
        }
        flyData.lastPos = point;
        transform().SetPosition(point);
        co_await EndOfFrame{};
    }
    // The last step can carry `t` past 1 and the coin past its target (0.96 plus 0.16 gives 1.12),
    // so it is set exactly on it here.
    transform().SetPosition(targetPos);
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (landEffect.IsSet()) {
        Transform* area = nullptr;
        if (const LevelManager* levels = LevelManager::Instance()) area = levels->ActiveLevel();
        if (Object* effect =
                Pool::Spawn(landEffect, targetPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), area)) {
            Pool::Despawn(effect, kLandEffectSeconds);
        }
    }
    SetTrail(false);
    // Despawning calls OnDespawn, which stops the flight; forgetting it first keeps this routine
    // from being stopped from within itself.
    flight.Clear();
    Pool::Despawn(gameObject());
}
