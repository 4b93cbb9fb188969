// The presentation services of the table: floating texts, the camera shake, the art style and
// the pipe's drop animation.
#include "core/pipe_animator.h"
#include "core/spawn_manager.h"
#include "liveops/ab_testing_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "support/core_scene.h"
#include "ui/floating_text_spawner.h"
#include "ui/material_manager.h"
#include "ui/stress_receiver.h"
#include "ui/trauma_inducer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class EffectsTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
    }

    void TearDown() override {
        // Both are static and would carry over into the next test. Resetting them here also covers
        // a test that stops early at a failed ASSERT.
        ABTestingManager::use_flatkit.clear();
        Log::SetMuted(false);
        CoreSceneFixture::TearDown();
    }
};

TEST_F(EffectsTest, AReusedFloatingTextRisesOnce) {
    FloatingTextSpawner* spawner = scene.floatingText;
    spawner->SpawnFloatingText("+10", false, false);
    ASSERT_EQ(Pool::SpawnedCount(TableBuilder::kFloatingText), 1);
    Step();
    // Returned early and taken again in the same frame: the same object, two spawns.
    Object* first = nullptr;
    for (const auto& object : world.Objects()) {
        // Idle pooled objects can bear the same name, so the object must also be out of the pool.
        // The check above that exactly one is spawned makes the match unambiguous.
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
    // Thirty frames are half a second, hence floatSpeed * 0.5. If the first spawn's movement were
    // still running beside the second, the text would rise about twice as far.
    EXPECT_NEAR(first->transform().Position().y - start, spawner->floatSpeed * 0.5f, 0.1f);

    // Together with the half second already spent, this passes the end of the second spawn's
    // lifetime.
    StepSeconds(FloatingTextSpawner::kLifetime);
    EXPECT_FALSE(Pool::IsSpawned(first));
}

TEST_F(EffectsTest, TraumaAddsUpToOneFadesAndPutsTheCameraBack) {
    Transform& camera = scene.camera->transform();
    const glm::vec3 position = camera.LocalPosition();
    const glm::quat rotation = camera.LocalRotation();
    scene.traumaInducer->SendTrauma();
    StepSeconds(0.2);
    EXPECT_NEAR(scene.stressReceiver->_trauma, 0.4f, 0.02f);
    EXPECT_NE(camera.LocalPosition(), position) << "the camera shakes";
    scene.traumaInducer->SendTrauma();
    // No frame passes between the second push and this reading, so nothing has faded yet: the 0.4
    // or so that was left and the new push together reach the full 1.
    EXPECT_FLOAT_EQ(scene.stressReceiver->_trauma, 1.0f);
    EXPECT_EQ(haptics->Count(HapticType::MediumImpact), 2);

    StepSeconds(1.1);
    // Compared exactly, so the fade has to stop on zero and not merely come near it or run below.
    EXPECT_EQ(scene.stressReceiver->_trauma, 0.0f);
    const glm::vec3 back = camera.LocalPosition();
    EXPECT_NEAR(back.x, position.x, 1e-4f);
    EXPECT_NEAR(back.y, position.y, 1e-4f);
    EXPECT_NEAR(back.z, position.z, 1e-4f);
    // For unit quaternions a dot product of 1 means the same orientation.
    EXPECT_NEAR(glm::dot(camera.LocalRotation(), rotation), 1.0f, 1e-6f);
}

TEST_F(EffectsTest, TheRemoteSettingChoosesTheArtStyle) {
    MaterialManager* materials = scene.materials;
    MeshRenderer* table = scene.table->GetComponent<MeshRenderer>();
    struct Case {
        std::optional<const char*> useFlatkit;
        MaterialStyle expected;
    };
    // "yes" selects Flatkit just as "1" does, so the setting is not a strict match on "1".
    const Case cases[] = {{"1", MaterialStyle::Flatkit},
                          {"0", MaterialStyle::Standard},
                          {"", MaterialStyle::Standard},
                          {std::nullopt, MaterialStyle::Standard},
                          {"yes", MaterialStyle::Flatkit}};
    for (const Case& c : cases) {
        ABTestingManager::use_flatkit = c.useFlatkit.value_or("");
        // All cases share one scene, so the style also has to switch back from Flatkit to
        // Standard, and the new material has to reach a table that already wears one.
        materials->Initialize();
        EXPECT_EQ(materials->ActiveStyle, c.expected) << c.useFlatkit.value_or("(unset)");
        const Shader expected =
            c.expected == MaterialStyle::Flatkit ? Shader::Flatkit : Shader::Standard;
        EXPECT_EQ(table->sharedMaterial()->shader(), expected);
    }
}

TEST_F(EffectsTest, EveryDropRestartsThePipeBounceAndAMissingPipeIsReported) {
    Animator* pipe = scene.pipe->GetComponent<Animator>();
    scene.spawner->SpawnSpecificRawAmount(5);
    Step();
    EXPECT_TRUE(pipe->IsInState(0, "Spawn"));
    StepFrames(10);
    const float partWay = pipe->GetCurrentNormalizedTime(0);
    scene.spawner->SpawnSpecificRawAmount(5);
    Step();
    // A bounce left running would have moved past partWay by now, so the smaller time shows the
    // restart.
    EXPECT_LT(pipe->GetCurrentNormalizedTime(0), partWay) << "the bounce starts over";

    // The error below is expected, so it is kept out of the test output. The capture still
    // receives it while the log is muted.
    Log::SetMuted(true);
    LogCapture log;
    Object::Destroy(scene.pipe->GetComponent<PipeAnimator>());
    // The step lets the destruction take effect, so that the next drop looks for the animator and
    // finds none.
    Step();
    scene.spawner->SpawnSpecificRawAmount(5);
    EXPECT_TRUE(log.HasError("Instance not found! Name: PipeAnimator"));
}

}  // namespace
