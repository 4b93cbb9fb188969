// A pickup that a lucky push drops from the pipe (the diamond, the special chest); the upgrades
// find it on the dropped object and tell it its worth.
#pragma once

class IPushReward {
public:
    virtual ~IPushReward() = default;
    /// Sets the payout, in push values, and starts the pop-up.
    virtual void Initialize(float payout) = 0;
};
