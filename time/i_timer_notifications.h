// The local notifications the time manager's timers schedule. The notification manager registers
// itself as Hook<ITimerNotifications>; without it nothing is scheduled.
#pragma once

#include "platform/engine/date_time.h"

class ITimerNotifications {
public:
    virtual ~ITimerNotifications() = default;
    /// The free spin is back in `hours`.
    virtual void ScheduleWheelNotificator(int hours) = 0;
    /// The free chest is back at `time` (device's local time).
    virtual void ScheduleFreeChestNotification(DateTime time) = 0;
};
