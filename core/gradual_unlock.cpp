/*
 * Evaluates the curves by walking the unlock steps in order and applying a power per level, and
 * reads them from JSON. Both GetDoubleFor() and GetCurrentStep() compare a step with the one after
 * it, so they rely on the ascending order that FromJson() restores. Code that fills unlockSteps by
 * hand must keep that order itself.
 */
#include "core/gradual_unlock.h"

#include "core/data_fields.h"
#include "core/upgrade.h"

#include <algorithm>
#include <cmath>

// With steps at 0 (exponent 1.1) and 10 (exponent 1.012), a start of 25 and level 12, the first
// step applies ten powers and stops where the second begins, and the second applies two. A level
// below the first step, or an empty list, gives the start value unchanged.
double GradualUnlock::GetDoubleFor(int level, BigNumber startValue, CoeffType coeffType) const {
    BigNumber value = startValue;
    const size_t count = unlockSteps.size();
    for (size_t i = 0; i < count && unlockSteps[i].startLevel <= level; ++i) {
        const UnlockStep& step = unlockSteps[i];
        // Without this a value of 1 would never move; with the default offset it becomes 1.1,
        // which a power above 1 can raise.
        if (value.ToDouble() == 1.0) value += one_offset;
        const double exponent = coeffType == CoeffType::Cost ? step.cost_coeff : step.reward_coeff;
        const bool last = i + 1 == count;
        // 64 bits keep the difference and the sum startLevel + j below from overflowing.
        const int64_t levels = int64_t{level} - step.startLevel;
        for (int64_t j = 0; j < levels; ++j) {
            if (!last && step.startLevel + j == unlockSteps[i + 1].startLevel) break;
            const double before = value.ToDouble();
            value = BigNumber(std::pow(before, exponent));
            // Once a power gives back the same value (1, zero after an overflow, a converged
            // value) every further level of this step does too.
            if (value.ToDouble() == before) break;
        }
    }
    return value.ToDouble();
}

// Works on the stored level. With steps at 0, 10 and 20, level 12 gives 1 and level 25 gives 2.
// Level 0 gives -1, so check the result before using it as an index.
int GradualUnlock::GetCurrentStep() const {
    const int count = static_cast<int>(unlockSteps.size());
    for (int i = 0; i < count; ++i) {
        if (unlockSteps[i].startLevel >= level) continue;
        if (i + 1 == count || unlockSteps[i + 1].startLevel > level) return i;
    }
    return -1;
}

namespace {

// A BigNumber field: a plain number, or {"coefficient": c, "magnitude": m}.
void ReadBigNumber(DataFields& fields, std::string_view field, BigNumber& out) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return;
    if (v->is_number() && std::isfinite(v->get<double>())) {
        out = BigNumber(v->get<double>());
        return;
    }
    if (!v->is_object()) {
        fields.Reject(field, R"(expected a number or {"coefficient", "magnitude"})",
                      out.ToDebugString());
        return;
    }
    DataFields parts(*v, fields.Context(field));
    // The parts start from the present value, so one that is not read keeps its default.
    double coefficient = out.coefficient;
    int32_t magnitude = out.magnitude;
    parts.Require("coefficient", coefficient);
    parts.Require("magnitude", magnitude);
    parts.ReportUnknownFields();
    out = BigNumber(coefficient, magnitude);
}

/// A start value of the curve: a number of at least 0.
void ReadStartValue(DataFields& fields, std::string_view field, BigNumber& out) {
    // Kept because ReadBigNumber() writes straight into out, and a negative value has to be undone
    // afterwards.
    const BigNumber before = out;
    ReadBigNumber(fields, field, out);
    if (out.coefficient >= 0.0) return;
    fields.Reject(field, "must not be negative", before.ToDebugString());
    out = before;
}

/// A step's exponents: below 1 a cost or reward would shrink level by level, and above 2 it
/// passes every number within a few dozen levels.
constexpr double kLowestExponent = 1.0;
// At 2, a start of 10 is 10^256 at level 8, and level 9 would need 10^512, past the range of a
// double.
constexpr double kHighestExponent = 2.0;

}  // namespace

UnlockStep UnlockStep::FromJson(const nlohmann::json& json, std::string_view context) {
    UnlockStep step;
    DataFields fields(json, context);
    fields.ReadIn("startLevel", step.startLevel, 0, Upgrade::kStoredLevelLimit, true);
    fields.ReadIn("reward_coeff", step.reward_coeff, kLowestExponent, kHighestExponent, true);
    fields.ReadIn("cost_coeff", step.cost_coeff, kLowestExponent, kHighestExponent, true);
    fields.ReportUnknownFields();
    return step;
}

GradualUnlock GradualUnlock::FromJson(const nlohmann::json& json, std::string_view context) {
    GradualUnlock curve;
    DataFields fields(json, context);
    fields.Read("debug", curve.debug);
    fields.Read("one_offset", curve.one_offset);
    ReadStartValue(fields, "reward_startValue", curve.reward_startValue);
    ReadStartValue(fields, "cost_startValue", curve.cost_startValue);

    if (const nlohmann::json* steps = fields.Find("unlockSteps")) {
        if (!steps->is_array()) {
            fields.Reject("unlockSteps", "expected an array of steps", "no steps");
        } else {
            // Errors are reported while the steps are still in file order, so the index in a
            // message matches the file even if the list is sorted afterwards.
            for (size_t i = 0; i < steps->size(); ++i) {
                curve.unlockSteps.push_back(UnlockStep::FromJson(
                    (*steps)[i], fmt::format("{}[{}]", fields.Context("unlockSteps"), i)));
            }
            const auto byStart = [](const UnlockStep& a, const UnlockStep& b) {
                return a.startLevel < b.startLevel;
            };
            // Steps with the same startLevel count as ordered, and the stable sort keeps them in
            // file order. The last of them sets the exponent, as GetDoubleFor() leaves the earlier
            // ones before applying a power.
            if (!std::is_sorted(curve.unlockSteps.begin(), curve.unlockSteps.end(), byStart)) {
                std::stable_sort(curve.unlockSteps.begin(), curve.unlockSteps.end(), byStart);
                fields.Reject("unlockSteps", "steps must be in ascending startLevel order",
                              "them sorted");
            }
        }
    }

    fields.ReadIn("level", curve.level, 0, Upgrade::kStoredLevelLimit);
    fields.ReadIn("maxLevel", curve.maxLevel, 0, Upgrade::kStoredLevelLimit);
    fields.ReportUnknownFields();
    return curve;
}
