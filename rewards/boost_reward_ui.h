// The display on one boost slot button: the offered boost's picture, what it gives, the
// countdown of the offer and the timer of a running boost. Tapping it watches the rewarded ad
// that takes the offer.
#pragma once

#include "platform/engine/behaviour.h"
#include "ui/i_boost_display.h"

#include <vector>

class BoostReward;
class Button;
class Image;
class Object;
class Text;

class BoostRewardUI : public Behaviour, public IBoostDisplay {
public:
    /// One picture per boost picture id, shown one at a time.
    std::vector<Object*> uiPerUpgrade_SORTED;
    /// The slot this button shows.
    int buttonId = 0;
    /// Fills: the offer's elapsed share of its time, and the running boost's.
    Image* cooldownImage = nullptr;
    Image* timerImage = nullptr;
    /// The boost's value in gold: its value times the push value (shown for gold boosts).
    Text* valueDisplay = nullptr;
    /// What a boost that pays no gold gives: its seconds, or its number of chests.
    Text* captionDisplay = nullptr;
    Button* button = nullptr;

    /// Shows `boost` on the button: its picture, its value, both fills empty, the button on.
    void Init(BoostReward* boost) override;
    /// The offer's elapsed share of its time, 0 … 1 (the running timer empty).
    void UpdateDisplayTimerValue(float progress) override;
    /// The running boost's elapsed share of its time, 0 … 1 (the offer's fill empty).
    void UpdateTimerValue(float progress) override;
    /// The button: a rewarded video; when it pays, RewardAdCompleted.
    void ClaimBoost();
    /// The ad paid: the button goes off and the slot's boost runs.
    void RewardAdCompleted();
};
