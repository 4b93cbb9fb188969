/*
 * Collects coins under a dragged finger and hands single taps to the object they hit. While a
 * finger is held, a timed ray finds a point on the table, TryLootAtPosition sweeps a sphere down
 * from there, and the LootCoins routine pays out the hits over one or more frames. Sweeps share
 * one hit buffer, one lootData list and one running routine, so a new sweep that finds something
 * replaces the one before. A tap takes a separate path with its own layer mask.
 */
#include "core/raycast_coin_pickup.h"

#include "core/game_events_manager.h"
#include "core/i_collectible.h"
#include "core/i_lootable.h"
#include "core/i_tap_tap.h"
#include "core/loading_manager.h"
#include "core/lootable_currency.h"
#include "core/raycast_button_push.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"

namespace {

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

}  // namespace

void RaycastCoinPickup::Awake() {
    Singleton<RaycastCoinPickup>::Register(this, SingletonPolicy::KeepFirst);
}

void RaycastCoinPickup::Start() {
    LookUpLayers();
    if (cam == nullptr) cam = Camera::Main();
    // Layers and camera are filled in for any instance, but only the registered one listens; a
    // second subscriber would handle the same finger events again.
    if (Active() != this) return;
    Input::OnFingerDown().Subscribe(this, &RaycastCoinPickup::OnFingerDown);
    Input::OnFingerSet().Subscribe(this, &RaycastCoinPickup::OnFingerSet);
    Input::OnFingerTap().Subscribe(this, &RaycastCoinPickup::OnFingerTap);
    Input::OnFingerUp().Subscribe(this, &RaycastCoinPickup::OnFingerUp);
    subscribed = true;
}

void RaycastCoinPickup::OnDestroy() {
    if (!subscribed) return;
    Input::OnFingerDown().Unsubscribe(this, &RaycastCoinPickup::OnFingerDown);
    Input::OnFingerSet().Unsubscribe(this, &RaycastCoinPickup::OnFingerSet);
    Input::OnFingerTap().Unsubscribe(this, &RaycastCoinPickup::OnFingerTap);
    Input::OnFingerUp().Unsubscribe(this, &RaycastCoinPickup::OnFingerUp);
}

void RaycastCoinPickup::LookUpLayers() {
    // A negative index means not looked up yet. The static getters also come through here, so they
    // work before Start has run, and an index already set is kept.
    if (coinLayer < 0) coinLayer = LayerMask::NameToLayer(coinLayerName);
    if (afterLootLayer < 0) afterLootLayer = LayerMask::NameToLayer(afterLootLayerName);
}

int RaycastCoinPickup::CoinLayer() {
    RaycastCoinPickup* pickup = Active();
    if (pickup == nullptr) return -1;
    pickup->LookUpLayers();
    return pickup->coinLayer;
}

int RaycastCoinPickup::AfterLootLayer() {
    RaycastCoinPickup* pickup = Active();
    if (pickup == nullptr) return -1;
    pickup->LookUpLayers();
    return pickup->afterLootLayer;
}

bool RaycastCoinPickup::InputBlocked() const {
    // The camera test belongs here because the finger handlers use cam without checking it again.
    return !IsActiveAndEnabled() || LoadingManager::IsLoading() || cam == nullptr;
}

float RaycastCoinPickup::SphereCastInterval() const {
    const SpawnManager* spawner = SpawnManager::Active();
    if (spawner == nullptr) return SPHERE_CAST_INTERVAL;
    // The faster boost is asked first, so it wins when both are on.
    if (spawner->FasterLooting()) return SPHERE_CAST_FASTER_INTERVAL;
    if (spawner->FastLooting()) return SPHERE_CAST_FAST_INTERVAL;
    return SPHERE_CAST_INTERVAL;
}

void RaycastCoinPickup::OnFingerDown(const Finger& finger) {
    // Remembered from touch-down, so a drag that starts on the interface and slides onto the table
    // still loots nothing.
    isOverGui = finger.startedOverGui;
}

void RaycastCoinPickup::OnFingerUp(const Finger& finger) {
    (void)finger;
    isOverGui = false;
}

void RaycastCoinPickup::OnFingerSet(const Finger& finger) {
    if (InputBlocked() || isOverGui || RaycastButtonPush::PressingButton) return;
    sphereCastTimer += Time::deltaTime();
    if (sphereCastTimer < SphereCastInterval()) return;
    // Reset before the ray is cast, so a miss also costs a full interval. The timer is not cleared
    // when the finger lifts: time gathered in one drag counts toward the first sweep of the next.
    sphereCastTimer = 0.0f;
    const Ray ray = cam->ScreenPointToRay(finger.position);
    RaycastHit hit;
    if (Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, coinPickupLayers)) {
        TryLootAtPosition(hit.point, pickupRadius, true, true);
    }
}

void RaycastCoinPickup::OnFingerTap(const Finger& finger) {
    // The finger is lifted by now: its own record says where it started.
    if (InputBlocked() || finger.startedOverGui) return;
    const Ray ray = cam->ScreenPointToRay(finger.position);
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, tapToLootLayer)) {
        return;
    }
    Transform* hitTransform = hit.transform();
    Object* target = hitTransform->gameObject();
    // The first interface found takes the tap and the others are not asked, so an object that is
    // both collectible and lootable is only collected.
    if (ICollectible* collectible = target->GetComponent<ICollectible>()) {
        collectible->Collect();
        Services::Haptics().MediumImpact();
    } else if (ILootable* lootable = target->GetComponent<ILootable>()) {
        lootable->Loot();
    } else if (ITapTap* tapped = target->GetComponent<ITapTap>()) {
        tapped->TapTap(hitTransform);
    }
}

void RaycastCoinPickup::TryLootAtPosition(glm::vec3 position) {
    TryLootAtPosition(position, pickupRadius, true, true);
}

void RaycastCoinPickup::TryLootAtPosition(glm::vec3 position, float radius, bool useEffect,
                                          bool doHaptic) {
    currentLootCount = BigNumber();
    // At most SPHERE_CAST_MAX_COINS hits are written, and both sphereCastItems and lootData need
    // room for that many. Coins beyond the cap stay on the table for a later sweep.
    objectCount =
        Physics::SphereCastNonAlloc(position, radius, kDown, sphereCastItems.data(),
                                    SPHERE_CAST_MAX_COINS, Physics::kInfinity, coinPickupLayers);
    if (objectCount <= 0) return;
    SpawnManager* spawner = SpawnManager::Active();
    if (spawner == nullptr) return;
    spawner->AddToLootTimer();
    // The hits are resolved now: a later frame may no longer have the objects they name.
    for (int i = 0; i < objectCount; ++i) {
        const Collider* collider = sphereCastItems[i].collider;
        // A hit that is no known coin keeps its slot as a null entry, which LootCoins skips.
        lootData[i] =
            collider != nullptr ? spawner->GetDataForGameObject(collider->gameObject()) : nullptr;
    }
    // The old routine reads the same lootData and objectCount that were just overwritten, so it
    // must not go on beside the new one. Coins it had not reached are left unless this sweep hit
    // them too.
    if (lootRoutine) StopRoutine(lootRoutine);
    lootRoutine = StartRoutine(LootCoins(useEffect, doHaptic));
}

Routine RaycastCoinPickup::LootCoins(bool useEffect, bool doHaptic) {
    for (int i = 0; i < objectCount; ++i) {
        // One budget for every sweep: a frame that has processed its share hands the rest on.
        for (;;) {
            // The frame number tells whether the count is stale. If the budget were 10, a sweep of
            // 25 entries would take 10, 10 and 5 over three frames; after each wait the loop comes
            // back here and starts a new count.
            if (counterFrame != Time::frameCount()) {
                counterFrame = Time::frameCount();
                counter = 0;
            }
            if (counter < COINS_BEFORE_FRAME) break;
            co_await NextFrame{};
        }
        // Skipped entries use up budget as well.
        ++counter;
        LootableCurrency* coin = lootData[i];
        SpawnManager* spawner = SpawnManager::Active();
        // The coin may have been taken or reused while the routine waited, so it is paid only if
        // the spawner still maps its object to this same coin.
        if (coin == nullptr || spawner == nullptr ||
            spawner->GetDataForGameObject(coin->gameObject()) != coin) {
            continue;
        }
        // Copied before LootCoin takes the coin away, because the event below still needs the
        // value. Listeners get the worth of this one coin; currentLootCount holds the sum for the
        // sweep.
        const BigNumber rawValue = coin->Data() != nullptr ? coin->Data()->rawValue : BigNumber();
        currentLootCount += rawValue;
        spawner->LootCoin(coin, coin->gameObject(), false, useEffect, doHaptic);
        if (GameEventsManager* hub = GameEventsManager::Instance()) {
            hub->OnAmountReceived.Raise(rawValue);
        }
    }
    lootRoutine = {};
}
