// What the looting and the ads tell the task list. The task manager registers itself as
// Hook<ITasks>; without it looted coins count toward nothing.
#pragma once

#include "core/big_number.h"

class ITasks {
public:
    virtual ~ITasks() = default;
    /// A coin reached the balance; `coinRawValue` is its value before any doubling.
    virtual void CoinLooted(const BigNumber& coinRawValue) = 0;
    /// The ads manager reset its interstitial logic: the task interstitial waits a full
    /// interval again.
    virtual void RefreshInterstitialTimer() = 0;
};
