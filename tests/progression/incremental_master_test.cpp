/*
 * Checks where an equation without its own curve finds one: in the first IncrementalMaster
 * registered in the world. A single test walks one World through four stages, with no master, with
 * one, with a second beside it, and with the first destroyed.
 */
#include "progression/incremental_master.h"

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "progression/incremental_equation.h"

#include <gtest/gtest.h>

namespace {

IncrementalEquation UsingMaster() {
    IncrementalEquation eq;
    eq.overrideMasterCurve = false;
    eq.levelRangeValuesCurve = AnimationCurve();  // must not be consulted
    return eq;
}

}  // namespace

TEST(IncrementalMaster, EquationsWithoutTheirOwnCurveUseTheFirstMastersCurve) {
    World world;
    const IncrementalEquation eq = UsingMaster();

    Log::SetMuted(true);
    {
        LogCapture log;
        // Without a master the value falls back to 0 with a single error.
        EXPECT_EQ(eq.GetValue(10.0f), 0.0);
        EXPECT_TRUE(log.HasError("IncrementalMaster"));
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    Log::SetMuted(false);

    Object* first = Object::Create("IncrementalMaster");
    IncrementalMaster* master = first->AddComponent<IncrementalMaster>();
    master->masterCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(IncrementalMaster::Active(), master);
    // A quarter of the way along the range: 6.25 on the straight master curve (the smooth
    // default would give about 5.78).
    EXPECT_NEAR(eq.GetValue(13.25f), 6.25, 1e-5);

    IncrementalMaster* second = Object::Create("Another")->AddComponent<IncrementalMaster>();
    // This curve is flat at 0, so using it would give 5 instead of 6.25.
    second->masterCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(IncrementalMaster::Active(), master);
    EXPECT_NEAR(eq.GetValue(13.25f), 6.25, 1e-5);

    Object::Destroy(first);
    // The destruction takes effect in this step.
    world.Step();
    EXPECT_EQ(IncrementalMaster::MasterCurve(), nullptr);  // the second never registered
}
