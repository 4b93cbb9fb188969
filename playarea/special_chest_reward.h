// The special chest a lucky push drops from the pipe: it pops up, waits to be tapped, opens its
// lid, pays out coins worth several push values and shrinks away. Its routine is built with the
// play-area events; until then it only remembers its worth.
#pragma once

#include "core/i_lootable.h"
#include "platform/engine/behaviour.h"
#include "progression/i_push_reward.h"

class SpecialChestReward : public Behaviour, public ILootable, public IPushReward {
public:
    /// Payout in push values.
    float multiplier = 0.0f;

    /// Sets the payout (the special-chest upgrade's reward) and starts the pop-up.
    void Initialize(float payout) override { multiplier = payout; }
    void Loot() override {}
};
