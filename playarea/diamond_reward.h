// The diamond a lucky push drops from the pipe: it pops up, waits to be tapped, bursts into coins
// worth several push values and shrinks away.
#pragma once

#include "playarea/pop_up_reward.h"

class DiamondReward : public PopUpReward {
protected:
    const char* GrowthNaNLine() const override { return "NewScale is NaN @ DiamondReward[71]!"; }
    const char* ShrinkNaNLine() const override { return "NewScale is NaN @ DiamondReward[96]!"; }
    void RaiseCollected() override;
};
