// A pickup that a tap opens: the diamond, the special chest, the flying chest and the spin key.
#pragma once

class ILootable {
public:
    virtual ~ILootable() = default;
    /// The player tapped it: it pays out and goes away.
    virtual void Loot() = 0;
    /// Nobody tapped it in time: it pays out by itself (most pickups wait for the tap).
    virtual void AutoLoot() {}
};
