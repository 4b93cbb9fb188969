/*
 * Checks how curves are evaluated, built and loaded from JSON, mostly against values worked out by
 * hand from the cubic Hermite formula. Points are taken on the keys, between them and outside
 * them, where the end values must hold. The loading tests pass parsed JSON and a context string to
 * FromJson and count error lines with a LogCapture, which has to exist before the call it watches.
 * Muting is a static switch on Log, so a test that turns it on turns it off again at its end.
 */
#include "platform/curves/animation_curve.h"

#include "platform/log/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// At 0.25 the smooth step gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, while a straight line would
// give 0.25, so this one point tells the two apart. A failed ASSERT here leaves only this helper,
// and the calling test carries on.
void ExpectIsDefaultCurve(const AnimationCurve& curve) {
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
}

}  // namespace

TEST(AnimationCurve, DefaultIsTheSmoothStepAndHoldsItsEndsOutside) {
    const AnimationCurve curve = AnimationCurve::Default();
    for (float u : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(curve.Evaluate(u), 3 * u * u - 2 * u * u * u, 1e-6f) << "u = " << u;
    }
    // The ends are held, not extrapolated: the cubic itself would give 27 + 54 = 81 at -3.
    EXPECT_EQ(curve.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(7.0f), 1.0f);
}

TEST(AnimationCurve, HermiteUsesOutTangentOfTheLeftKeyAndInTangentOfTheRight) {
    // In the middle of a segment the tangents weigh 1/8 and -1/8, times the length 2, so out 1 and
    // in -1 give 0.25 + 0.25 = 0.5. At t = 0.5 the out tangent weighs 0.140625, and 3 * 2 *
    // 0.140625 = 0.84375.
    struct Case {
        float outTangent, inTangent, t, expected;
    };
    // Keys (0, 0) and (2, 0): the segment is 2 long, which scales the tangents' share.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 0.0f},      // equal slopes cancel in the middle
        {1.0f, -1.0f, 1.0f, 0.5f},     // up then down: a hump
        {0.0f, 4.0f, 1.0f, -1.0f},     // only the right key's in tangent
        {3.0f, 0.0f, 0.5f, 0.84375f},  // a quarter of the way, only the left key's out tangent
        {3.0f, 5.0f, 0.0f, 0.0f},      // exactly on a key: the key's value
    };
    for (const Case& c : cases) {
        // A key is written as time, value, in tangent, out tangent. The outer two tangents, which
        // no segment uses, stay 0.
        const AnimationCurve curve(
            {{0.0f, 0.0f, 0.0f, c.outTangent}, {2.0f, 0.0f, c.inTangent, 0.0f}});
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f)
            << "out " << c.outTangent << " in " << c.inTangent << " t " << c.t;
    }
    // The slope leaving a key is its out tangent, the slope arriving its in tangent.
    const AnimationCurve sloped({{0.0f, 1.0f, 0.0f, 3.0f}, {1.0f, 1.0f, -2.0f, 0.0f}});
    // Small enough that the curve's bend adds only about 0.004 to the left slope, within the
    // tolerance of 0.01.
    const float h = 1e-3f;
    EXPECT_NEAR((sloped.Evaluate(h) - sloped.Evaluate(0.0f)) / h, 3.0f, 0.01f);
    EXPECT_NEAR((sloped.Evaluate(1.0f) - sloped.Evaluate(1.0f - h)) / h, -2.0f, 0.01f);
}

TEST(AnimationCurve, SeveralKeysPickTheirSegmentAndAreSortedByTime) {
    // Given out of order; the constructor sorts them.
    const AnimationCurve curve(
        {{2.0f, 4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 0.0f}});
    EXPECT_EQ(curve.Keys().front().time, 0.0f);
    // This time belongs to two segments, and both must give exactly the key's value.
    EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
    // With flat tangents the halfway point is the mean of the two values: (0 + 10) / 2 = 5.
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 7.0f, 1e-5f);  // 10 → 4, halfway
    EXPECT_EQ(curve.Evaluate(9.0f), 4.0f);
}

TEST(AnimationCurve, FactoriesAndDegenerateCurves) {
    // The arguments are start time, start value, end time, end value; from (1, 2) to (5, 10) the
    // slope is 2, so the line is 2t.
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 5.0f, 10.0f);
    for (float t : {1.0f, 2.0f, 3.5f, 5.0f})
        EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f);
    EXPECT_EQ(line.Evaluate(0.0f), 2.0f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 10.0f, 4.0f, 20.0f);
    EXPECT_NEAR(ease.Evaluate(1.0f), 10.0f + 10.0f * 0.15625f, 1e-5f);

    EXPECT_TRUE(AnimationCurve().Empty());
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // With one key there is no segment, so its value holds on both sides and its slopes of 1 have
    // no effect.
    const AnimationCurve single({{3.0f, 7.0f, 1.0f, 1.0f}});
    EXPECT_EQ(single.Evaluate(-100.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(100.0f), 7.0f);
    // NaN compares false with everything, so the range checks cannot catch it; it has to come out
    // as NaN.
    EXPECT_TRUE(std::isnan(AnimationCurve::Default().Evaluate(NAN)));

    Log::SetMuted(true);
    LogCapture log;
    // Start and end time are equal, so the slope would be 6 / 0. One error is logged and the
    // result must still be finite.
    const AnimationCurve flat = AnimationCurve::Linear(2.0f, 3.0f, 2.0f, 9.0f);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(std::isfinite(flat.Evaluate(2.0f)));
    Log::SetMuted(false);
}

TEST(AnimationCurve, FromJsonReadsKeysWithOptionalTangents) {
    LogCapture log;
    const AnimationCurve curve = AnimationCurve::FromJson(
        nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 1, "outTangent": 2},
                                           {"time": 10, "value": 3, "inTangent": -1}]})"),
        "data/test.json: curve");
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_EQ(curve.Keys().size(), 2u);
    // A tangent left out of the JSON reads as 0.
    EXPECT_EQ(curve.Keys()[0].inTangent, 0.0f);
    EXPECT_EQ(curve.Keys()[0].outTangent, 2.0f);
    EXPECT_EQ(curve.Keys()[1].inTangent, -1.0f);
    EXPECT_EQ(curve.Evaluate(10.0f), 3.0f);
}

TEST(AnimationCurve, FromJsonRejectsBadDataWithOneLineAndTheDefaultCurve) {
    // Each text parses as JSON, so the refusal comes from FromJson. A null tangent is not the same
    // as a missing one, 1e300 fits a double but not a float, and times must strictly rise: unlike
    // the constructor, FromJson does not sort.
    const char* bad[] = {
        R"([1, 2])",
        R"({"key": []})",
        R"({"keys": {}})",
        R"({"keys": []})",
        R"({"keys": [3]})",
        R"({"keys": [{"time": 0}]})",
        R"({"keys": [{"time": 0, "value": "high"}]})",
        R"({"keys": [{"time": 0, "value": 1, "inTangent": null}]})",
        R"({"keys": [{"time": 0, "value": 1e300}]})",
        R"({"keys": [{"time": 1, "value": 0}, {"time": 0, "value": 1}]})",
        R"({"keys": [{"time": 1, "value": 0}, {"time": 1, "value": 1}]})",
    };
    Log::SetMuted(true);
    for (const char* text : bad) {
        // A fresh capture for each text, so the counts start at zero. Both counts being 1 means
        // that the single error line carries the context string.
        LogCapture log;
        const AnimationCurve curve =
            AnimationCurve::FromJson(nlohmann::json::parse(text), "data/worlds.json: speedCurve");
        EXPECT_EQ(log.ErrorCount(), 1) << text;
        EXPECT_EQ(log.Count(LogLevel::Error, "data/worlds.json: speedCurve"), 1) << text;
        ExpectIsDefaultCurve(curve);
    }
    Log::SetMuted(false);
}
