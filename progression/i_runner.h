// A runner that the upgrades send across the table; they find it on the spawned object.
#pragma once

class IRunner {
public:
    virtual ~IRunner() = default;
    /// Sets off toward the pipe at `speed`; the act will drop `pushMultiplier` push values.
    virtual void Initialize(float speed, float pushMultiplier) = 0;
};
