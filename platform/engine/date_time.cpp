/*
 * Converts between calendar fields and a count of milliseconds, which the arithmetic, Unix time
 * and weekday all go through. IsValid is a separate check: the conversions do not call it and
 * carry excess fields over instead.
 */
#include "platform/engine/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

using namespace std::chrono;

DateTime::TimePoint DateTime::ToTimePoint() const {
    const year_month firstMonth = std::chrono::year(year) / January + months(month - 1);
    // Months are added to January and days to the first of the month, so both carry: 31 February
    // 2023 is 1 February plus 30 days, 3 March.
    const sys_days date = sys_days(firstMonth / 1) + days(day - 1);
    return date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
}

DateTime DateTime::FromTimePoint(TimePoint time) {
    // Rounding down keeps the time of day from 0 to just under 24 hours, even before 1970.
    const sys_days date = floor<days>(time);
    const year_month_day calendar(date);
    const hh_mm_ss clock(time - date);
    return DateTime{
        .year = static_cast<int>(calendar.year()),
        .month = static_cast<int>(static_cast<unsigned>(calendar.month())),
        .day = static_cast<int>(static_cast<unsigned>(calendar.day())),
        .hour = static_cast<int>(clock.hours().count()),
        .minute = static_cast<int>(clock.minutes().count()),
        .second = static_cast<int>(clock.seconds().count()),
        .millisecond = static_cast<int>(clock.subseconds().count()),
    };
}

int64_t DateTime::ToUnixSeconds() const {
    // Rounds towards the past, so 1 ms before 1970 is -1, not 0.
    return floor<seconds>(ToTimePoint()).time_since_epoch().count();
}

DateTime DateTime::FromUnixSeconds(int64_t unixSeconds) {
    return FromTimePoint(TimePoint(seconds(unixSeconds)));
}

bool DateTime::IsValid() const {
    // Ranges are checked before building the chrono types, whose small storage could turn an
    // outsized number into a valid-looking one. date.ok() then refuses days such as 30 February.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const year_month_day date{std::chrono::year(year), std::chrono::month(month),
                              std::chrono::day(static_cast<unsigned>(day))};
    return date.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
           second < 60 && millisecond >= 0 && millisecond < 1000;
}

int DateTime::DayOfWeek() const {
    return static_cast<int>(weekday(floor<days>(ToTimePoint())).c_encoding());
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute,
                       second);
}

std::ostream& operator<<(std::ostream& out, const DateTime& date) {
    return out << fmt::format("{}.{:03}", date.ToString(), date.millisecond);
}

std::string DescribeSpan(milliseconds span) {
    const long long totalSeconds = std::max<long long>(0, floor<seconds>(span).count());
    const long long totalMinutes = totalSeconds / 60;
    // Units are cut, not rounded: 3059 minutes are 50 full hours, shown as "2 d 2 h", and the
    // other 59 minutes are dropped.
    if (totalMinutes >= 24 * 60)
        return fmt::format("{} d {} h", totalMinutes / (24 * 60), totalMinutes / 60 % 24);
    if (totalMinutes >= 60) return fmt::format("{} h {} min", totalMinutes / 60, totalMinutes % 60);
    if (totalMinutes > 0) return fmt::format("{} min", totalMinutes);
    return fmt::format("{} s", totalSeconds);
}
