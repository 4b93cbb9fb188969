/*
 * Checks the value curve that turns a level into a number: inside the level range an animation
 * curve is stretched over the value range, and beyond it a growth rule continues from the end
 * value. The tests work out expected values by hand for the default equation and for each growth
 * rule, then cover rounding, overflow, broken settings and reading from JSON. Tests that provoke
 * errors mute the log and count the captured lines; muting is global, so they switch it back at
 * the end.
 */
#include "progression/incremental_equation.h"

#include "platform/log/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Builds an equation over the default levels 1 to 50 whose value ends at vhi, so level 50 + d lies
// d levels into the growth rule.
IncrementalEquation Growth(IncrementalType type, float vhi, float x) {
    IncrementalEquation eq;
    eq.valueRange = {1.0f, vhi};
    eq.equationType = type;
    eq.xValue = x;
    return eq;
}

}  // namespace

TEST(IncrementalEquation, DefaultsShapeFiveToTenAndGrowSevenPercentAfter) {
    const IncrementalEquation eq;
    struct Case {
        float level;
        double expected;
    };
    // Level 25.5 is (25.5 − 1) / 49 = 0.5 of the way, which gives 5 + 5 × 0.5 = 7.5. Level 51 is
    // one step of growth past the end: 10 × 1.07 = 10.7.
    const Case cases[] = {
        {1.0f, 5.0},     {50.0f, 10.0},
        {25.5f, 7.5},  // the smooth curve's middle
        {51.0f, 10.7},   {60.0f, 10.0 * std::pow(1.07, 10.0)},
        {0.0f, 4.0},      // below: mirrored, lo − 1 gives vlo − 1
        {-50.0f, -10.0},  // and −hi gives −vhi
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eq.GetValue(c.level), c.expected, 1e-4) << c.level;
    // The same case with 10 × 1.07^10 written out, so that the rule is also pinned by a plain
    // number.
    EXPECT_NEAR(eq.GetValue(60.0f), 19.6715, 1e-3);

    // Clamping holds the end value: level 80 stays at 10, where the growth rule would give 10 ×
    // 1.07^30, about 76. Inside the range it changes nothing.
    IncrementalEquation clamped;
    clamped.clampWithinCurve = true;
    EXPECT_NEAR(clamped.GetValue(80.0f), 10.0, 1e-6);
    EXPECT_NEAR(clamped.GetValue(20.0f), eq.GetValue(20.0f), 1e-9);
}

TEST(IncrementalEquation, GrowthRulesBeyondTheRange) {
    struct Case {
        IncrementalType type;
        float vhi, x, levelsAbove;
        double expected;
    };
    // The power rule raises the previous level's value to the power x, so 2 becomes 4 and then 16,
    // and a fraction of a level is interpolated between its whole neighbours. The other two are
    // direct: 10 + 3 × 2.5 = 17.5 and 10 × 2^3 = 80.
    const Case cases[] = {
        {IncrementalType::PreviousPowerOfX, 2.0f, 2.0f, 0.5f, 3.0f},  // Lerp(2, 4, 0.5)
        {IncrementalType::PreviousPowerOfX, 2.0f, 2.0f, 1.0f, 4.0f},
        {IncrementalType::PreviousPowerOfX, 2.0f, 2.0f, 1.5f, 10.0f},  // Lerp(4, 16, 0.5)
        {IncrementalType::PreviousPowerOfX, 2.0f, 2.0f, 2.0f, 16.0f},
        {IncrementalType::PreviousPowerOfX, 1.0f, 3.0f, 1e6f, 1.0f},  // 1 stays 1, however far
        {IncrementalType::PreviousPlusX, 10.0f, 3.0f, 2.5f, 17.5f},
        {IncrementalType::PreviousMultiplyByX, 10.0f, 2.0f, 3.0f, 80.0f},
    };
    for (const Case& c : cases) {
        const IncrementalEquation eq = Growth(c.type, c.vhi, c.x);
        EXPECT_NEAR(eq.GetValue(50.0f + c.levelsAbove), c.expected, 1e-4)
            << ToString(c.type) << " d = " << c.levelsAbove;
    }
}

TEST(IncrementalEquation, PowerOfXOverflowsToInfinityNotNaN) {
    // 10 → 1e2 → 1e4 → 1e8 → 1e16 → 1e32 → 1e64 (beyond float).
    const IncrementalEquation eq = Growth(IncrementalType::PreviousPowerOfX, 10.0f, 2.0f);
    // Divided by 1e32 so that the tolerance is relative; an absolute 1e-5 would mean nothing at
    // this size.
    EXPECT_NEAR(eq.GetValue(55.0f) / 1e32, 1.0, 1e-5);
    // Half a level further the upper neighbour is already infinite. At level 90 both neighbours
    // are, and a plain interpolation would compute infinity minus infinity, which is NaN.
    EXPECT_TRUE(std::isinf(eq.GetValue(55.5f)));
    EXPECT_TRUE(std::isinf(eq.GetValue(90.0f)));
}

TEST(IncrementalEquation, IntFormsRoundDownAndUp) {
    const IncrementalEquation eq = Growth(IncrementalType::PreviousPlusX, 10.0f, 3.0f);
    // Level 52.5 gives 10 + 3 × 2.5 = 17.5, so the two forms differ; level 53 gives exactly 19,
    // and rounding up must not add one.
    EXPECT_EQ(eq.GetIntValue(52.5f), 17);
    EXPECT_EQ(eq.GetCeiledIntValue(52.5f), 18);
    EXPECT_EQ(eq.GetIntValue(53.0f), 19);
    EXPECT_EQ(eq.GetCeiledIntValue(53.0f), 19);
    EXPECT_FLOAT_EQ(eq.GetFloatValue(52.5f), 17.5f);
    // Converting NaN or an oversized value to int is undefined in C++, so both need a defined
    // result: 0 for NaN, and the largest int for 10 × 10^30.
    EXPECT_EQ(eq.GetIntValue(NAN), 0);
    EXPECT_EQ(Growth(IncrementalType::PreviousMultiplyByX, 10.0f, 10.0f).GetIntValue(80.0f),
              std::numeric_limits<int>::max());
}

TEST(IncrementalEquation, PrecisionZeroesReadsTheCurveOnALargerScale) {
    IncrementalEquation eq;
    eq.precisionZeroes = 1;
    eq.levelRange = {0, 10};
    eq.valueRange = {0.0f, 100.0f};
    eq.levelRangeValuesCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 10.0f, 10.0f);
    // u = 0.3: the curve is read at 3 and its value 2.16 taken as 0.216 of the way.
    EXPECT_NEAR(eq.GetValue(3.0f), 21.6, 1e-3);
    // With no zeroes the same curve is read at 0.3: its value 0.02646 is taken as the fraction,
    // and of 100 that is 2.646.
    eq.precisionZeroes = 0;
    EXPECT_NEAR(eq.GetValue(3.0f), 2.646, 1e-3);
}

TEST(IncrementalEquation, UnknownTypeAndMissingCurveLogOneLineAndGiveASafeValue) {
    Log::SetMuted(true);
    {
        // An unknown growth type does no harm inside the range, where only the curve is read.
        // Beyond it the end value 10 is returned and the error logged.
        IncrementalEquation eq;
        eq.equationType = static_cast<IncrementalType>(7);
        LogCapture log;
        EXPECT_NEAR(eq.GetValue(30.0f), IncrementalEquation().GetValue(30.0f), 1e-9);
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_EQ(eq.GetValue(51.0f), 10.0);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.HasError("EquationType not found! 7"));
    }
    {
        IncrementalEquation eq;
        // An empty curve gives 0 and one error inside the range.
        eq.levelRangeValuesCurve = AnimationCurve();
        LogCapture log;
        EXPECT_EQ(eq.GetValue(10.0f), 0.0);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_NEAR(eq.GetValue(51.0f), 10.7, 1e-5);  // the growth rule needs no curve
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    // An ASSERT above would leave the test before this line and keep the log muted for later
    // tests, which is why the checks are EXPECTs.
    Log::SetMuted(false);
}

TEST(IncrementalEquation, FromJsonReadsEveryField) {
    LogCapture log;
    // Two precision zeroes go with a curve drawn over 0 to 100, that is 10^2.
    const IncrementalEquation eq = IncrementalEquation::FromJson(nlohmann::json::parse(R"({
        "precisionZeroes": 2, "levelRange": [0, 20], "valueRange": [1.5, 3],
        "levelRangeValuesCurve": {"keys": [{"time": 0, "value": 0}, {"time": 100, "value": 100}]},
        "clampWithinCurve": true, "overrideMasterCurve": false,
        "equationType": "PreviousPowerOfX", "xValue": 1.2,
        "debugLevelRange": [3, 9], "showDebugValues": true})"),
                                                                 "data/companions.json: pusher");
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(eq.precisionZeroes, 2);
    EXPECT_EQ(eq.levelRange, glm::ivec2(0, 20));
    EXPECT_EQ(eq.valueRange, glm::vec2(1.5f, 3.0f));
    EXPECT_EQ(eq.levelRangeValuesCurve.Keys().back().time, 100.0f);
    EXPECT_TRUE(eq.clampWithinCurve);
    EXPECT_FALSE(eq.overrideMasterCurve);
    EXPECT_EQ(eq.equationType, IncrementalType::PreviousPowerOfX);
    EXPECT_FLOAT_EQ(eq.xValue, 1.2f);
    EXPECT_EQ(eq.debugLevelRange, glm::ivec2(3, 9));
    EXPECT_TRUE(eq.showDebugValues);

    // Fields may be left out without an error; the defaults then apply.
    const IncrementalEquation empty =
        IncrementalEquation::FromJson(nlohmann::json::object(), "data/companions.json: pusher");
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_NEAR(empty.GetValue(51.0f), 10.7, 1e-5);
}

TEST(IncrementalEquation, FromJsonRejectsBadFieldsWithOneLineEach) {
    struct Case {
        const char* json;
        const char* named;  // what the error line must name
    };
    // Each text has one mistake: a level range of equal or neighbouring levels, a missing element,
    // a wrong type, an unknown name, a number out of bounds or an empty curve. The misspelt xvalue
    // must be reported too and not silently ignored. An array in place of the object is named by
    // the context alone.
    const Case cases[] = {
        {R"({"levelRange": [5, 5]})", "pusher.levelRange"},
        {R"({"levelRange": [0, 1]})", "pusher.levelRange"},
        {R"({"levelRange": [1]})", "pusher.levelRange"},
        {R"({"valueRange": ["a", 2]})", "pusher.valueRange"},
        {R"({"equationType": "Exponential"})", "pusher.equationType"},
        {R"({"equationType": 1})", "pusher.equationType"},
        {R"({"xValue": "fast"})", "pusher.xValue"},
        {R"({"precisionZeroes": 40})", "pusher.precisionZeroes"},
        {R"({"clampWithinCurve": 1})", "pusher.clampWithinCurve"},
        {R"({"levelRangeValuesCurve": {"keys": []}})", "pusher.levelRangeValuesCurve"},
        {R"({"xvalue": 2})", "xvalue"},
        {R"([1, 50])", "pusher"},
    };
    Log::SetMuted(true);
    for (const Case& c : cases) {
        // A new capture for each case, so the counts start from zero.
        LogCapture log;
        const IncrementalEquation eq =
            IncrementalEquation::FromJson(nlohmann::json::parse(c.json), "pusher");
        // Together the two counts say that the only error line is the one naming the field.
        EXPECT_EQ(log.ErrorCount(), 1) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Error, c.named), 1) << c.json;
        // Whatever was rejected, the defaults still make the default curve.
        EXPECT_NEAR(eq.GetValue(51.0f), 10.7, 1e-5) << c.json;
        EXPECT_NEAR(eq.GetValue(1.0f), 5.0, 1e-5) << c.json;
    }
    Log::SetMuted(false);
}
