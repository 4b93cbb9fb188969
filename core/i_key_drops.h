// What the push asks of the prize wheel: how often a key drops from the pipe, and which. The spin
// manager registers itself as Hook<IKeyDrops>; without it no key drops.
#pragma once

#include "platform/pool/pool.h"

class IKeyDrops {
public:
    virtual ~IKeyDrops() = default;
    /// Chance per push, 0 to 1, that a key drops.
    virtual float KeySpawnChance() const = 0;
    /// The key pickup dropped from the pipe.
    virtual const ObjectTemplate& KeyPrefab() const = 0;
};
