// A pickup that a tap opens: the diamond, the special chest, the flying chest and the spin key.
// The pickups themselves are built with the play-area events.
#pragma once

class ILootable {
public:
    virtual ~ILootable() = default;
    /// The player tapped it: it pays out and goes away.
    virtual void Loot() = 0;
};
