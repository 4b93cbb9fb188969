/*
 * Computes a value for a level in one of two ways and reads the settings for it from JSON.
 * GetValue sends levels above the range to BeyondRange, unless the equation is clamped, and the
 * rest through ShapingCurve to ShapedRange; the integer getters round its result. ShapedRange
 * divides by sums and differences of the level range, so levelRange must satisfy CanShape.
 * FromJson enforces that, while code that sets the field directly has to keep to it itself.
 */
#include "progression/incremental_equation.h"

#include "core/data_fields.h"
#include "platform/log/log.h"
#include "progression/incremental_master.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr IncrementalType kTypes[] = {IncrementalType::PreviousPlusX,
                                      IncrementalType::PreviousPowerOfX,
                                      IncrementalType::PreviousMultiplyByX};

// a + (b − a) × t with t clamped to [0, 1].
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Converting a double outside the range of int is undefined in C++, hence the clamp. NaN is
// handled first because clamping would not remove it.
int ToInt(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// The default [1, 50] gives the divisors 49 and 50. [0, 1] and [-1, 2] are refused because their
// sum of 1 would make the lower divisor zero. The sum is formed in 64 bits so that large bounds
// cannot overflow.
bool CanShape(glm::ivec2 range) {
    // Inside the range we divide by hi − lo, below it by hi + lo − 1.
    return range.x < range.y && static_cast<int64_t>(range.x) + range.y != 1;
}

}  // namespace

std::string ToString(IncrementalType type) {
    switch (type) {
        case IncrementalType::PreviousPlusX:
            return "PreviousPlusX";
        case IncrementalType::PreviousPowerOfX:
            return "PreviousPowerOfX";
        case IncrementalType::PreviousMultiplyByX:
            return "PreviousMultiplyByX";
    }
    return std::to_string(static_cast<int32_t>(type));
}

double IncrementalEquation::GetValue(float level) const {
    const float hi = static_cast<float>(levelRange.y);
    // Decided before the curve is fetched: growth beyond the range needs no curve, so a missing
    // one causes no error line here.
    if (level > hi && !clampWithinCurve) return BeyondRange(level - hi);
    const AnimationCurve* curve = ShapingCurve();
    if (curve == nullptr) return 0.0;
    return ShapedRange(level > hi ? hi : level, *curve);
}

int IncrementalEquation::GetIntValue(float level) const {
    return ToInt(std::floor(GetValue(level)));
}

int IncrementalEquation::GetCeiledIntValue(float level) const {
    return ToInt(std::ceil(GetValue(level)));
}

float IncrementalEquation::ShapedRange(float level, const AnimationCurve& curve) const {
    // The curve's keys may be laid out on a larger scale: with precisionZeroes 2, the middle of
    // the range is looked up at 50 and the result divided by 100.
    const float p = std::pow(10.0f, static_cast<float>(precisionZeroes));
    const float lo = static_cast<float>(levelRange.x);
    const float hi = static_cast<float>(levelRange.y);
    const float vlo = valueRange.x;
    const float vhi = valueRange.y;
    if (level < lo) {
        // Below the range the curve is mirrored down towards −vhi.
        const float u = (level + hi) / (hi + lo - 1.0f);
        // For levels 1 to 50, values 5 to 10 and a straight curve from 0 to 1, level 0 gives u =
        // 50 / 50 = 1 and the value 4, one below the range's first value. Level -50 gives u = 0
        // and the value -10.
        return Lerp(-vhi, vlo - 1.0f, curve.Evaluate(p * u) / p);
    }
    const float u = (level - lo) / (hi - lo);
    return Lerp(vlo, vhi, curve.Evaluate(p * u) / p);
}

float IncrementalEquation::BeyondRange(float levelsAbove) const {
    const float vhi = valueRange.y;
    const float x = xValue;
    switch (equationType) {
        case IncrementalType::PreviousPlusX:
            return vhi + levelsAbove * x;
        case IncrementalType::PreviousMultiplyByX:
            return vhi * std::pow(x, levelsAbove);
        case IncrementalType::PreviousPowerOfX: {
            // P0 = vhi, P(k+1) = P(k)^x; the value lerps between P(n) and P(n+1), n = floor(d).
            const double n = std::floor(levelsAbove);
            const float fraction = levelsAbove - static_cast<float>(n);
            float previous = vhi;
            float current = vhi;
            // With vhi 2, x 2 and 1.5 levels above, n is 1: the first pass gives 2 and 4, the
            // second 4 and 16, and the lerp at 0.5 returns 10.
            for (double k = 0.0; k <= n; k += 1.0) {
                previous = current;
                current = std::pow(previous, x);
                // Past a fixed point (1, 0, a converged value), or infinity or NaN under a
                // positive exponent, every later power is the same: stop early.
                if (current == previous || (x > 0.0f && !std::isfinite(current))) {
                    // When the loop stops before pass n, P(n) equals the repeated value, so
                    // previous must take it over. On pass n itself previous already holds P(n) and
                    // must stay, even if current has overflowed.
                    if (k < n) previous = current;
                    break;
                }
            }
            // At whole levels P(n+1) plays no part (an overflowing one must not make NaN).
            if (fraction == 0.0f || previous == current) return previous;
            return Lerp(previous, current, fraction);
        }
    }
    Log::Error("EquationType not found! " + ToString(equationType));
    return vhi;
}

const AnimationCurve* IncrementalEquation::ShapingCurve() const {
    const AnimationCurve* curve =
        overrideMasterCurve ? &levelRangeValuesCurve : IncrementalMaster::MasterCurve();
    // An empty curve is treated like a missing one, so callers get either a curve with keys or
    // nullptr.
    if (curve != nullptr && !curve->Empty()) return curve;
    if (overrideMasterCurve) {
        Log::Error("IncrementalEquation: levelRangeValuesCurve has no keys; value 0");
    } else {
        Log::Error("IncrementalEquation: no IncrementalMaster curve in the scene; value 0");
    }
    return nullptr;
}

IncrementalEquation IncrementalEquation::FromJson(const nlohmann::json& json,
                                                  std::string_view context) {
    IncrementalEquation eq;
    DataFields fields(json, context);
    if (!fields.IsObject()) return eq;

    // Read into a local first, so a number outside 0 to 9 never reaches the equation.
    int32_t precision = eq.precisionZeroes;
    fields.Read("precisionZeroes", precision);
    if (precision < 0 || precision > 9) {
        fields.Reject("precisionZeroes", "must be 0 to 9", eq.precisionZeroes);
    } else {
        eq.precisionZeroes = precision;
    }

    glm::ivec2 range = eq.levelRange;
    fields.Read("levelRange", range);
    // When the field is absent, range still holds the default, which passes, so no error is
    // reported.
    if (CanShape(range)) {
        eq.levelRange = range;
    } else {
        fields.Reject("levelRange",
                      fmt::format("[{}, {}] needs lo < hi and lo + hi != 1", range.x, range.y),
                      eq.levelRange);
    }

    fields.Read("valueRange", eq.valueRange);
    if (const nlohmann::json* curve = fields.Find("levelRangeValuesCurve")) {
        eq.levelRangeValuesCurve =
            AnimationCurve::FromJson(*curve, fields.Context("levelRangeValuesCurve"));
    }
    fields.Read("clampWithinCurve", eq.clampWithinCurve);
    fields.Read("overrideMasterCurve", eq.overrideMasterCurve);

    if (const nlohmann::json* type = fields.Find("equationType")) {
        const auto match =
            std::find_if(std::begin(kTypes), std::end(kTypes), [&](IncrementalType t) {
                // The names are matched against ToString, so a new type needs an entry in kTypes
                // as well as a case there. A number is refused, even one that equals an
                // enumerator's value.
                return type->is_string() && type->get<std::string>() == ToString(t);
            });
        if (match != std::end(kTypes)) {
            eq.equationType = *match;
        } else {
            fields.Reject("equationType",
                          fmt::format("{} is not PreviousPlusX, PreviousPowerOfX or "
                                      "PreviousMultiplyByX",
                                      type->dump()),
                          ToString(eq.equationType));
        }
    }

    fields.Read("xValue", eq.xValue);
    fields.Read("debugLevelRange", eq.debugLevelRange);
    fields.Read("showDebugValues", eq.showDebugValues);
    fields.ReportUnknownFields();
    return eq;
}
