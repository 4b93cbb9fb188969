/*
 * Holds an amount as a coefficient and a power of ten and subtracts one such amount from another.
 * Subtraction scales the operand of smaller magnitude by a power from the table, then builds its
 * result through the constructor, which brings the coefficient back into range.
 */
#include "core/scientific_number.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace {

constexpr int64_t kPowersOfTen[ScientificNumber::kPowersOfTenCount] = {
    1LL,
    10LL,
    100LL,
    1000LL,
    10000LL,
    100000LL,
    1000000LL,
    10000000LL,
    100000000LL,
    1000000000LL,
    10000000000LL,
    100000000000LL,
    1000000000000LL,
    10000000000000LL,
    100000000000000LL,
    1000000000000000LL,
    10000000000000000LL,
    100000000000000000LL,
};

}  // namespace

// Zero and infinity leave first because multiplying or dividing by ten would never bring them into
// range and the loops would not end. For 1234 and magnitude 2, three divisions give 1.234 and
// magnitude 5.
ScientificNumber::ScientificNumber(double c, int32_t m) : coefficient(c), magnitude(m) {
    if (c == 0.0 || std::isinf(c)) {
        coefficient = 0.0;
        magnitude = 0;
        return;
    }
    // A NaN fails both loop tests and so stays as it is.
    while (std::fabs(coefficient) < 1.0) {
        coefficient *= 10.0;
        --magnitude;
    }
    while (std::fabs(coefficient) >= 10.0) {
        coefficient /= 10.0;
        ++magnitude;
    }
}

double ScientificNumber::PowerOfTen(int32_t exponent) {
    if (exponent < 0 || exponent >= kPowersOfTenCount) return std::pow(10.0, exponent);
    return static_cast<double>(kPowersOfTen[exponent]);
}

ScientificNumber operator-(const ScientificNumber& a, const ScientificNumber& b) {
    // Widened to 64 bits so that magnitudes of opposite sign cannot overflow the difference.
    // 5×10^3 − 2×10^1 gives d = 2, and 5 − 2/100 = 4.98 at magnitude 3.
    const int64_t d = int64_t{a.magnitude} - b.magnitude;
    if (d == 0) return ScientificNumber(a.coefficient - b.coefficient, a.magnitude);
    if (d > 0) {
        if (d >= ScientificNumber::kPowersOfTenCount) return a;
        return ScientificNumber(
            a.coefficient - b.coefficient / ScientificNumber::PowerOfTen(static_cast<int32_t>(d)),
            a.magnitude);
    }
    if (-d >= ScientificNumber::kPowersOfTenCount) return -b;
    return ScientificNumber(
        a.coefficient / ScientificNumber::PowerOfTen(static_cast<int32_t>(-d)) - b.coefficient,
        b.magnitude);
}

std::ostream& operator<<(std::ostream& out, const ScientificNumber& value) {
    return out << fmt::format("(c:{} m:{})", value.coefficient, value.magnitude);
}
