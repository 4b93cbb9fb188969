// What the statistics tell the onboarding, which sits above them: the player's first push,
// first loot, first upgrade and first companion level. The onboarding implements it and
// registers itself with Hook<IStatOnboarding>; without one, nobody is told.
#pragma once

class IStatOnboarding {
public:
    virtual ~IStatOnboarding() = default;
    /// The push button was pushed.
    virtual void PushButtonDone() = 0;
    /// A coin was looted.
    virtual void LootDone() = 0;
    /// An upgrade was bought.
    virtual void UpgradesDone() = 0;
    /// A companion was levelled.
    virtual void CompanionsDone() = 0;
};
