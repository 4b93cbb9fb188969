// A calendar date and time of day to the millisecond, with no time zone: the caller knows whether
// it holds universal or local time. Daily resets, timers and offline earnings are built on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

struct DateTime {
    int year = 1;
    int month = 1;   // 1 … 12
    int day = 1;     // 1 … 31
    int hour = 0;    // 0 … 23
    int minute = 0;  // 0 … 59
    int second = 0;  // 0 … 59
    int millisecond = 0;

    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    /// The moment on the proleptic Gregorian calendar. Fields past their range carry over
    /// (month 13 is January of the next year, second 60 the next minute).
    TimePoint ToTimePoint() const;
    static DateTime FromTimePoint(TimePoint time);
    /// Whole seconds since 1970-01-01 00:00:00 (negative before), milliseconds dropped.
    int64_t ToUnixSeconds() const;
    static DateTime FromUnixSeconds(int64_t seconds);

    /// Whether every field is in its range (year 1 … 9999, day within its month).
    bool IsValid() const;
    /// 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    /// "YYYY-MM-DD HH:MM:SS" (milliseconds not shown).
    std::string ToString() const;

    friend DateTime operator+(const DateTime& date, std::chrono::milliseconds offset) {
        return FromTimePoint(date.ToTimePoint() + offset);
    }
    friend DateTime operator-(const DateTime& date, std::chrono::milliseconds offset) {
        return FromTimePoint(date.ToTimePoint() - offset);
    }
    /// The time from `b` to `a`.
    friend std::chrono::milliseconds operator-(const DateTime& a, const DateTime& b) {
        return a.ToTimePoint() - b.ToTimePoint();
    }
    DateTime& operator+=(std::chrono::milliseconds offset) { return *this = *this + offset; }
    DateTime& operator-=(std::chrono::milliseconds offset) { return *this = *this - offset; }

    /// Field by field from the year down, which is time order for valid dates.
    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

/// A time span in words for a log line: "2 d 4 h", "3 h 5 min", "12 min", "40 s" (a negative
/// span reads as "0 s").
std::string DescribeSpan(std::chrono::milliseconds span);

/// Prints "YYYY-MM-DD HH:MM:SS.mmm" (test failure messages, logs).
std::ostream& operator<<(std::ostream& out, const DateTime& date);
