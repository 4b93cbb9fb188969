// Stored values that the key-value store has no type for. A BigNumber is kept as two entries
// (key + "_coeff" as a 32-bit float, key + "_mag" as an integer), so a value read back keeps about
// seven significant digits. A date-time is kept as seven integers (key + "_day", "_month",
// "_year", "_hour", "_minute", "_second", "_millisecond"). Nothing here flushes the store.
#pragma once

#include <string_view>

#include "core/big_number.h"
#include "platform/engine/date_time.h"

class PPFS {
public:
    static void SetAlphaN(std::string_view key, const BigNumber& value);
    /// The stored value, normalised again, when key + "_mag" exists (a missing "_coeff" reads as
    /// zero); otherwise `defaultValue`.
    /// A coefficient that is not a finite number, or a magnitude beyond kMagnitudeLimit, reads as
    /// `defaultValue` after one error line.
    static BigNumber GetAlphaN(std::string_view key, double defaultValue = 0.0);
    /// Like GetAlphaN for an amount the player holds: a negative one reads as zero after one error
    /// line.
    static BigNumber GetAmount(std::string_view key);
    /// The largest stored magnitude (powers of ten) that is read back.
    static constexpr int kMagnitudeLimit = 1'000'000'000;
    /// Whether key + "_mag" exists.
    static bool HasAlphaNKey(std::string_view key);
    /// Deletes both entries when key + "_mag" exists; otherwise leaves everything as it is.
    static void DeleteAlphaNKey(std::string_view key);

    static void SetDateTime(std::string_view key, const DateTime& date);
    /// The stored date-time to the whole second (milliseconds are not read) when key + "_year"
    /// exists; otherwise, or when the stored fields are not a valid date, FairClock::UtcNow() minus
    /// one day, so a first start counts as a day having passed.
    static DateTime GetDateTime(std::string_view key);
    /// Whether key + "_day" exists.
    static bool HasDateTimeKey(std::string_view key);
};
