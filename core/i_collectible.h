// A collectible figurine, as the tap looting, the hub's events and the collection see it: a
// pickup on the table or an entry of the collection.
#pragma once

class ICollectible {
public:
    virtual ~ICollectible() = default;
    /// The player tapped it: it joins the collection (nothing when it was taken already).
    virtual void Collect() = 0;
    /// Nobody tapped it in time: it joins the collection by itself.
    virtual void AutoCollect() = 0;
    /// The kind: its entry's position in the collection.
    virtual int GetID() const = 0;
    /// Pieces of the kind owned (entries only; 0 for a pickup).
    virtual int GetOwned() const = 0;
    /// Pieces that complete the kind.
    virtual int GetMax() const = 0;
};
