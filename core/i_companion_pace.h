// The pace of a companion on the table (the pusher's pushes, the collector's sweeps), read from
// its data by the companion's behaviour.
#pragma once

class ICompanionPace {
public:
    virtual ~ICompanionPace() = default;
    /// Pushes (pusher) or collections (collector) per second at the current level.
    virtual float CurrentSpeed_perSec() const = 0;
    /// The current level (0: not bought).
    virtual int CurrentLevel() const = 0;
};
