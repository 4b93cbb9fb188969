// A collectible figurine on the table, as the tap looting and the hub's events see it. The
// figurines themselves are built with the collection.
#pragma once

class ICollectible {
public:
    virtual ~ICollectible() = default;
    /// The player tapped it: it joins the collection.
    virtual void Collect() = 0;
};
