// The special chest a lucky push drops from the pipe: it pops up, waits to be tapped, opens its
// lid, pays out coins worth several push values and shrinks away.
#pragma once

#include "platform/render/animator.h"
#include "playarea/pop_up_reward.h"

class SpecialChestReward : public PopUpReward {
public:
    /// The lid's trigger.
    static constexpr int open = Animator::StringToHash("open");

    /// The lid's animator (looked up in the chest's hierarchy when not set).
    Animator* anim = nullptr;

    void OnSpawn() override;
    /// Also closes the lid's trigger.
    void OnDespawn() override;

protected:
    const char* GrowthNaNLine() const override { return "NewScale is NaN @ SpecialChest[64]!"; }
    const char* ShrinkNaNLine() const override { return "NewScale is NaN @ SpecialChest[89]!"; }
    void Open() override;
    void RaiseCollected() override;
};
