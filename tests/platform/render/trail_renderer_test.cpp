/*
 * Checks how a trail gains, ages and drops its points while a small behaviour moves the object
 * under it. The fixture's steps advance the time that both components use, so the expected lengths
 * follow from speed and trail time.
 */
#include "platform/render/trail_renderer.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

// Moves its object along +x at `speed` world units per second.
class Mover : public Behaviour {
public:
    float speed = 6.0f;
    void Update() override { transform().Translate({speed * Time::deltaTime(), 0, 0}, true); }
};

class TrailRendererTest : public WorldFixture {
protected:
    TrailRendererTest() {
        Object* coin = Object::Create("Coin");
        mover = coin->AddComponent<Mover>();
        trail = coin->AddComponent<TrailRenderer>();
        // At 6 units a second this makes a full trail 1.5 units long.
        trail->time = 0.25f;
    }
    Mover* mover;
    TrailRenderer* trail;
};

TEST_F(TrailRendererTest, AMovingObjectLeavesATrailNoLongerThanItsTime) {
    StepSeconds(1.0);
    // A quarter second is about 15 frames at 60 a second; 10 leaves room for the ends.
    EXPECT_GE(trail->positionCount(), 10);
    const double now = Time::timeAsDouble();
    for (const auto& point : trail->Points())
        EXPECT_LE(now - point.time, 0.25 + 1e-9);
    // `time` of travel, give or take the frame that is just ageing out.
    EXPECT_LE(trail->Length(), 6.0f * (0.25f + 1.0f / 60.0f) + 1e-3f);
    // One frame of travel is 0.1, so the length must lie between 1.4 and 1.6.
    EXPECT_GE(trail->Length(), 6.0f * (0.25f - 1.0f / 60.0f) - 1e-3f);
    for (int i = 1; i < trail->positionCount(); ++i) {
        EXPECT_GT(trail->GetPosition(i).x, trail->GetPosition(i - 1).x);
    }
}

TEST_F(TrailRendererTest, AStillObjectRecordsOnePointWhichFadesOut) {
    mover->speed = 0.0f;
    StepFrames(5);
    EXPECT_EQ(trail->positionCount(), 1);
    mover->speed = 6.0f;
    // The object moves again, so without this new points would replace the one ageing out.
    trail->emitting = false;
    StepSeconds(0.3);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(trail->Length(), 0.0f);
}

TEST_F(TrailRendererTest, SwitchingTheTrailBackOnStartsItAfresh) {
    StepSeconds(0.2);
    trail->enabled = false;
    StepSeconds(0.1);
    trail->enabled = true;
    // Checked before any frame runs. Only 0.1 seconds passed while it was off, less than the
    // trail's time, so the old points had to be cleared, not aged out.
    EXPECT_EQ(trail->positionCount(), 0);
    StepFrames(1);
    EXPECT_EQ(trail->positionCount(), 1);
}

}  // namespace
