/*
 * Flies a chest to a target and back, and pays coins if a rewarded video is watched meanwhile.
 * Initialize picks a height curve, shows the payout and starts Flight, which runs two legs and
 * then despawns the carrier. The flights counter goes up at each start, claim and despawn, so a
 * late reward finds another number and pays nothing.
 */
#include "playarea/flying_chest.h"

#include "core/sfx_manager.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "platform/random/random.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "playarea/runner.h"
#include "progression/upgrade_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

bool AdShowing() {
    return AdsManager::WatchingAd;
}

}  // namespace

Transform& FlyingChest::Carrier() {
    Transform* parent = transform().Parent();
    return parent != nullptr ? *parent : transform();
}

void FlyingChest::Initialize(glm::vec3 target) {
    targetPos = target;
    curveToUse = randomCurves.empty() ? nullptr
                                      : &randomCurves[static_cast<size_t>(Random::Range(
                                            0, static_cast<int>(randomCurves.size())))];
    if (rewardText != nullptr) {
        const UpgradeManager* upgrades = UpgradeManager::Active();
        const BigNumber payout =
            upgrades != nullptr ? upgrades->GetCurrentPushValue() * multiplier : BigNumber();
        rewardText->text = fmt::format("<sprite=0> {}", payout.ToString());
    }
    // A second Initialize without a despawn between must not leave two flights moving one carrier.
    StopFlight();
    ++*flights;
    logicHost = Runner::RoutineHost(this);
    logic = logicHost->StartRoutine(Flight());
}

bool FlyingChest::Flying() const {
    return logicHost != nullptr && logicHost->IsRoutineRunning(logic);
}

Routine FlyingChest::Leg(glm::vec3 from, glm::vec3 to) {
    float t = 0.0f;
    while (t <= 1.0f) {
        if (!AdShowing()) {
            t += Time::deltaTime() * flyingSpeed;
            // The last step can take t past 1: the path is clamped, but the curve is given the raw
            // value.
            const float lift = curveToUse != nullptr ? curveToUse->Evaluate(t) : 0.0f;
            Carrier().SetPosition(glm::mix(from, to, std::clamp(t, 0.0f, 1.0f)) +
                                  glm::vec3(0.0f, lift, 0.0f));
        }
        co_await NextFrame{};
    }
}

Routine FlyingChest::Flight() {
    const glm::vec3 start = Carrier().Position();
    co_await Leg(start, targetPos);
    co_await Leg(targetPos, start);
    // Despawning under an open ad would raise the counter and void the reward still to come.
    co_await WaitWhile(AdShowing);
    Pool::Despawn(Carrier().gameObject());
}

void FlyingChest::Loot() {
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) return;
    ads->ShowRewardVideo(
        [this, counter = std::weak_ptr<int>(flights), flight = *flights] {
            const std::shared_ptr<int> current = counter.lock();
            // `this` is used only after the counter has been locked, because a destroyed chest
            // takes its counter with it.
            if (current != nullptr && *current == flight) ClaimFlyingChest();
        },
        kPlacement);
}

void FlyingChest::ClaimFlyingChest() {
    if (SpawnManager* spawner = SpawnManager::Active()) {
        spawner->SpawnCoinFromObject(transform().Position(), RandomRotation(), multiplier, true);
    }
    Services::Haptics().MediumImpact();
    if (!audioFX.empty()) {
        if (SFXManager* sfx = SFXManager::Instance())
            sfx->PlayClipOneShot(&AudioClips::Get(audioFX), 0.3f);
    }
    StopFlight();
    // One claim per flight, whatever else the ad service delivers.
    ++*flights;
    OnFlyingChestClaimed.Raise();
    Pool::Despawn(Carrier().gameObject());
}

void FlyingChest::StopFlight() {
    if (logicHost != nullptr) logicHost->StopRoutine(logic);
    logicHost = nullptr;
    logic = {};
}

void FlyingChest::OnDespawn() {
    StopFlight();
    ++*flights;
}

void FlyingChest::OnDestroy() {
    // A chest that hosts its own routine only forgets the handle here; a flight on another host
    // has to be stopped, or it would go on using the destroyed chest.
    if (logicHost != this) StopFlight();
    logicHost = nullptr;
}
