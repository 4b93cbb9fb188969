// The display on one boost slot button, found below the button by the window manager.
#pragma once

class BoostReward;

class IBoostDisplay {
public:
    virtual ~IBoostDisplay() = default;
    /// Shows `boost` on the button: its picture, its value, both fills empty, the button on.
    virtual void Init(BoostReward* boost) = 0;
    /// The offer's elapsed share of its time, 0 … 1.
    virtual void UpdateDisplayTimerValue(float progress) = 0;
    /// The running boost's elapsed share of its time, 0 … 1.
    virtual void UpdateTimerValue(float progress) = 0;
};
