/*
 * Ties a lid animation and the chest event into the shared pop-up reward; despawning clears an
 * open trigger that was not yet used, so a reused chest does not open unasked.
 */
#include "playarea/special_chest_reward.h"

#include "core/game_events_manager.h"
#include "platform/engine/object.h"

void SpecialChestReward::OnSpawn() {
    if (anim == nullptr) anim = gameObject()->GetComponentInChildren<Animator>(true);
    PopUpReward::OnSpawn();
}

void SpecialChestReward::OnDespawn() {
    PopUpReward::OnDespawn();
    if (anim != nullptr) anim->ResetTrigger(open);
}

void SpecialChestReward::Open() {
    if (anim == nullptr) return;
    anim->ResetTrigger(open);
    anim->SetTrigger(open);
}

void SpecialChestReward::RaiseCollected() {
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnChestCollected.Raise();
}
