/*
 * Checks a level curve that raises a start value to a power once per level, with the exponent
 * taken from the step the level falls in. The first tests build curves in memory through one
 * helper and compare the numbers, the cap and the current step. The last two go through FromJson
 * and read the outcome from both the curve and a LogCapture. The capture has to exist before
 * FromJson runs, since the error counts are read from it afterwards.
 */
#include "core/gradual_unlock.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace {

// The other fields keep their defaults, among them the offset of 0.1 that the cases reaching
// exactly 1 rely on.
GradualUnlock Curve(std::vector<UnlockStep> steps) {
    GradualUnlock curve;
    curve.unlockSteps = std::move(steps);
    return curve;
}

}  // namespace

TEST(GradualUnlock, RaisesTheStartValueOncePerLevelWithTheStepsExponent) {
    struct Case {
        const char* what;
        std::vector<UnlockStep> steps;
        double start;
        int level;
        double expected;
    };
    // The number of raises is the number of levels above a step's startLevel: from startLevel 1,
    // level 3 gives two. In the two-step case level 7 takes four raises by 1.1 (levels 1 to 5) and
    // two by 1.2 (5 to 7). A result beyond the range of a double must come out as 0, not infinity:
    // 1e200 squared would be 1e400.
    const Case cases[] = {
        {"at the first step's start", {{3, 1.05, 2.0}}, 100.0, 3, 100.0},
        {"below the first step", {{3, 1.05, 2.0}}, 100.0, 1, 100.0},
        {"repeated, not multiplied", {{1, 1.05, 2.0}}, 100.0, 2, std::pow(100.0, 1.05)},
        {"three levels in", {{1, 1.05, 2.0}}, 100.0, 3, std::pow(std::pow(100.0, 1.05), 1.05)},
        {"four of a, then two of b",
         {{1, 1.1, 2.0}, {5, 1.2, 2.0}},
         10.0,
         7,
         std::pow(10.0, std::pow(1.1, 4) * std::pow(1.2, 2))},
        {"exactly 1 gets the offset", {{1, 2.0, 2.0}}, 1.0, 1, 1.1},
        {"offset, then the power", {{1, 2.0, 2.0}}, 1.0, 2, 1.21},
        // 5^0 = 1 in the first step; the second step starts from exactly 1 again.
        {"offset at each step", {{1, 0.0, 2.0}, {3, 2.0, 2.0}}, 5.0, 4, 1.21},
        {"no steps", {}, 42.0, 9, 42.0},
        {"overflow ends as zero", {{1, 2.0, 2.0}}, 1e200, 2, 0.0},
        {"and stays zero, quickly", {{1, 1.05, 2.0}}, 100.0, 2000000000, 0.0},
    };
    for (const Case& c : cases) {
        const GradualUnlock curve = Curve(c.steps);
        // The start is passed in, so the curve's own start values play no part. In the case with
        // two billion levels, 100 overflows after little more than a hundred raises, so the
        // calculation has to stop early to finish quickly.
        const double got = curve.GetDoubleFor(c.level, BigNumber(c.start), CoeffType::Reward);
        // The tolerance is relative for expected values above 1 and absolute below, so an expected
        // 0 can be compared too.
        EXPECT_NEAR(got, c.expected, 1e-9 * std::max(1.0, c.expected)) << c.what;
    }
}

TEST(GradualUnlock, CostAndRewardUseTheirOwnStartAndExponent) {
    GradualUnlock curve = Curve({{1, 2.0, 3.0}});
    curve.reward_startValue = BigNumber(10.0);
    curve.cost_startValue = BigNumber(2.0);
    // Level 2 is one raise: 10^2 = 100 for the reward and 2^3 = 8 for the cost. Level 3 raises
    // again, to 100^2 = 10000 and 8^3 = 512.
    EXPECT_DOUBLE_EQ(curve.GetRewardDoubleFor(2), 100.0);
    EXPECT_DOUBLE_EQ(curve.GetCostDoubleFor(2), 8.0);
    EXPECT_EQ(curve.GetRewardFloatFor(3), 10000.0f);
    EXPECT_EQ(curve.GetCostAlphaNFor(3), BigNumber(512.0));
    const BigNumber reward = curve.GetRewardAlphaNFor(3);
    // 10000 is held as 10 * 1000^1.
    EXPECT_EQ(reward.magnitude, 1);
    EXPECT_DOUBLE_EQ(reward.coefficient, 10.0);
}

TEST(GradualUnlock, IsMaxAndCurrentStep) {
    struct MaxCase {
        int maxLevel, level;
        bool isMax;
    };
    // A maxLevel of 0 or -1 means no cap, even when level equals it. With a cap the match is
    // exact, so level 6 of 5 does not count as max.
    const MaxCase maxCases[] = {{0, 0, false}, {0, 7, false}, {-1, -1, false},
                                {5, 5, true},  {5, 4, false}, {5, 6, false}};
    for (const MaxCase& c : maxCases) {
        GradualUnlock curve;
        curve.maxLevel = c.maxLevel;
        curve.level = c.level;
        EXPECT_EQ(curve.IsMax(), c.isMax) << c.maxLevel << " " << c.level;
    }

    GradualUnlock curve = Curve({{1, 1.0, 1.0}, {5, 1.0, 1.0}});
    // Level 3 lies between the starts 1 and 5 and gives index 0; 6 and 99 lie past the last start
    // and give 1. A level equal to a start gives -1, as does one below the first start.
    const std::pair<int, int> stepCases[] = {{0, -1}, {1, -1}, {3, 0}, {5, -1}, {6, 1}, {99, 1}};
    for (const auto& [level, step] : stepCases) {
        curve.level = level;
        EXPECT_EQ(curve.GetCurrentStep(), step) << "level " << level;
    }
    EXPECT_EQ(GradualUnlock().GetCurrentStep(), -1);
}

TEST(GradualUnlock, FromJsonReadsEveryField) {
    LogCapture log;
    const GradualUnlock curve = GradualUnlock::FromJson(nlohmann::json::parse(R"({
        "debug": true, "one_offset": 0.5,
        "reward_startValue": 250, "cost_startValue": {"coefficient": 1.5, "magnitude": 2},
        "unlockSteps": [{"startLevel": 1, "reward_coeff": 1.05, "cost_coeff": 1.1},
                        {"startLevel": 20, "reward_coeff": 1.02, "cost_coeff": 1.04}],
        "level": 3, "maxLevel": 40})"),
                                                        "data/upgrades.json: hammer");
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(curve.debug);
    EXPECT_EQ(curve.one_offset, 0.5);
    EXPECT_EQ(curve.reward_startValue, BigNumber(250.0));
    EXPECT_EQ(curve.cost_startValue, BigNumber(1.5, 2));
    ASSERT_EQ(curve.unlockSteps.size(), 2u);
    EXPECT_EQ(curve.unlockSteps[1].startLevel, 20);
    EXPECT_EQ(curve.unlockSteps[1].reward_coeff, 1.02);
    EXPECT_EQ(curve.unlockSteps[1].cost_coeff, 1.04);
    EXPECT_EQ(curve.level, 3);
    EXPECT_EQ(curve.maxLevel, 40);
}

TEST(GradualUnlock, FromJsonRejectsBadFieldsWithOneLineEach) {
    struct Case {
        const char* json;
        const char* named;
    };
    // The log line must carry the path to the bad field, built from the name passed to FromJson
    // plus the field and array index. 2.5 is refused because a level is whole, and 9999999999
    // because it does not fit a 32-bit int.
    const Case cases[] = {
        {R"({"one_offset": "small"})", "hammer.one_offset"},
        {R"({"reward_startValue": "1K"})", "hammer.reward_startValue"},
        {R"({"cost_startValue": {"coefficient": 1.5}})", "hammer.cost_startValue.magnitude"},
        {R"({"level": 2.5})", "hammer.level"},
        {R"({"maxLevel": 9999999999})", "hammer.maxLevel"},
        {R"({"unlockSteps": {"startLevel": 1}})", "hammer.unlockSteps"},
        {R"({"unlockSteps": [{"startLevel": 1, "reward_coeff": 2}]})",
         "hammer.unlockSteps[0].cost_coeff"},
        {R"({"unlockSteps": [{"startLevel": 1, "reward_coeff": 2, "cost_coeff": true}]})",
         "hammer.unlockSteps[0].cost_coeff"},
        {R"({"unlockSteps": [7]})", "hammer.unlockSteps[0]"},
        {R"({"maxlevel": 10})", "maxlevel"},
        {R"("hammer")", "hammer"},
    };
    // Muting keeps the expected errors out of the output; the captures still count them.
    Log::SetMuted(true);
    for (const Case& c : cases) {
        LogCapture log;
        const GradualUnlock curve =
            GradualUnlock::FromJson(nlohmann::json::parse(c.json), "hammer");
        EXPECT_EQ(log.ErrorCount(), 1) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Error, c.named), 1) << c.json;
        // A refused field keeps its default, here 0 for maxLevel and 1 for level.
        EXPECT_EQ(curve.maxLevel, 0) << c.json;
        EXPECT_EQ(curve.level, 1) << c.json;
    }

    // A step missing its exponent keeps the value through that step (exponent 1).
    LogCapture log;
    const GradualUnlock steps =
        GradualUnlock::FromJson(nlohmann::json::parse(R"({"reward_startValue": 10,
            "unlockSteps": [{"startLevel": 5, "reward_coeff": 2, "cost_coeff": 2},
                            {"startLevel": 1, "cost_coeff": 2}]})"),
                                "hammer");
    EXPECT_EQ(log.ErrorCount(), 2);  // the missing exponent, and the order
    EXPECT_TRUE(log.HasError("hammer.unlockSteps: steps must be in ascending startLevel order"));
    ASSERT_EQ(steps.unlockSteps.size(), 2u);
    EXPECT_EQ(steps.unlockSteps[0].startLevel, 1);
    // The steps were sorted in spite of the error, so 10 is raised four times by 1 and then, from
    // level 5 to 6, once by 2.
    EXPECT_DOUBLE_EQ(steps.GetRewardDoubleFor(6), 100.0);
    Log::SetMuted(false);
}
