/*
 * Evaluates keyframed curves as cubic Hermite segments and builds them from given keys, two-point
 * presets or JSON. Each factory ends in the constructor that sorts the keys, and Evaluate relies
 * on that order for its end checks and its binary search. Reading JSON is all or nothing: the
 * first bad key drops the whole list and gives the default ease.
 */
#include "platform/curves/animation_curve.h"

#include "platform/log/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {
    // The sort is stable, so keys of equal time keep their given order and form a step: with times
    // 0, 1, 1, 2 the curve approaches the second key's value, and from t = 1 on it starts at the
    // third's.
    std::stable_sort(this->keys.begin(), this->keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Default() {
    return EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Stays 0 when both times are equal, where the division would give an infinite or NaN tangent.
    // Points given in reverse order work: the slope is the same either way and the constructor
    // sorts the keys.
    float slope = 0.0f;
    if (timeEnd == timeStart) {
        Log::Error("AnimationCurve.Linear: start and end time are both {}; the line is flat",
                   timeStart);
    } else {
        slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    }
    return AnimationCurve(
        {{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // NaN compares false with everything, so it would slip past both end checks and the search
    // would return end().
    if (std::isnan(t)) return t;
    // After these two checks t lies strictly between the first and last key, so the search finds a
    // key with another before it. A single key is answered here for every t.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;

    // First key strictly after t; the segment starts one before it. Keys of equal time are never
    // chosen as a segment start, so dt > 0 here.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    const float u = (t - k0.time) / dt;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // h00 and h01 weigh the two values and add up to 1; h10 and h11 weigh the tangents, which are
    // scaled by dt because they are slopes per time unit while u runs from 0 to 1. For the default
    // curve at t = 0.25 only h01 counts: -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

namespace {

// A finite number from a key's field; nullopt when present but not a finite number.
std::optional<float> ReadNumber(const nlohmann::json& key, const char* field, bool required) {
    const auto it = key.find(field);
    // Only a missing optional field reads as 0; one that is present but not a number, null
    // included, is refused.
    if (it == key.end()) return required ? std::nullopt : std::optional<float>(0.0f);
    if (!it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // Written as a negated <= so that NaN fails too. Doubles beyond float range, such as 1e39,
    // must be stopped before the cast, which is undefined for them.
    if (!(std::abs(v) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, std::string_view context) {
    const auto reject = [&](std::string_view why) {
        Log::Error("{}: {}; using the default curve", context, why);
        return Default();
    };
    if (!json.is_object()) return reject("a curve must be an object with \"keys\"");
    const auto list = json.find("keys");
    if (list == json.end() || !list->is_array()) return reject("\"keys\" must be an array");
    if (list->empty()) return reject("a curve needs at least one key");

    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& key = (*list)[i];
        if (!key.is_object()) return reject(fmt::format("key {} is not an object", i));
        const auto time = ReadNumber(key, "time", true);
        const auto value = ReadNumber(key, "value", true);
        const auto inTangent = ReadNumber(key, "inTangent", false);
        const auto outTangent = ReadNumber(key, "outTangent", false);
        if (!time || !value || !inTangent || !outTangent) {
            return reject(fmt::format(
                "key {} needs finite numbers for \"time\" and \"value\" (and tangents if given)",
                i));
        }
        // Stricter than the constructor, which accepts equal times: 0, 0.5, 0.5 is rejected at key
        // 2. The times are compared as floats, so two that differ only in double precision count
        // as equal.
        if (!keys.empty() && *time <= keys.back().time) {
            return reject(fmt::format("key {} (time {}) is not after the key before it", i, *time));
        }
        keys.push_back({*time, *value, *inTangent, *outTangent});
    }
    return AnimationCurve(std::move(keys));
}
