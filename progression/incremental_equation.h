// A value-by-level curve: a designer-shaped curve between two levels and a growth rule beyond
// them. Companions take their cost factor and their speed per second from two of these.
#pragma once

#include "core/big_number.h"
#include "platform/curves/animation_curve.h"

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

/// How an equation grows past the top of its level range.
enum class IncrementalType : int32_t {
    PreviousPlusX = 0,
    PreviousPowerOfX = 1,
    PreviousMultiplyByX = 2,
};

/// "PreviousPlusX", ...; the number itself for a value outside the enumeration.
std::string ToString(IncrementalType type);

class IncrementalEquation {
public:
    /// The shaping curve is read on a scale of 10^precisionZeroes (time and value).
    int32_t precisionZeroes = 0;
    /// First and last level of the shaped range.
    glm::ivec2 levelRange{1, 50};
    /// Value at the first and at the last level of the range.
    glm::vec2 valueRange{5.0f, 10.0f};
    AnimationCurve levelRangeValuesCurve = AnimationCurve::Default();
    /// Levels above the range give the value at the top of the range.
    bool clampWithinCurve = false;
    /// Use levelRangeValuesCurve rather than the scene's master curve (IncrementalMaster).
    bool overrideMasterCurve = true;
    IncrementalType equationType = IncrementalType::PreviousMultiplyByX;
    /// The growth rule's parameter.
    float xValue = 1.07f;
    /// Editor aids only.
    glm::ivec2 debugLevelRange{1, 20};
    bool showDebugValues = false;

    /// The value at `level`, computed in single precision. Without a shaping curve where one is
    /// needed: one error line and 0.
    double GetValue(float level) const;
    float GetFloatValue(float level) const { return static_cast<float>(GetValue(level)); }
    /// GetValue rounded down / up (NaN gives 0; out-of-range values are clamped to int).
    int GetIntValue(float level) const;
    int GetCeiledIntValue(float level) const;
    BigNumber GetAlphaNvalue(float level) const { return BigNumber(GetValue(level)); }

    /// Reads the fields above by name from a data file; pairs are [x, y] arrays, equationType
    /// a name. Bad fields get one error line naming `context` and the field, and keep their
    /// defaults; a levelRange that cannot shape a curve (lo must be below hi, and lo + hi ≠ 1)
    /// falls back to [1, 50].
    static IncrementalEquation FromJson(const nlohmann::json& json, std::string_view context);

private:
    float ShapedRange(float level, const AnimationCurve& curve) const;
    float BeyondRange(float levelsAbove) const;
    const AnimationCurve* ShapingCurve() const;
};
