// Money in Quibbet: balances, prices, rewards and push values grow far past any integer, so every
// amount is coefficient × 1000^magnitude, shown to the player with a suffix (1.50K, 12.3M, 7aa).
// A plain value: arithmetic, ordering and WriteTo allocate nothing.
//
// Normal form, kept by every constructor and every arithmetic result: zero is exactly (0, 0);
// otherwise 0.01 ≤ |coefficient| < 1000. Coefficients between 0.01 and 1 are not scaled up, so
// 300 can be held as (300, 0) or, after arithmetic, as (0.3, 1); the two display differently.
// A coefficient that is not a number (only 0 ÷ 0 makes one) keeps its magnitude, compares equal
// to every value, is == to none, and displays as "NaN".
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/scientific_number.h"

class BigNumber {
public:
    double coefficient = 0.0;
    int32_t magnitude = 0;

    /// Entries in the table of powers of 1000 (1000^0 … 1000^15); also the magnitude difference
    /// at which addition drops the smaller operand and ordering stops scaling.
    static constexpr int32_t kPowersOf1000Count = 16;
    /// Bytes that always hold the display text of a value in normal form (UTF-8, no NUL).
    static constexpr size_t kMaxTextLength = 32;

    constexpr BigNumber() = default;
    /// Zero when `value` is 0 or infinite; otherwise (value, 0) normalised. Implicit, so plain
    /// amounts read as numbers (`price <= 500`, `AddMoney(25)`).
    BigNumber(double value) : BigNumber(value, 0) {}
    /// Zero when `coefficient` is 0 or infinite; otherwise (coefficient, magnitude) normalised.
    BigNumber(double coefficient, int32_t magnitude) : BigNumber(Wide{coefficient, magnitude}) {}

    static constexpr BigNumber Zero() { return BigNumber(); }

    /// -1, 0 or 1. Coefficients are scaled to the smaller magnitude before comparing; 16 or more
    /// magnitudes apart, the larger magnitude wins whatever its coefficient.
    static int Compare(const BigNumber& a, const BigNumber& b);
    /// Same magnitude and the same coefficient in whole thousandths (truncated). Not Compare == 0:
    /// (0.3, 1) and (300, 0) compare equal but are not Equals.
    bool Equals(const BigNumber& other) const;
    /// Whether the value compares equal to zero (also true for a NaN coefficient).
    bool IsZero() const { return !(coefficient > 0.0 || coefficient < 0.0); }

    /// coefficient × 1000^magnitude; infinite beyond about magnitude 102. For ratios and small
    /// values only.
    double ToDouble() const;
    /// The same value as coefficient × 10^(3 × magnitude), in decimal normal form.
    ScientificNumber ToScientific() const {
        return ScientificNumber(coefficient, static_cast<int32_t>(int64_t{3} * magnitude));
    }

    /// The text the player sees: "524", "300.0", "1.50K", "12.3M", "7aa", "5Kᵗʰ". `format` ("F0",
    /// "F1", "Fn") applies only to a value below 1 of magnitude ±1, shown as a plain number (F1
    /// when no format is given).
    std::string ToString(std::string_view format = {}) const;
    /// Writes the display text into `buffer` without allocating; returns the bytes written (at
    /// most `capacity`, cut short when it does not fit; no terminating NUL). With a capacity of
    /// kMaxTextLength or more, bytes past the text may be overwritten too.
    size_t WriteTo(char* buffer, size_t capacity, std::string_view format = {}) const;
    /// "(c:1.5 m:1)": both fields, for logs and test messages.
    std::string ToDebugString() const;

    friend BigNumber operator-(const BigNumber& a) {
        return BigNumber(-a.coefficient, a.magnitude);
    }
    friend BigNumber operator+(const BigNumber& a, const BigNumber& b);
    friend BigNumber operator-(const BigNumber& a, const BigNumber& b);
    /// Magnitudes add without wrapping: past the largest magnitude the product stays the
    /// largest value (sign kept), below the smallest it is zero. The same for ÷.
    friend BigNumber operator*(const BigNumber& a, const BigNumber& b) {
        return BigNumber(
            Wide{a.coefficient * b.coefficient, int64_t{a.magnitude} + int64_t{b.magnitude}});
    }
    /// A divisor of zero gives zero (its infinite quotient normalises to zero); 0 ÷ 0 gives NaN.
    friend BigNumber operator/(const BigNumber& a, const BigNumber& b) {
        return BigNumber(
            Wide{a.coefficient / b.coefficient, int64_t{a.magnitude} - int64_t{b.magnitude}});
    }
    friend BigNumber operator+(const BigNumber& a, double k) { return a + BigNumber(k); }
    friend BigNumber operator*(const BigNumber& a, double k) {
        return BigNumber(a.coefficient * k, a.magnitude);
    }
    friend BigNumber operator*(double k, const BigNumber& a) { return a * k; }
    friend BigNumber operator/(const BigNumber& a, double k) {
        return BigNumber(a.coefficient / k, a.magnitude);
    }

    BigNumber& operator+=(const BigNumber& b) { return *this = *this + b; }
    BigNumber& operator-=(const BigNumber& b) { return *this = *this - b; }
    BigNumber& operator*=(const BigNumber& b) { return *this = *this * b; }
    BigNumber& operator/=(const BigNumber& b) { return *this = *this / b; }
    BigNumber& operator+=(double k) { return *this = *this + k; }
    BigNumber& operator*=(double k) { return *this = *this * k; }
    BigNumber& operator/=(double k) { return *this = *this / k; }

    // The same ordering as Compare, each from one comparison of the aligned coefficients: a NaN
    // fails every comparison, so it is neither < nor > any value and both <= and >= every value.
    friend bool operator<(const BigNumber& a, const BigNumber& b) {
        const Aligned x = Align(a, b);
        return x.a < x.b;
    }
    friend bool operator<=(const BigNumber& a, const BigNumber& b) {
        const Aligned x = Align(a, b);
        return !(x.a > x.b);
    }
    friend bool operator>(const BigNumber& a, const BigNumber& b) {
        const Aligned x = Align(a, b);
        return x.a > x.b;
    }
    friend bool operator>=(const BigNumber& a, const BigNumber& b) {
        const Aligned x = Align(a, b);
        return !(x.a < x.b);
    }
    friend bool operator==(const BigNumber& a, const BigNumber& b) { return a.Equals(b); }
    friend bool operator!=(const BigNumber& a, const BigNumber& b) { return !a.Equals(b); }

private:
    static constexpr double kPowersOf1000[kPowersOf1000Count] = {
        1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45,
    };

    /// Two coefficients brought to one scale, in the order of their values.
    struct Aligned {
        double a;
        double b;
    };
    static Aligned Align(const BigNumber& a, const BigNumber& b);

    /// A coefficient with a magnitude that may lie outside the 32-bit range.
    struct Wide {
        double coefficient;
        int64_t magnitude;
    };

    explicit BigNumber(Wide value) {
        if (value.coefficient == 0.0 || std::isinf(value.coefficient)) return;
        // A NaN fails both loop tests and so stays as it is, magnitude included.
        while (std::fabs(value.coefficient) < 0.01) {
            value.coefficient *= 1000.0;
            --value.magnitude;
        }
        while (std::fabs(value.coefficient) >= 1000.0) {
            value.coefficient /= 1000.0;
            ++value.magnitude;
        }
        // Saturate rather than wrap: the largest value keeps its sign; below the smallest
        // magnitude the value is zero.
        if (value.magnitude > INT32_MAX) {
            coefficient = std::copysign(kLargestCoefficient, value.coefficient);
            magnitude = INT32_MAX;
        } else if (value.magnitude >= INT32_MIN) {
            coefficient = value.coefficient;
            magnitude = static_cast<int32_t>(value.magnitude);
        }
    }

    /// The largest coefficient of normal form.
    static constexpr double kLargestCoefficient = 999.9999999999999;
};

/// Prints the diagnostic text (test failure messages).
std::ostream& operator<<(std::ostream& out, const BigNumber& value);

inline BigNumber operator+(const BigNumber& a, const BigNumber& b) {
    const int64_t d = int64_t{a.magnitude} - b.magnitude;
    if (d == 0) return BigNumber(a.coefficient + b.coefficient, a.magnitude);
    if (d > 0) {
        if (d >= BigNumber::kPowersOf1000Count) return a;
        return BigNumber(a.coefficient + b.coefficient / BigNumber::kPowersOf1000[d], a.magnitude);
    }
    if (-d >= BigNumber::kPowersOf1000Count) return b;
    return BigNumber(b.coefficient + a.coefficient / BigNumber::kPowersOf1000[-d], b.magnitude);
}

inline BigNumber operator-(const BigNumber& a, const BigNumber& b) {
    const int64_t d = int64_t{a.magnitude} - b.magnitude;
    if (d == 0) return BigNumber(a.coefficient - b.coefficient, a.magnitude);
    if (d > 0) {
        if (d >= BigNumber::kPowersOf1000Count) return a;
        return BigNumber(a.coefficient - b.coefficient / BigNumber::kPowersOf1000[d], a.magnitude);
    }
    if (-d >= BigNumber::kPowersOf1000Count) return -b;
    return BigNumber(a.coefficient / BigNumber::kPowersOf1000[-d] - b.coefficient, b.magnitude);
}

inline BigNumber::Aligned BigNumber::Align(const BigNumber& a, const BigNumber& b) {
    // Scale the coefficient of the larger magnitude to the smaller one. In normal form
    // 0.01 ≤ |coefficient| < 1000, so two or more magnitudes apart the larger magnitude already
    // wins: scaling by 1000^2 puts it past every coefficient of the other, as 1000^d would, and
    // the tables stop there. Opposite signs and zeros keep their sign through the scaling; a NaN
    // stays a NaN. No branches: the game compares constantly, in no order a predictor learns.
    static constexpr double kScaleA[5] = {1.0, 1.0, 1.0, 1e3, 1e6};
    static constexpr double kScaleB[5] = {1e6, 1e3, 1.0, 1.0, 1.0};
    const size_t row =
        static_cast<size_t>(std::clamp<int64_t>(int64_t{a.magnitude} - b.magnitude, -2, 2) + 2);
    return {a.coefficient * kScaleA[row], b.coefficient * kScaleB[row]};
}

inline int BigNumber::Compare(const BigNumber& a, const BigNumber& b) {
    // A NaN fails both tests and so compares equal.
    const Aligned x = Align(a, b);
    return (x.a > x.b) - (x.a < x.b);
}

inline bool BigNumber::Equals(const BigNumber& other) const {
    // Whole thousandths, truncated toward zero. Beyond 2^52 every double is already whole; a NaN
    // passes through and so equals nothing.
    constexpr double kWhole = 4503599627370496.0;
    const auto thousandths = [](double c) {
        const double x = c * 1000.0;
        return std::fabs(x) < kWhole ? static_cast<double>(static_cast<int64_t>(x)) : x;
    };
    return magnitude == other.magnitude &&
           thousandths(coefficient) == thousandths(other.coefficient);
}
