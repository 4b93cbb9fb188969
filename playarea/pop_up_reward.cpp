/*
 * Runs a pickup from spawn to despawn: a routine grows it, idles while canBeLooted is true, then
 * shrinks it and hands it back to the pool. Loot and the routine communicate only through that
 * flag, so a tap and the timed loot take the same path.
 */
#include "playarea/pop_up_reward.h"

#include "core/more_maths.h"
#include "core/sfx_manager.h"
#include "core/spawn_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "playarea/runner.h"

#include <algorithm>

void PopUpReward::Initialize(float buttonValueMultiplier) {
    multiplier = buttonValueMultiplier;
    canBeLooted = false;
    originalScale = transform().LocalScale();
    transform().SetLocalScale(glm::vec3(0.0f));
    if (logicHost != nullptr) logicHost->StopRoutine(logic);
    logicHost = Runner::RoutineHost(this);
    logic = logicHost->StartRoutine(Logic());
}

void PopUpReward::OnSpawn() {
    // Each spawn and despawn advances the counter, so a pending callback can recognise its own
    // run: spawned as 1, despawned to 2 and spawned again as 3, the first callback still holds 1
    // and does nothing.
    const int thisRun = ++*run;
    Runner::RoutineHost(this)->Invoke(
        [this, runs = std::weak_ptr<int>(run), thisRun] {
            const std::shared_ptr<int> current = runs.lock();
            if (current != nullptr && *current == thisRun) AutoLoot();
        },
        kAutoLootSeconds);
}

void PopUpReward::OnDespawn() {
    if (logicHost != nullptr) logicHost->StopRoutine(logic);
    logicHost = nullptr;
    logic = {};
    canBeLooted = false;
    // The shrink ends at zero, and Initialize would otherwise read that as the full size on reuse.
    transform().SetLocalScale(originalScale);
    ++*run;
}

void PopUpReward::OnDestroy() {
    if (logicHost != nullptr && logicHost != this) logicHost->StopRoutine(logic);
    logicHost = nullptr;
}

Routine PopUpReward::Scale(glm::vec3 from, glm::vec3 to, const char* nanLine) {
    float t = 0.0f;
    while (t <= 1.0f) {
        t += Time::deltaTime() * scaleSpeed;
        // The clamp makes the last pass land exactly on the target: at speed 2.5 and 0.125 s
        // frames, t runs 0.3125, 0.625, 0.9375, 1.25, the last used as 1.
        const glm::vec3 newScale = glm::mix(from, to, std::clamp(t, 0.0f, 1.0f));
        if (MoreMaths::IsNaN(newScale)) {
            Log::Error("{}", nanLine);
            transform().SetLocalScale(to);
            t = 1.1f;
        } else {
            transform().SetLocalScale(newScale);
        }
        co_await NextFrame{};
    }
}

Routine PopUpReward::Logic() {
    co_await Scale(glm::vec3(0.0f), originalScale, GrowthNaNLine());
    canBeLooted = true;
    while (canBeLooted)
        co_await NextFrame{};
    co_await Scale(originalScale, glm::vec3(0.0f), ShrinkNaNLine());
    Pool::Despawn(gameObject());
}

void PopUpReward::Loot() {
    if (!canBeLooted) return;
    Open();
    if (SpawnManager* spawner = SpawnManager::Active()) {
        spawner->SpawnCoinFromObject(transform().Position(), RandomRotation(), multiplier, false);
    }
    Services::Haptics().MediumImpact();
    // Ends the wait in Logic, which then starts the shrink, and makes a later tap or the timed
    // loot return early without a second payout.
    canBeLooted = false;
    if (!audioFX.empty()) {
        if (SFXManager* sfx = SFXManager::Instance())
            sfx->PlayClipOneShot(&AudioClips::Get(audioFX), 0.3f);
    }
    RaiseCollected();
}

void PopUpReward::AutoLoot() {
    Loot();
}
