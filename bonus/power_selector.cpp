/*
 * Remembers the last power block the arrow entered and, on a press, passes its power to
 * PigManager. Trigger entries only store the block; SelectPower reads it, freezes the swing
 * through RotSpeed and fires Exit. OnEnable restores the speed and clears a pending Exit for the
 * next use.
 */
#include "bonus/power_selector.h"

#include "bonus/pig_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"

void PowerSelector::Start() {
    Singleton<PowerSelector>::Register(this, SingletonPolicy::KeepFirst);
    if (Transform* parent = transform().Parent())
        anim = parent->gameObject()->GetComponent<Animator>();
    // OnEnable gives up while anim is still unset, so the speed is set here as well.
    if (anim != nullptr) anim->SetFloat(RotSpeed, arrowSpeed);
}

void PowerSelector::OnEnable() {
    if (anim == nullptr) return;
    anim->SetFloat(RotSpeed, arrowSpeed);
    anim->ResetTrigger(Exit);
}

void PowerSelector::OnTriggerEnter(Collider* other) {
    if (other == nullptr) return;
    if (PowerBlockInfo* block = other->gameObject()->GetComponent<PowerBlockInfo>()) {
        lastPowerBlock = block;
        powerBlockHit = true;
    }
}

void PowerSelector::SelectPower() {
    if (anim != nullptr) anim->SetFloat(RotSpeed, 0.0f);
    float power = 0.0f;
    if (lastPowerBlock != nullptr) {
        power = lastPowerBlock->powerRewarded;
    } else {
        Log::Error("PowerSelector: the arrow touched no power block; bowling at power 0");
    }
    if (PigManager* manager = PigManager::Instance()) manager->PowerSelected(power);
    if (anim != nullptr) anim->SetTrigger(Exit);
}
