// A keyframed shaping curve: designers shape value-by-level growth and easing with a few keys.
// Between two keys the curve is a cubic Hermite spline; outside the keys it holds the first and
// the last key's value.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <vector>

/// One key of a curve. Tangents are slopes (value units per time unit).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    /// A curve without keys: it evaluates to 0 and counts as "no curve" for its users.
    AnimationCurve() = default;
    /// Keys are put in time order; tangents must be finite.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Keys (0, 0) and (1, 1) with zero tangents: 3u² − 2u³ on [0, 1]. What a new curve starts as.
    static AnimationCurve Default();
    /// A straight line between the two points (both tangents are its slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat at both points: an S-shaped ease between them.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    /// Reads {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]} (tangents default to 0).
    /// Keys must be in strictly ascending time and there must be at least one. On bad data logs
    /// one error line naming `context` and returns Default().
    static AnimationCurve FromJson(const nlohmann::json& json, std::string_view context);

    /// The curve's value at `t`; the first / last key's value outside the keys, 0 without keys,
    /// NaN for a NaN `t`.
    float Evaluate(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

private:
    std::vector<Keyframe> keys;
};
