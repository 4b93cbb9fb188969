/*
 * Shows and hides the window by switching its own object on and off, so IsShown reads that state
 * instead of keeping a flag.
 */
#include "monetisation/rewarded_inter_window.h"

#include "platform/engine/object.h"
#include "platform/ui/text.h"

void RewardedInterWindow::ShowWindow(BigNumber reward) {
    gameObject()->SetActive(true);
    if (rewardDisplay != nullptr) rewardDisplay->text = "<sprite=0> " + reward.ToString();
}

void RewardedInterWindow::HideWindow() {
    gameObject()->SetActive(false);
}

bool RewardedInterWindow::IsShown() const {
    return gameObject()->ActiveSelf();
}
