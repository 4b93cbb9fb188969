// The cost and reward curves of an upgrade: a start value raised to a power once per level, the
// exponent changing from one unlock step to the next. The steps also cap an upgrade's level in
// each world (the next world's step starts where this world's cap is).
#pragma once

#include "core/big_number.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

/// Which exponent of a step a curve uses.
enum class CoeffType : int32_t { Cost = 0, Reward = 1 };

struct UnlockStep {
    /// First level at which this step's exponents apply.
    int32_t startLevel = 0;
    /// Exponents applied to the reward / cost value once per level inside this step.
    double reward_coeff = 1.0;
    double cost_coeff = 1.0;

    UnlockStep() = default;
    UnlockStep(int32_t startLevel, double rewardCoeff, double costCoeff)
        : startLevel(startLevel), reward_coeff(rewardCoeff), cost_coeff(costCoeff) {}

    /// Reads {"startLevel", "reward_coeff", "cost_coeff"}, all three required. A missing or bad
    /// field gets one error line naming `context` and the field; a bad exponent becomes 1 (the
    /// value stays as it is through the step).
    static UnlockStep FromJson(const nlohmann::json& json, std::string_view context);
};

class GradualUnlock {
public:
    /// Editor aid only.
    bool debug = false;
    /// Added to a running value that is exactly 1 at the start of a step (1^x stays 1).
    double one_offset = 0.1;
    BigNumber reward_startValue;
    BigNumber cost_startValue;
    /// In ascending startLevel order.
    std::vector<UnlockStep> unlockSteps;
    /// The current level; the owning upgrade sets it from the store when it loads.
    int32_t level = 1;
    /// Overall level cap; 0 or less means no cap for IsMax.
    int32_t maxLevel = 0;

    BigNumber GetRewardAlphaNFor(int level) const { return BigNumber(GetRewardDoubleFor(level)); }
    double GetRewardDoubleFor(int level) const {
        return GetDoubleFor(level, reward_startValue, CoeffType::Reward);
    }
    float GetRewardFloatFor(int level) const {
        return static_cast<float>(GetRewardDoubleFor(level));
    }
    BigNumber GetCostAlphaNFor(int level) const { return BigNumber(GetCostDoubleFor(level)); }
    double GetCostDoubleFor(int level) const {
        return GetDoubleFor(level, cost_startValue, CoeffType::Cost);
    }
    float GetCostFloatFor(int level) const { return static_cast<float>(GetCostDoubleFor(level)); }

    /// `startValue` raised to a step's exponent once for every level from the first step's
    /// startLevel up to `level`, each level using the exponent of the step that holds it. The
    /// power is taken on doubles: past their range the value overflows (and becomes zero as a
    /// BigNumber).
    double GetDoubleFor(int level, BigNumber startValue, CoeffType coeffType) const;

    /// `maxLevel` > 0 and `level` equals it.
    bool IsMax() const { return maxLevel > 0 && level == maxLevel; }
    /// Index of the first step whose startLevel is strictly below `level` and that is the last
    /// step or whose next step starts strictly above `level`; −1 if none.
    int GetCurrentStep() const;

    /// Reads the fields above by name. Start values are a number or {"coefficient",
    /// "magnitude"}; unlockSteps an array of steps, sorted by startLevel (with an error line)
    /// when they are out of order. Bad fields get one error line naming `context` and the field,
    /// and keep their defaults.
    static GradualUnlock FromJson(const nlohmann::json& json, std::string_view context);
};
