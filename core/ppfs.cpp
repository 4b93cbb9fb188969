/*
 * Spreads values the key-value store has no type for over several suffixed entries and puts them
 * together again on reading. Writers and readers are tied only by those suffixes, so renaming one
 * orphans values already stored. The readers look for one marker entry first and answer with a
 * fallback when it is absent or the parts turn out unusable.
 */
#include "core/ppfs.h"

#include <chrono>
#include <limits>
#include <string>

#include "core/fair_clock.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

namespace {

// An entry key (the caller's key with a suffix), built on the stack: balances are stored on every
// looted coin, so this must not allocate for keys of ordinary length.
class Entry {
public:
    // A combined length of up to 96 characters stays in the buffer: a 90-character key with
    // "_coeff" just fits, one character more goes to the heap string. The buffer gets no
    // terminating zero, so its text is only valid through the view and its length.
    Entry(std::string_view key, std::string_view suffix) {
        const std::size_t length = key.size() + suffix.size();
        if (length <= sizeof(buffer)) {
            key.copy(buffer, key.size());
            suffix.copy(buffer + key.size(), suffix.size());
            view = std::string_view(buffer, length);
        } else {
            heap.append(key).append(suffix);
            view = heap;
        }
    }
    // The view points into this object's own buffer or string, so a copied view would still refer
    // to the original.
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    operator std::string_view() const { return view; }

private:
    char buffer[96];
    std::string heap;
    std::string_view view;
};

// Computed afresh on each call and not stored, so until a date is set, repeated reads keep giving
// a moment one day behind the current time.
DateTime Yesterday() {
    return FairClock::UtcNow() - std::chrono::days(1);
}

}  // namespace

void PPFS::SetAlphaN(std::string_view key, const BigNumber& value) {
    // Re-normalising is a no-op for values made by BigNumber itself, and keeps a coefficient
    // set by hand within float range.
    const BigNumber stored(value.coefficient, value.magnitude);
    Prefs::SetInt(Entry(key, "_mag"), stored.magnitude);
    Prefs::SetFloat(Entry(key, "_coeff"), static_cast<float>(stored.coefficient));
}

BigNumber PPFS::GetAlphaN(std::string_view key, double defaultValue) {
    if (!HasAlphaNKey(key)) return BigNumber(defaultValue);
    constexpr float kLargest = std::numeric_limits<float>::max();
    const Entry coefficientKey(key, "_coeff");
    const Entry magnitudeKey(key, "_mag");
    const float coefficient = Prefs::GetFloatIn(coefficientKey, -kLargest, kLargest, 0.0f);
    // The limit leaves room for normalising: a float coefficient of up to about 3.4e38 can raise
    // the magnitude by some 38, and 1,000,000,038 is still well inside a 32-bit int.
    const int magnitude = Prefs::GetIntIn(magnitudeKey, -kMagnitudeLimit, kMagnitudeLimit, 0);
    // Either entry out of its range (a NaN included) makes the whole value the default.
    if (coefficient != Prefs::GetFloat(coefficientKey, 0.0f) ||
        magnitude != Prefs::GetInt(magnitudeKey, 0)) {
        return BigNumber(defaultValue);
    }
    return BigNumber(coefficient, magnitude);
}

BigNumber PPFS::GetAmount(std::string_view key) {
    const BigNumber amount = GetAlphaN(key);
    // The sign sits in the coefficient alone, whatever the magnitude. The stored entries are not
    // corrected, so the error line comes back on each read until a new value is saved.
    if (amount.coefficient >= 0.0) return amount;
    Log::Error("Store: {} holds a negative amount; using 0", key);
    return BigNumber(0.0);
}

bool PPFS::HasAlphaNKey(std::string_view key) {
    return Prefs::HasKey(Entry(key, "_mag"));
}

void PPFS::DeleteAlphaNKey(std::string_view key) {
    if (!HasAlphaNKey(key)) return;
    Prefs::DeleteKey(Entry(key, "_mag"));
    Prefs::DeleteKey(Entry(key, "_coeff"));
}

void PPFS::SetDateTime(std::string_view key, const DateTime& date) {
    Prefs::SetInt(Entry(key, "_day"), date.day);
    Prefs::SetInt(Entry(key, "_month"), date.month);
    Prefs::SetInt(Entry(key, "_year"), date.year);
    Prefs::SetInt(Entry(key, "_hour"), date.hour);
    Prefs::SetInt(Entry(key, "_minute"), date.minute);
    Prefs::SetInt(Entry(key, "_second"), date.second);
    Prefs::SetInt(Entry(key, "_millisecond"), date.millisecond);
}

DateTime PPFS::GetDateTime(std::string_view key) {
    if (!Prefs::HasKey(Entry(key, "_year"))) return Yesterday();
    const DateTime date{
        .year = Prefs::GetInt(Entry(key, "_year")),
        .month = Prefs::GetInt(Entry(key, "_month")),
        .day = Prefs::GetInt(Entry(key, "_day")),
        .hour = Prefs::GetInt(Entry(key, "_hour")),
        .minute = Prefs::GetInt(Entry(key, "_minute")),
        .second = Prefs::GetInt(Entry(key, "_second")),
    };
    if (!date.IsValid()) {
        Log::Error("Stored date {} is not a valid date ({}), using yesterday", key,
                   date.ToString());
        return Yesterday();
    }
    return date;
}

bool PPFS::HasDateTimeKey(std::string_view key) {
    return Prefs::HasKey(Entry(key, "_day"));
}
