#include "core/big_number.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "platform/log/log.h"

namespace {

constexpr std::string_view kStandardNames[] = {"",   "K",  "M",  "B",  "T",  "Qa",
                                               "Qi", "Sx", "Sp", "Oc", "No", "De"};
constexpr uint32_t kLastStandardName = 11;
// "ᵗʰ" in UTF-8: marks a negative magnitude (a fraction of a unit).
constexpr std::string_view kNegativeMagnitudeSuffix = "\xe1\xb5\x97\xca\xb0";
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";
constexpr int kMaxLetters = 7;  // 26^7 letter names cover every 32-bit magnitude.

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMaxDecimals = 15;
// Below this every double converts to int64 exactly after truncation and keeps its fraction.
constexpr double kWholeDigitsLimit = 1e15;

// The display text is assembled here, on the stack, then copied out. Room for the longest text a
// normal-form value produces and for any fallback text cut to size.
class TextBuilder {
public:
    static constexpr size_t kCapacity = 64;

    void Put(char c) {
        if (length < sizeof(data)) data[length++] = c;
    }
    void Put(std::string_view text) {
        const size_t count = std::min(text.size(), sizeof(data) - length);
        std::memcpy(data + length, text.data(), count);
        length += count;
    }
    void PutZeros(int count) {
        for (int i = 0; i < count; ++i)
            Put('0');
    }
    /// Writes the decimal digits of `value`; returns how many.
    int PutDigits(uint64_t value) {
        char digits[20];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (int i = count - 1; i >= 0; --i)
            Put(digits[i]);
        return count;
    }
    /// Text made by general formatting, for values the fast paths do not cover.
    template <class... Args>
    void PutFormatted(fmt::format_string<Args...> format, Args&&... args) {
        const auto result = fmt::format_to_n(data + length, sizeof(data) - length, format,
                                             std::forward<Args>(args)...);
        length = static_cast<size_t>(result.out - data);
    }

    /// `x` with `decimals` decimals, rounded to nearest with halves away from zero.
    void PutFixed(double x, int decimals);
    /// The coefficient's whole part and, below three digits, its truncated fraction ("1.50").
    void PutTruncated(double coefficient);
    void PutMagnitudeName(int32_t magnitude);

    size_t CopyTo(char* buffer, size_t capacity) const {
        const size_t count = std::min(length, capacity);
        std::memcpy(buffer, data, count);
        return count;
    }

private:
    char data[kCapacity];
    size_t length = 0;
};

void TextBuilder::PutFixed(double x, int decimals) {
    const double scale = kPowersOfTen[decimals];
    const double scaled = x * scale;
    if (!(std::fabs(scaled) < kWholeDigitsLimit)) {
        PutFormatted("{:.{}f}", x, decimals);
        return;
    }
    int64_t rounded = static_cast<int64_t>(scaled);
    const double fraction = std::fabs(scaled - static_cast<double>(rounded));
    bool awayFromZero = fraction > 0.5;
    if (fraction == 0.5) {
        // The product may have been rounded onto the half; the exact product decides.
        const double error = decimals == 0 ? 0.0 : std::fma(x, scale, -scaled);
        awayFromZero = error == 0.0 || (error > 0.0) == (scaled > 0.0);
    }
    if (awayFromZero) rounded += scaled > 0.0 ? 1 : -1;

    if (rounded < 0) Put('-');
    const uint64_t digits = rounded < 0 ? 0 - static_cast<uint64_t>(rounded) : rounded;
    const auto unit = static_cast<uint64_t>(scale);
    PutDigits(digits / unit);
    if (decimals > 0) {
        Put('.');
        const uint64_t part = digits % unit;
        int width = 1;
        for (uint64_t rest = part; rest >= 10; rest /= 10)
            ++width;
        PutZeros(decimals - width);
        PutDigits(part);
    }
}

void TextBuilder::PutTruncated(double coefficient) {
    // A coefficient that stands for a short decimal (1200 is 1.2 thousands) is often stored a
    // hair below it (1.19999...); nudge it up by far less than the last shown digit so that
    // truncating does not drop a digit the value really has.
    coefficient += std::copysign(std::fabs(coefficient) * 1e-12, coefficient);
    if (!(std::fabs(coefficient) < kWholeDigitsLimit)) {
        PutFormatted("{:.0f}", std::trunc(coefficient));
        return;
    }
    const int64_t whole = static_cast<int64_t>(coefficient);
    if (coefficient < 0.0) Put('-');
    const int written = PutDigits(whole < 0 ? 0 - static_cast<uint64_t>(whole) : whole);
    if (written >= 3) return;
    const int decimals = 3 - written;
    const auto fraction = static_cast<uint64_t>(
        std::fabs(coefficient - static_cast<double>(whole)) * kPowersOfTen[decimals]);
    if (fraction == 0) return;
    Put('.');
    int width = 1;
    for (uint64_t rest = fraction; rest >= 10 && width < decimals; rest /= 10)
        ++width;
    PutZeros(decimals - width);
    PutDigits(fraction);
}

void TextBuilder::PutMagnitudeName(int32_t magnitude) {
    const uint32_t m = magnitude < 0 ? 0u - static_cast<uint32_t>(magnitude) : magnitude;
    if (m == 0) return;
    if (m <= kLastStandardName) {
        Put(kStandardNames[m]);
    } else {
        // Spreadsheet column order: a … z, aa … zz, aaa …, counted from 12 = a.
        char letters[kMaxLetters];
        int count = 0;
        for (uint32_t n = m - kLastStandardName; n > 0; n /= 26) {
            --n;
            letters[count++] = kAlphabet[n % 26];
        }
        for (int i = count - 1; i >= 0; --i)
            Put(letters[i]);
    }
    if (magnitude < 0) Put(kNegativeMagnitudeSuffix);
}

/// Decimals of a fixed-point format: "F1" and no format give 1, "F0" 0, "Fn" n, "F" 2.
int FixedDecimals(std::string_view format) {
    if (format.empty()) return 1;
    if (format[0] == 'F' || format[0] == 'f') {
        if (format.size() == 1) return 2;
        int decimals = 0;
        bool digitsOnly = format.size() <= 3;
        for (size_t i = 1; i < format.size() && digitsOnly; ++i) {
            digitsOnly = format[i] >= '0' && format[i] <= '9';
            decimals = decimals * 10 + (format[i] - '0');
        }
        if (digitsOnly && decimals <= kMaxDecimals) return decimals;
    }
    Log::Error("BigNumber: unsupported number format \"{}\", showing one decimal", format);
    return 1;
}

}  // namespace

double BigNumber::ToDouble() const {
    if (coefficient == 0.0) return 0.0;
    if (magnitude == 0) return coefficient;
    return coefficient * std::pow(1000.0, magnitude);
}

size_t BigNumber::WriteTo(char* buffer, size_t capacity, std::string_view format) const {
    TextBuilder text;
    const uint32_t m = magnitude < 0 ? 0u - static_cast<uint32_t>(magnitude) : magnitude;
    if (std::isnan(coefficient)) {
        text.Put("NaN");
    } else if (std::isinf(coefficient)) {
        text.Put(coefficient > 0.0 ? "Infinity" : "-Infinity");
    } else if (m == 0) {
        text.PutFixed(coefficient, 0);
    } else if (m == 1 && coefficient < 1.0) {
        // A part of a thousand (after arithmetic, 0.3K) reads as the plain number 300.0.
        text.PutFixed(coefficient * 1000.0, FixedDecimals(format));
    } else {
        text.PutTruncated(coefficient);
        text.PutMagnitudeName(magnitude);
    }
    return text.CopyTo(buffer, capacity);
}

std::string BigNumber::ToString(std::string_view format) const {
    char buffer[TextBuilder::kCapacity];
    return std::string(buffer, WriteTo(buffer, sizeof(buffer), format));
}

std::string BigNumber::ToDebugString() const {
    return fmt::format("(c:{} m:{})", coefficient, magnitude);
}

std::ostream& operator<<(std::ostream& out, const BigNumber& value) {
    return out << value.ToDebugString();
}
