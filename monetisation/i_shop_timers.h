// The clocks the ads and the shop run on: the interstitial schedule and the free chest. The time
// manager registers itself as Hook<IShopTimers>; without it neither runs.
#pragma once

#include "platform/engine/date_time.h"

class IShopTimers {
public:
    virtual ~IShopTimers() = default;
    /// Starts the wait for the next scheduled interstitial over.
    virtual void RestartInterstitialTimer() = 0;
    /// Reads the last free chest's date and starts its countdown.
    virtual void InitializeFreeChestTimer() = 0;
    /// The free chest was taken now: stores the date and starts the countdown again.
    virtual void UpdateLastFreeChestDate() = 0;
    /// The time left until the next free chest.
    virtual DateTime FreeChestTimer() const = 0;
    /// Lowers the countdown by a second and returns what is left.
    virtual DateTime FreeChestTimerTick() = 0;
};
