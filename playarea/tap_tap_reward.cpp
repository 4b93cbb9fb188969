/*
 * Drives a walk across and back as a routine while taps change its speed and count down to a video
 * offer. Init must run first: it fixes the reward, the full speed and the tap count, then starts
 * Move. Taps on a part are forwarded to the runner, which remembers the part as the place for the
 * coins. The runner ends in one of two ways, through ThrowReward or at the end of Move, and looted
 * keeps them apart.
 */
#include "playarea/tap_tap_reward.h"

#include "core/sfx_manager.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "playarea/runner.h"
#include "progression/upgrade_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr float kHitEffectSeconds = 1.5f;
constexpr glm::quat kFacingCamera{1.0f, 0.0f, 0.0f, 0.0f};

bool AdShowing() {
    return AdsManager::WatchingAd;
}

void Burst(const ObjectTemplate& effect, glm::vec3 at, Transform* parent) {
    if (!effect.IsSet()) return;
    if (Object* spawned = Pool::Spawn(effect, at, kFacingCamera, parent)) {
        Pool::Despawn(spawned, kHitEffectSeconds);
    }
}

}  // namespace

void TapTapReward::Init() {
    looted = false;
    // The speed set beforehand becomes the cap that Move climbs back to after taps, so it must be
    // at its full value here.
    maxSpeed = moveSpeed;
    tapsLeft = tapsToOpen;
    const UpgradeManager* upgrades = UpgradeManager::Active();
    reward = upgrades != nullptr ? upgrades->GetHighestPushValue() * highestPushValueMultiplier
                                 : BigNumber();
    if (rewardDisplay != nullptr)
        rewardDisplay->text = fmt::format("<sprite=0> {}", reward.ToString());
    UpdateLabels();
    StopMoving();
    moveHost = Runner::RoutineHost(this);
    moveRoutine = moveHost->StartRoutine(Move());
}

void TapTapReward::UpdateLabels() {
    if (remainingDisplay == nullptr) return;
    if (tapsToClaimStr == "null") tapsToClaimStr = Localization::Get(tapsToClaimPhrase);
    remainingDisplay->text = fmt::format("{} {}", tapsLeft, tapsToClaimStr);
}

Routine TapTapReward::Move() {
    glm::vec3 start = transform().Position();
    glm::vec3 target{-start.x, start.y, start.z};
    for (int leg = 0; leg < 2; ++leg) {
        transform().LookAt(target);
        if (worldCanvasTransform != nullptr) worldCanvasTransform->SetRotation(kFacingCamera);
        float t = 0.0f;
        while (t <= 1.0f) {
            if (!AdShowing()) {
                // Progress is added up frame by frame, so a tap that halves moveSpeed changes the
                // pace from here on without making the runner jump.
                t += Time::deltaTime() * moveSpeed;
                transform().SetPosition(glm::mix(start, target, std::clamp(t, 0.0f, 1.0f)));
                // The growth is per frame, not per second: one tap takes 5 down to 2.5, and 15
                // frames of 5 % bring it back, the last one cut off at maxSpeed. An advertisement
                // pauses the recovery along with the walk.
                if (moveSpeed < maxSpeed) moveSpeed = std::min(moveSpeed * 1.05f, maxSpeed);
            }
            co_await NextFrame{};
        }
        std::swap(start, target);
    }
    // An advertisement can start in the frame after the last step, when the loop has no more
    // checks to make. Waiting here keeps the runner alive for a video that may still pay.
    co_await WaitWhile(AdShowing);
    if (!looted) Object::Destroy(gameObject());
}

void TapTapReward::TapTap(Transform* tapped) {
    if (tapsLeft <= 0) {
        // Once the taps are used up, a further tap only repeats the offer, so a video that was not
        // finished can be asked for again.
        if (!looted) AskForVideo();
        return;
    }
    Services::Haptics().LightImpact();
    moveSpeed *= 0.5f;
    --tapsLeft;
    Burst(hitEffect, transform().Position(), transform().Parent());
    UpdateLabels();
    coinSpawnPos = tapped != nullptr ? tapped : &transform();
    if (tapsLeft == 0) AskForVideo();
}

void TapTapReward::AskForVideo() {
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) return;
    // The callback may come after the runner is destroyed, so it tests the weak pointer before it
    // touches this; looted then stops a second video from paying twice.
    ads->ShowRewardVideo(
        [this, life = std::weak_ptr<bool>(alive)] {
            if (life.lock() != nullptr) ThrowReward();
        },
        Placement());
}

std::string TapTapReward::Placement() const {
    return "taptap-" + gameObject()->name;
}

void TapTapReward::ThrowReward() {
    if (looted) return;
    looted = true;
    StopMoving();
    const Transform* at = coinSpawnPos != nullptr ? coinSpawnPos : &transform();
    if (SpawnManager* spawner = SpawnManager::Active()) {
        spawner->SpawnSpecificRawAmount(reward, at->Position(), RandomRotation(), false, false);
    }
    OnTapTapRewardThrown.Raise();
    Object::Destroy(gameObject());
}

void TapTapReward::StopMoving() {
    if (moveHost != nullptr) moveHost->StopRoutine(moveRoutine);
    moveHost = nullptr;
    moveRoutine = {};
}

void TapTapReward::OnDestroy() {
    // A routine on another host would outlive the runner and go on moving a destroyed object, so
    // it is stopped here.
    if (moveHost != this) StopMoving();
    moveHost = nullptr;
}

void TapTapRewardChild::TapTap() {
    if (parentTapTap == nullptr) return;
    if (hitEffectSpawnPoint != nullptr) {
        Burst(hitEffect, hitEffectSpawnPoint->Position(), parentTapTap->transform().Parent());
    }
    if (!hitSound.empty()) {
        if (SFXManager* sfx = SFXManager::Instance())
            sfx->PlayClipOneShot(&AudioClips::Get(hitSound), 0.2f);
    }
    parentTapTap->TapTap(&transform());
    // The part is hidden, not destroyed, because the runner keeps its transform in coinSpawnPos
    // and reads the position when the reward is thrown.
    gameObject()->SetActive(false);
}
