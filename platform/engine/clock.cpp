/*
 * Gives universal and local time from one source: the override if set, otherwise the system clock
 * cut to milliseconds.
 */
#include "platform/engine/clock.h"

#include <ctime>

using namespace std::chrono;

namespace {

std::optional<DateTime::TimePoint> overrideTime;

DateTime::TimePoint Now() {
    return overrideTime ? *overrideTime : floor<milliseconds>(system_clock::now());
}

}  // namespace

DateTime Clock::UtcNow() {
    return DateTime::FromTimePoint(Now());
}

DateTime Clock::LocalNow() {
    const DateTime::TimePoint now = Now();
    // floor, unlike a cast, keeps the remainder within 0 to 999 ms before 1970 as well: -1 ms
    // becomes second -1 plus 999 ms.
    const auto wholeSeconds = floor<seconds>(now);
    const std::time_t time = wholeSeconds.time_since_epoch().count();
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return DateTime::FromTimePoint(now);
    return DateTime{
        .year = local.tm_year + 1900,
        .month = local.tm_mon + 1,
        .day = local.tm_mday,
        .hour = local.tm_hour,
        .minute = local.tm_min,
        .second = local.tm_sec,
        .millisecond = static_cast<int>((now - wholeSeconds).count()),
    };
}

void Clock::SetOverride(std::optional<DateTime> utc) {
    overrideTime.reset();
    if (utc) overrideTime = utc->ToTimePoint();
}

void Clock::Advance(seconds offset) {
    // A set override stands still, so calls add up exactly: two of 60 s move it by 120 s.
    overrideTime = Now() + offset;
}
