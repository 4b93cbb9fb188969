// What the 2x value timer tells the onboarding, which sits above it: a reward ad was watched, so
// the onboarding's reward-ad step is done. The onboarding implements it and registers itself with
// Hook<IRewardAdOnboarding>; without one, the ad tells nobody.
#pragma once

class IRewardAdOnboarding {
public:
    virtual ~IRewardAdOnboarding() = default;
    /// A rewarded ad was watched to its reward.
    virtual void RewardAdsDone() = 0;
};
