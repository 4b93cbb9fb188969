/*
 * Hashes the pose triggers once in Awake, then polls the keys in Update and fires the hash at the
 * matching index.
 */
#include "ui/handanimations.h"

#include "platform/engine/object.h"
#include "platform/render/animator.h"

void handanimations::Awake() {
    if (anim == nullptr) anim = GetComponent<Animator>();
    for (size_t i = 0; i < kPoses.size(); ++i)
        triggerIds[i] = Animator::StringToHash(kPoses[i].trigger);
}

void handanimations::Update() {
    if (anim == nullptr) return;
    for (size_t i = 0; i < kPoses.size(); ++i) {
        if (Input::GetKeyDown(kPoses[i].key)) {
            anim->SetTrigger(triggerIds[i]);
            // If Q and W go down in the same frame, only Idle is set.
            return;
        }
    }
}
