// An amount as coefficient × 10^magnitude. The coin wallet uses it to split gold into coin
// denominations, where each coin is worth a power of ten.
#pragma once

#include <cstdint>
#include <iosfwd>

class ScientificNumber {
public:
    double coefficient = 0.0;
    int32_t magnitude = 0;

    /// Entries in the table of powers of ten (10^0 … 10^17); also the magnitude difference at
    /// which subtraction ignores the smaller operand.
    static constexpr int32_t kPowersOfTenCount = 18;

    constexpr ScientificNumber() = default;
    /// Zero when `coefficient` is 0 or infinite; otherwise normalised to 1 ≤ |coefficient| < 10.
    /// A coefficient that is not a number is kept as it is, with its magnitude.
    ScientificNumber(double coefficient, int32_t magnitude);

    static constexpr ScientificNumber Zero() { return ScientificNumber(); }
    /// 10^exponent for exponent 0 … 17, from the fixed table.
    static double PowerOfTen(int32_t exponent);

    friend ScientificNumber operator-(const ScientificNumber& a, const ScientificNumber& b);
    friend ScientificNumber operator-(const ScientificNumber& a) {
        return ScientificNumber(-a.coefficient, a.magnitude);
    }
};

/// Prints "(c:… m:…)" (test failure messages, logs).
std::ostream& operator<<(std::ostream& out, const ScientificNumber& value);
