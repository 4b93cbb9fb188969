#include "core/big_number.h"

#include "core/number_notation.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <ostream>

#include "platform/log/log.h"

namespace {

// "ᵗʰ" in UTF-8: marks a negative magnitude (a fraction of a unit).
constexpr std::string_view kNegativeMagnitudeSuffix = "\xe1\xb5\x97\xca\xb0";
constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";
constexpr uint32_t kLastStandardName = 11;
constexpr int kMaxLetters = 7;  // 26^7 letter names cover every 32-bit magnitude.
constexpr size_t kLongestName = kMaxLetters + kNegativeMagnitudeSuffix.size();

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMaxDecimals = 15;
// Below this every double converts to int64 exactly after truncation and keeps its fraction.
constexpr double kWholeDigitsLimit = 1e15;

// The display text is written into a buffer of kTextRoom bytes. The writers below take and
// return the write position. Each writes a bounded number of bytes, so they need no bounds
// checks: at most 21 bytes for a fixed-point text (sign, 15 digits, point) and 5 + kLongestName
// for a truncated coefficient with its name, plus the 4-byte stores of the tables below and the
// 8-byte store of a Word at the start of the buffer. General formatting, for values no normal
// form holds, is cut to the room that is left.
constexpr size_t kTextRoom = BigNumber::kMaxTextLength;

/// A short text stored in four bytes, written with one store: the bytes past `length` are
/// scratch that the next write covers.
struct Chunk {
    char bytes[4];
    uint8_t length;
};

/// The decimal digits of 0 … 999, the whole parts of the coefficients of normal form.
constexpr auto kDigits = [] {
    std::array<Chunk, 1000> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        Chunk& chunk = table[i];
        const uint32_t digits[3] = {i / 100, i / 10 % 10, i % 10};
        const int first = i >= 100 ? 0 : i >= 10 ? 1 : 2;
        for (int d = first; d < 3; ++d)
            chunk.bytes[chunk.length++] = static_cast<char>('0' + digits[d]);
    }
    return table;
}();

char* Put(char* out, const Chunk& chunk) {
    std::memcpy(out, chunk.bytes, sizeof(chunk.bytes));
    return out + chunk.length;
}

/// A text of up to eight bytes built in a register (the first byte lowest) and written with one
/// store, as most amounts are ("1.50K", "-12.3aa", "524"): a copy that reads it straight after
/// (ToString's) gets it from that store, where bytes from many small stores would first have to
/// reach the cache.
struct Word {
    uint64_t bytes = 0;
    uint32_t length = 0;
};
static_assert(std::endian::native == std::endian::little, "a Word keeps its first byte lowest");

/// `text` followed by `chunk`, at most eight bytes in all.
Word Append(Word text, const Chunk& chunk) {
    uint32_t bytes;
    std::memcpy(&bytes, chunk.bytes, sizeof(bytes));
    text.bytes |= uint64_t{bytes} << (8 * text.length);
    text.length += chunk.length;
    return text;
}

Word Append(Word text, char c) {
    text.bytes |= uint64_t{static_cast<uint8_t>(c)} << (8 * text.length);
    ++text.length;
    return text;
}

char* Put(char* out, const Word& text) {
    std::memcpy(out, &text.bytes, sizeof(text.bytes));
    return out + text.length;
}

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

/// Decimal digits of `value` from 1000 up.
[[gnu::noinline]] char* PutLongDigits(char* out, uint64_t value) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count - 1; i >= 0; --i)
        *out++ = digits[i];
    return out;
}

/// Decimal digits of `value` (at most 20).
char* PutDigits(char* out, uint64_t value) {
    if (value < kDigits.size()) return Put(out, kDigits[value]);
    return PutLongDigits(out, value);
}

/// Text made by general formatting into the `room` bytes at `out`, cut to fit.
template <class... Args>
char* PutFormatted(char* out, size_t room, fmt::format_string<Args...> format, Args&&... args) {
    return fmt::format_to_n(out, room, format, std::forward<Args>(args)...).out;
}

/// `x` rounded to a whole number, halves away from zero; `out` is the start of the buffer.
char* PutRounded(char* out, double x) {
    if (!(std::fabs(x) < kWholeDigitsLimit)) return PutFormatted(out, kTextRoom, "{:.0f}", x);
    int64_t rounded = static_cast<int64_t>(x);
    if (std::fabs(x - static_cast<double>(rounded)) >= 0.5) rounded += x > 0.0 ? 1 : -1;
    const uint64_t size = rounded < 0 ? 0 - static_cast<uint64_t>(rounded) : rounded;
    if (size < kDigits.size())
        return Put(out, Append(rounded < 0 ? Append({}, '-') : Word{}, kDigits[size]));
    if (rounded < 0) *out++ = '-';
    return PutLongDigits(out, size);
}

/// `x` with `decimals` (1 or more) decimals, rounded to nearest with halves away from zero;
/// `out` is the start of the buffer.
char* PutFixed(char* out, double x, int decimals) {
    const double scale = kPowersOfTen[decimals];
    const double scaled = x * scale;
    if (!(std::fabs(scaled) < kWholeDigitsLimit))
        return PutFormatted(out, kTextRoom, "{:.{}f}", x, decimals);
    int64_t rounded = static_cast<int64_t>(scaled);
    const double fraction = std::fabs(scaled - static_cast<double>(rounded));
    bool awayFromZero = fraction > 0.5;
    if (fraction == 0.5) {
        // The product may have been rounded onto the half; the exact product decides.
        const double error = std::fma(x, scale, -scaled);
        awayFromZero = error == 0.0 || (error > 0.0) == (scaled > 0.0);
    }
    if (awayFromZero) rounded += scaled > 0.0 ? 1 : -1;

    if (rounded < 0) *out++ = '-';
    const uint64_t digits = rounded < 0 ? 0 - static_cast<uint64_t>(rounded) : rounded;
    const auto unit = static_cast<uint64_t>(scale);
    out = PutDigits(out, digits / unit);
    *out++ = '.';
    const uint64_t part = digits % unit;
    int width = 1;
    for (uint64_t rest = part; rest >= 10; rest /= 10)
        ++width;
    for (int i = width; i < decimals; ++i)
        *out++ = '0';
    return PutDigits(out, part);
}

/// A coefficient that stands for a short decimal (1200 is 1.2 thousands) is often stored a hair
/// below it (1.19999...); nudged up by far less than the last shown digit, truncating it does
/// not drop a digit the value really has.
double Nudged(double coefficient) {
    return coefficient + coefficient * 1e-12;
}

/// The whole part of a nudged coefficient and, below three digits, its truncated fraction
/// ("1.50", "-12.3", "999"; no decimals when they are all zero): at most five bytes, each at a
/// place known from the number of whole digits. Nothing (length 0) from four digits up, which
/// only a coefficient nudged up to 1000 or one of no normal form has.
Word Truncated(double nudged) {
    const double size = std::fabs(nudged);
    if (!(size < 1000.0)) return {};
    const auto whole = static_cast<uint32_t>(size);
    const double rest = size - static_cast<double>(whole);
    Word text = Append({}, kDigits[whole]);
    if (whole < 10) {
        if (const auto hundredths = static_cast<uint32_t>(rest * 100.0); hundredths != 0) {
            text.bytes |= uint64_t{'.'} << 8 | uint64_t{'0' + hundredths / 10} << 16 |
                          uint64_t{'0' + hundredths % 10} << 24;
            text.length = 4;
        }
    } else if (whole < 100) {
        if (const auto tenths = static_cast<uint32_t>(rest * 10.0); tenths != 0) {
            text.bytes |= uint64_t{'.'} << 16 | uint64_t{'0' + tenths} << 24;
            text.length = 4;
        }
    }
    if (nudged < 0.0) text = {text.bytes << 8 | '-', text.length + 1};
    return text;
}

/// The 676 pairs of letters "aa" … "zz", in order.
constexpr auto kLetterPairs = [] {
    std::array<std::array<char, 2>, 26 * 26> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = {kAlphabet[i / 26], kAlphabet[i % 26]};
    return table;
}();

/// The letter name of magnitude `m` (12 or more), in spreadsheet column order: a … z, aa … zz,
/// aaa …, counted from 12 = a. That is bijective base 26 of m − 11; two letters at a time, since
/// n ≥ 27 ends in the pair (n − 27) mod 676 and leaves (n − 27) ÷ 676 before it.
[[gnu::noinline]] char* PutLetters(char* out, uint32_t m) {
    char letters[kMaxLetters + 1];
    char* first = letters + sizeof(letters);
    uint32_t n = m - kLastStandardName;
    for (; n >= 27; n = (n - 27) / 676) {
        first -= 2;
        std::memcpy(first, kLetterPairs[(n - 27) % 676].data(), 2);
    }
    if (n > 0) *--first = kAlphabet[n - 1];
    const auto count = static_cast<size_t>(letters + sizeof(letters) - first);
    std::memcpy(out, first, count);
    return out + count;
}

/// The names of magnitudes 0 … 713, from "" and K to zz: every name of one or two letters, so
/// the amounts of a whole game read from the table.
constexpr auto kShortNames = [] {
    constexpr std::string_view kStandardNames[] = {"",   "K",  "M",  "B",  "T",  "Qa",
                                                   "Qi", "Sx", "Sp", "Oc", "No", "De"};
    std::array<Chunk, kLastStandardName + 1 + 26 + 26 * 26> table{};
    for (uint32_t m = 0; m <= kLastStandardName; ++m) {
        for (const char c : kStandardNames[m])
            table[m].bytes[table[m].length++] = c;
    }
    for (uint32_t i = 0; i < 26; ++i)
        table[kLastStandardName + 1 + i] = {{kAlphabet[i]}, 1};
    for (uint32_t i = 0; i < kLetterPairs.size(); ++i)
        table[kLastStandardName + 1 + 26 + i] = {{kLetterPairs[i][0], kLetterPairs[i][1]}, 2};
    return table;
}();

/// The truncated coefficient and the name of its magnitude ("1.50K", "7aa", "5Kᵗʰ"); `out` is
/// the start of the buffer.
char* PutSuffixed(char* out, double coefficient, int32_t magnitude) {
    const double nudged = Nudged(coefficient);
    const Word digits = Truncated(nudged);
    const uint32_t m = magnitude < 0 ? 0u - static_cast<uint32_t>(magnitude) : magnitude;
    if (digits.length != 0 && magnitude >= 0 && m < kShortNames.size())
        return Put(out, Append(digits, kShortNames[m]));
    out = digits.length != 0
              ? Put(out, digits)
              : PutFormatted(out, kTextRoom - kLongestName, "{:.0f}", std::trunc(nudged));
    out = m < kShortNames.size() ? Put(out, kShortNames[m]) : PutLetters(out, m);
    if (magnitude < 0) out = Put(out, kNegativeMagnitudeSuffix);
    return out;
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

namespace {

/// Scientific or engineering notation of a value of magnitude m ≠ 0: three significant digits,
/// truncated after the same nudge as the suffixes, and the exponent of ten, in steps of three
/// for engineering ("1.50e3", "12.3e42"); `out` is the start of the buffer.
char* PutExponent(char* out, double coefficient, int32_t magnitude, NumberNotation notation) {
    coefficient = Nudged(coefficient);
    const double size = std::fabs(coefficient);
    // The power of ten of the first digit: normal form keeps 0.01 ≤ size < 1000 (and the nudge
    // may reach 1000).
    const int power = size >= 1000.0  ? 3
                      : size >= 100.0 ? 2
                      : size >= 10.0  ? 1
                      : size >= 1.0   ? 0
                      : size >= 0.1   ? -1
                                      : -2;
    static constexpr double kToThreeDigits[] = {1e4, 1e3, 1e2, 1e1, 1e0, 1e-1};
    auto digits = static_cast<uint32_t>(size * kToThreeDigits[power + 2]);
    int64_t exponent = int64_t{3} * magnitude + power;
    if (digits >= 1000) {  // a product rounded up to the next power
        digits /= 10;
        ++exponent;
    }
    digits = std::max<uint32_t>(digits, 100);
    // Digits before the point: one, or up to three so that the exponent is a multiple of three.
    int whole = 1;
    if (notation == NumberNotation::Engineering) {
        const int64_t remainder = ((exponent % 3) + 3) % 3;
        whole += static_cast<int>(remainder);
        exponent -= remainder;
    }
    if (coefficient < 0.0) *out++ = '-';
    const char* const text = kDigits[digits].bytes;
    for (int i = 0; i < 3; ++i) {
        if (i == whole) *out++ = '.';
        *out++ = text[i];
    }
    *out++ = 'e';
    if (exponent < 0) *out++ = '-';
    return PutDigits(out, exponent < 0 ? 0 - static_cast<uint64_t>(exponent) : exponent);
}

/// Writes the display text at the start of a buffer of kTextRoom bytes; returns its end.
char* BuildText(char* out, const BigNumber& value, std::string_view format,
                NumberNotation notation) {
    const double coefficient = value.coefficient;
    const uint32_t m = value.magnitude < 0 ? 0u - static_cast<uint32_t>(value.magnitude)
                                           : static_cast<uint32_t>(value.magnitude);
    if (!std::isfinite(coefficient))
        return Put(out, std::isnan(coefficient) ? "NaN"
                        : coefficient > 0.0     ? "Infinity"
                                                : "-Infinity");
    if (m == 0) return PutRounded(out, coefficient);
    // A part of a thousand (after arithmetic, 0.3K) reads as the plain number 300.0. The
    // suffixes do the same for a part of a thousandth.
    const bool plain = notation == NumberNotation::Suffix ? m == 1 : value.magnitude == 1;
    if (plain && coefficient < 1.0) {
        const int decimals = FixedDecimals(format);
        return decimals == 0 ? PutRounded(out, coefficient * 1000.0)
                             : PutFixed(out, coefficient * 1000.0, decimals);
    }
    if (notation != NumberNotation::Suffix)
        return PutExponent(out, coefficient, value.magnitude, notation);
    // A coefficient a hair below 1000 (1e300 is 999.99… × 1000^99) reaches 1000 with the nudge:
    // it reads as 1 of the next name, not as four digits.
    if (std::fabs(Nudged(coefficient)) >= 1000.0 && value.magnitude < INT32_MAX)
        return PutSuffixed(out, coefficient / 1000.0, value.magnitude + 1);
    return PutSuffixed(out, coefficient, value.magnitude);
}

}  // namespace

namespace {

/// The notation of every display text; display is single-threaded, like the text it governs.
NumberNotation displayNotation = NumberNotation::Suffix;

size_t Write(const BigNumber& value, char* buffer, size_t capacity, std::string_view format,
             NumberNotation notation) {
    if (capacity >= kTextRoom)
        return static_cast<size_t>(BuildText(buffer, value, format, notation) - buffer);
    char text[kTextRoom];
    const auto length = static_cast<size_t>(BuildText(text, value, format, notation) - text);
    const size_t count = std::min(length, capacity);
    std::memcpy(buffer, text, count);
    return count;
}

}  // namespace

size_t BigNumber::WriteTo(char* buffer, size_t capacity, std::string_view format) const {
    return Write(*this, buffer, capacity, format, displayNotation);
}

std::string BigNumber::ToString(std::string_view format) const {
    return NumberNotations::Text(*this, displayNotation, format);
}

NumberNotation NumberNotations::Display() {
    return displayNotation;
}

void NumberNotations::SetDisplay(NumberNotation notation) {
    displayNotation = notation;
}

std::string NumberNotations::Text(const BigNumber& value, NumberNotation notation,
                                  std::string_view format) {
    // Most texts are one Word: copying its eight bytes whole and cutting the string back is
    // cheaper than copying a length known only at run time, and stays in the string's own
    // storage.
    constexpr size_t kWord = sizeof(Word::bytes);
    char text[kTextRoom] = {};
    const auto length = static_cast<size_t>(BuildText(text, value, format, notation) - text);
    std::string result(text, kWord);
    if (length > kWord)
        result.append(text + kWord, length - kWord);
    else
        result.resize(length);
    return result;
}

size_t NumberNotations::WriteText(const BigNumber& value, NumberNotation notation, char* buffer,
                                  size_t capacity, std::string_view format) {
    return Write(value, buffer, capacity, format, notation);
}

std::string BigNumber::ToDebugString() const {
    return fmt::format("(c:{} m:{})", coefficient, magnitude);
}

std::ostream& operator<<(std::ostream& out, const BigNumber& value) {
    return out << value.ToDebugString();
}
