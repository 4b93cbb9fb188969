// The calendar clock of the device. Tests and bots set an override to move calendar time (a day
// passing, a long time away) without waiting for it.
#pragma once

#include <chrono>
#include <optional>

#include "platform/engine/date_time.h"

class Clock {
public:
    /// The current universal time to the millisecond, or the override when one is set.
    static DateTime UtcNow();
    /// The current local time of the device: UtcNow() in the device's time zone.
    static DateTime LocalNow();
    /// Freezes UtcNow() at `utc` until changed; nullopt returns to the real clock.
    static void SetOverride(std::optional<DateTime> utc);
    /// Moves the override forward by `offset` (backward when negative); without an override,
    /// starts one at the real time plus `offset`.
    static void Advance(std::chrono::seconds offset);
};
