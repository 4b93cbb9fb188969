// The passive income of the worlds as the map and the world rows show it. The time manager
// registers itself as Hook<IPassiveIncome>; without it no world earns.
#pragma once

#include "core/big_number.h"

class IPassiveIncome {
public:
    virtual ~IPassiveIncome() = default;
    /// Gold per second of every world but `currentWorld` (-1: of every world).
    virtual BigNumber GetCPS(int currentWorld) const = 0;
    /// Gold per second of world `worldId`.
    virtual BigNumber GetCPSForWorld(int worldId) const = 0;
};
