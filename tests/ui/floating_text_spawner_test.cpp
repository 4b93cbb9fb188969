/*
 * Spawns a floating text, returns it to the pool and spawns again, to show that a reused object
 * carries nothing over from its earlier flight. Timing runs through world steps, so position and
 * lifetime are checked after known spans.
 */
#include "ui/floating_text_spawner.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

namespace {

class FloatingTextSpawnerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
    }
};

TEST_F(FloatingTextSpawnerTest, AReusedFloatingTextRisesOnce) {
    FloatingTextSpawner* spawner = scene.floatingText;
    spawner->SpawnFloatingText("+10", false, false);
    ASSERT_EQ(Pool::SpawnedCount(TableBuilder::kFloatingText), 1);
    Step();
    // Returned early and taken again in the same frame: the same object, two spawns.
    Object* first = nullptr;
    for (const auto& object : world.Objects()) {
        if (object->name == TableBuilder::kFloatingText && Pool::IsSpawned(object.get())) {
            first = object.get();
        }
    }
    ASSERT_NE(first, nullptr);
    Pool::Despawn(first);
    spawner->SpawnFloatingText("+20", false, false);
    ASSERT_TRUE(Pool::IsSpawned(first)) << "the pool hands the same object out again";
    const float start = first->transform().Position().y;
    StepFrames(30);
    // Thirty frames count as half a second, so one rise covers floatSpeed * 0.5; a rise left over
    // from the first spawn would add to it.
    EXPECT_NEAR(first->transform().Position().y - start, spawner->floatSpeed * 0.5f, 0.1f);

    StepSeconds(FloatingTextSpawner::kLifetime);
    EXPECT_FALSE(Pool::IsSpawned(first));
}

}  // namespace
