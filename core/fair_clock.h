// The game's one clock for everything the calendar decides: daily resets, the login calendar,
// the free spin and free chest, the double value's end and the offline earnings. It follows the
// device's clock forward, but never back: the latest time it has given is kept in the store, and
// when the device's clock is found behind it (set back between runs or while playing) the game's
// clock carries on from there at the real pace, so turning the clock back never pays, never
// repeats a daily reward and never shows a negative time. Setting the clock forward is taken as
// time passing; what that may pay is capped where it is paid (the offline maximum, one login day
// per claim). Times handed to the device itself (notification fire times) stay on its clock.
#pragma once

#include "platform/engine/date_time.h"

#include <string_view>

class FairClock {
public:
    /// The latest time the game has given, as milliseconds since 1970 in decimal text.
    static constexpr std::string_view FAIR_CLOCK_LATEST = "FAIR_CLOCK_LATEST";

    /// The current universal time of the game, to the millisecond: never before a time it gave.
    static DateTime UtcNow();
    /// UtcNow() in the device's time zone.
    static DateTime LocalNow();
    /// How far the game's clock is ahead of the device's (the clock was set back), milliseconds.
    static long long AheadOfDeviceMs();
    /// How many times this run the device's clock was found to have gone back.
    static int BackStepsSeen();
};
