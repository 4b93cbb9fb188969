// The coin-rain offer: before a rewarded interstitial, this window tells the player that a rain
// of coins worth the shown amount follows the ad. The player closes it with its own button; the
// interstitial schedule waits for that before the ad.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"

class Text;

class RewardedInterWindow : public Behaviour {
public:
    /// The amount of the coin rain.
    Text* rewardDisplay = nullptr;

    /// Opens the window showing "<sprite=0> " and the reward's display form.
    void ShowWindow(BigNumber reward);
    /// Closes it (its own button, or whoever is done with it).
    void HideWindow();
    bool IsShown() const;
};
