// The clock of the free key: the time manager keeps the date of the last free key and counts
// down to the next one. It registers itself as Hook<ISpinTimer>; without it no free key comes.
#pragma once

#include "platform/engine/date_time.h"

class ISpinTimer {
public:
    virtual ~ISpinTimer() = default;
    /// Reads the last free key's date and starts its countdown.
    virtual void InitializeFreeSpinTimer() = 0;
    /// A free key was given now: stores the date, starts the countdown again and schedules the
    /// wheel's reminder.
    virtual void UpdateLastFreeSpinDate() = 0;
    /// Lowers the countdown by a second and returns what is left (a time of day).
    virtual DateTime SpinTimerTick() = 0;
    /// Hours between two free keys.
    virtual int FreeSpinEveryX_Hours() const = 0;
};
