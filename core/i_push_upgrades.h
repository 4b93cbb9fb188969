// What the core loop and the rewards ask of the upgrades: the push value and the button value
// upgrade behind it, the chances of a special chest and a diamond on a push, and to drop them. The
// upgrade manager registers itself as Hook<IPushUpgrades>; without it a push drops nothing.
#pragma once

#include "core/big_number.h"

class Upgrade;

#include <glm/vec3.hpp>

class IPushUpgrades {
public:
    virtual ~IPushUpgrades() = default;
    /// The gold one push drops.
    virtual BigNumber GetCurrentPushValue() const = 0;
    /// The push value without the world cap.
    virtual BigNumber GetHighestPushValue() const = 0;
    /// Chances per push, 0 to 1.
    virtual float DiamondChance() const = 0;
    virtual float SpecialChestChance() const = 0;
    /// Drops the pickup from the pipe at `point`.
    virtual void SpawnDiamond(glm::vec3 point) = 0;
    virtual void SpawnSpecialChest(glm::vec3 point) = 0;
    /// The button's value upgrade (its level sets the push value).
    virtual Upgrade* ButtonValueUpgrade() = 0;
    /// The button value at `level`: upgrades cost a multiple of it.
    virtual BigNumber GetButtonValueRewardForLevel(int level) const = 0;
    /// Whether what `upgrade` sells (its pickup or runner) can be delivered.
    virtual bool CanDeliver(const Upgrade& upgrade) const = 0;
};
