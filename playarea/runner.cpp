/*
 * Runs a walker's life as one coroutine: Initialize sets the pace and starts the subclass's Logic,
 * and the walk, the act and the exit happen inside it. The host may be another object, so
 * despawning and destruction stop the routine by hand through logicHost and logic, which belong
 * together. StrikeAndLeave hands control to the act by raising a busy flag and resumes once
 * something else clears it. Impact is static and gets what it needs as arguments, so it works
 * without a live runner.
 */
#include "playarea/runner.h"

#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/pipe_animator.h"
#include "core/sfx_manager.h"
#include "core/spawn_manager.h"
#include "platform/audio/audio_clips.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/animator.h"
#include "platform/services/services.h"
#include "progression/upgrade_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>

namespace {

constexpr float kEffectSeconds = 2.0f;
constexpr float kClipVolume = 0.3f;
constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void Runner::Initialize(float speed, float buttonValueMultiplier) {
    moveSpeed = speed;
    multiplier = buttonValueMultiplier;
    ResetBusy();
    Prepare();
    // A runner initialised twice walks one routine, not two.
    if (logicHost != nullptr) logicHost->StopRoutine(logic);
    // The host is remembered because the routine must be stopped on the object that started it:
    // RoutineHost may answer differently later, once the level manager is gone or inactive.
    logicHost = HostsOwnLogic() ? this : RoutineHost(this);
    logic = logicHost->StartRoutine(Logic());
}

void Runner::OnSpawn() {
    if (anim == nullptr) anim = gameObject()->GetComponentInChildren<Animator>(true);
}

void Runner::OnDespawn() {
    if (logicHost != nullptr) logicHost->StopRoutine(logic);
    logicHost = nullptr;
    logic = {};
    if (anim != nullptr && ActTrigger() != 0) anim->ResetTrigger(ActTrigger());
}

void Runner::OnDestroy() {
    // The remembered hub is used only while it is still the current one, so a pointer to a hub
    // that has been replaced is not followed.
    if (followedHub != nullptr && followedHub == GameEventsManager::Instance())
        followedHub->OnGameplaySceneChanged.Unsubscribe(this, &Runner::OnGameplaySceneChanged);
    followedHub = nullptr;
    // The host may outlive the runner (a runner destroyed with its scene before the managers).
    if (logicHost != nullptr && logicHost != this) logicHost->StopRoutine(logic);
    logicHost = nullptr;
}

bool Runner::Running() const {
    return logicHost != nullptr && logicHost->IsRoutineRunning(logic);
}

Behaviour* Runner::RoutineHost(Behaviour* fallback) {
    LevelManager* levels = LevelManager::Instance();
    return levels != nullptr && levels->gameObject()->ActiveInHierarchy() ? levels : fallback;
}

glm::vec3 Runner::PipePosition() {
    const PipeAnimator* pipe = PipeAnimator::Active();
    return pipe != nullptr ? pipe->transform().Position() : glm::vec3(0.0f);
}

glm::vec3 Runner::PipeAtOwnHeight() const {
    glm::vec3 pipePos = PipePosition();
    pipePos.y = transform().Position().y;
    return pipePos;
}

glm::vec3 Runner::DirectionTo(glm::vec3 point) const {
    glm::vec3 dir = point - transform().Position();
    dir.y = 0.0f;
    const float length = glm::length(dir);
    // Already there: carry on the way the runner faces.
    if (length < 1e-5f) {
        dir = transform().Forward();
        dir.y = 0.0f;
        return glm::length(dir) > 1e-5f ? glm::normalize(dir) : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    return dir / length;
}

void Runner::LookAlong(glm::vec3 dir) {
    transform().LookAt(transform().Position() + dir);
}

Routine Runner::Leg(glm::vec3 targetPos) {
    const glm::vec3 pos = transform().Position();
    float t = 0.0f;
    // Progress t runs from 0 to 1 whatever the distance: at moveSpeed 0.5 a leg takes about 2
    // seconds for 3 units or for 30. The last step may carry t past 1, and the clamp keeps the
    // runner from overshooting.
    while (t <= 1.0f) {
        t += Time::deltaTime() * moveSpeed;
        transform().SetPosition(glm::mix(pos, targetPos, std::clamp(t, 0.0f, 1.0f)));
        co_await EndOfFrame{};
    }
}

void Runner::FireActTrigger() {
    if (anim == nullptr || ActTrigger() == 0) return;
    anim->ResetTrigger(ActTrigger());
    anim->SetTrigger(ActTrigger());
}

// Kinds are compared by content, not by pointer. One that matches none of the four leaves upgrade
// null and yields an empty name, for which Impact plays no sound.
std::string Runner::ClipOf(const char* kind) {
    UpgradeManager* upgrades = UpgradeManager::Active();
    if (upgrades == nullptr) return {};
    const Upgrade* upgrade = nullptr;
    if (std::strcmp(kind, "dynamite") == 0) upgrade = upgrades->Dynamite_upgrade();
    if (std::strcmp(kind, "hammer") == 0) upgrade = upgrades->Hammer_upgrade();
    if (std::strcmp(kind, "mole") == 0) upgrade = upgrades->Mole_upgrade();
    if (std::strcmp(kind, "bomber") == 0) upgrade = upgrades->Bomber_upgrade();
    return upgrade != nullptr ? upgrade->upgradeClip : std::string();
}

void Runner::Impact(const char* kind, float pushMultiplier, const ObjectTemplate& effect,
                    glm::vec3 at, Transform* parent, const std::string& clip, bool haptic) {
    if (effect.IsSet()) {
        if (Object* spawned = Pool::Spawn(effect, at, kNoRotation, parent)) {
            Pool::Despawn(spawned, kEffectSeconds);
        }
    }
    if (!clip.empty()) {
        if (SFXManager* sfx = SFXManager::Instance()) {
            sfx->PlayClipOneShot(&AudioClips::Get(clip), kClipVolume);
        }
    }
    if (SpawnManager* spawner = SpawnManager::Active()) spawner->PushWithMultiplier(pushMultiplier);
    if (haptic) Services::Haptics().MediumImpact();
    OnActed.Raise(kind);
}

Routine Runner::StrikeAndLeave(float minOffset, bool* busy, float afterActWait) {
    const glm::vec3 pipePos = PipeAtOwnHeight();
    const glm::vec3 dir = DirectionTo(pipePos);
    LookAlong(dir);
    // With the pipe at x 0, the runner at x 10 and minOffset 2, dir is -1 along x: the approach
    // ends at x 2 and the exit at x 20. At an unchanged moveSpeed both legs take equally long, so
    // the exit is faster.
    const glm::vec3 targetPos = pipePos - dir * minOffset;
    co_await Leg(targetPos);
    transform().SetPosition(targetPos);
    *busy = true;
    // The flag is already up when the trigger fires, so a clear coming from the act is not
    // overwritten, which would leave the wait below stuck.
    FireActTrigger();
    while (*busy)
        co_await NextFrame{};
    co_await WaitForSeconds(afterActWait);
    LookAlong(-dir);
    co_await Leg(pipePos - dir * (minOffset * 10.0f));
    Pool::Despawn(gameObject());
}

void Runner::FollowAreaSwitches() {
    GameEventsManager* hub = GameEventsManager::Instance();
    // The hub outlives scene loads: a runner follows the one hub of its world once.
    if (hub == followedHub) return;
    followedHub = hub;
    if (hub != nullptr)
        hub->OnGameplaySceneChanged.Subscribe(this, &Runner::OnGameplaySceneChanged);
}

void Runner::OnGameplaySceneChanged() {
    // The trigger is repeated only while the act is pending, so an area switch during the walk
    // does not start the act early.
    if (ActPending() && anim != nullptr) FireActTrigger();
}
