// The display on one boost slot button: the offered boost's picture and value, the countdown of
// the offer and the timer of a running boost. Built with the boosts; until then a slot shows
// nothing of its boost.
#pragma once

#include "platform/engine/behaviour.h"
#include "ui/i_boost_display.h"

class BoostReward;

class BoostRewardUI : public Behaviour, public IBoostDisplay {
public:
    /// Shows `boost` on the button: its picture, its value, both fills empty, the button on.
    void Init(BoostReward* boost) override { (void)boost; }
    /// The offer's elapsed share of its time, 0 … 1.
    void UpdateDisplayTimerValue(float progress) override { (void)progress; }
    /// The running boost's elapsed share of its time, 0 … 1.
    void UpdateTimerValue(float progress) override { (void)progress; }
};
