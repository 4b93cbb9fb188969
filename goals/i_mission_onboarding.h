// What the missions tell the onboarding, which sits above them: a mission was claimed, so the
// onboarding's mission step is done. The onboarding implements it and registers itself with
// Hook<IMissionOnboarding>; without one, a claim tells nobody.
#pragma once

class IMissionOnboarding {
public:
    virtual ~IMissionOnboarding() = default;
    /// A mission was claimed.
    virtual void MissionsDone() = 0;
};
