// What the coin spawner and the rewards ask of the upgrades: the push value, the chances of a
// special chest and a diamond on a push, and to drop them. The upgrade manager registers itself as
// Hook<IPushUpgrades>; without it a push drops nothing.
#pragma once

#include "core/big_number.h"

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
};
