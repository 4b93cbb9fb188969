// The payout for the time away, asked for by the coin spawner when it initialises and forgotten on
// a world change. The offline manager registers itself as Hook<IOfflineReward>.
#pragma once

class IOfflineReward {
public:
    virtual ~IOfflineReward() = default;
    /// Pays for the time away.
    virtual void GetOfflineReward() = 0;
    /// Forgets the stored moment, so that the next scene start pays nothing.
    virtual void DeleteKey() = 0;
};
