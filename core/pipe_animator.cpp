/*
 * Registers the pipe as a singleton and fires its animator's spawn trigger, doing nothing when
 * there is no animator.
 */
#include "core/pipe_animator.h"

#include "platform/engine/singleton.h"
#include "platform/render/animator.h"

namespace {

// Hashed at compile time, so a drop needs no string work.
constexpr int kSpawnTriggerId = Animator::StringToHash(PipeAnimator::kSpawnTrigger);

}  // namespace

PipeAnimator* PipeAnimator::Active() {
    return Singleton<PipeAnimator>::Find("PipeAnimator");
}

void PipeAnimator::Awake() {
    Singleton<PipeAnimator>::Register(this, SingletonPolicy::KeepFirst);
    if (anim == nullptr) anim = GetComponent<Animator>();
}

void PipeAnimator::Spawn() {
    if (anim == nullptr) return;
    // Clears a trigger still pending from an earlier drop before setting it anew.
    anim->ResetTrigger(kSpawnTriggerId);
    anim->SetTrigger(kSpawnTriggerId);
}
