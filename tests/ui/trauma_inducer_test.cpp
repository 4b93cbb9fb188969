// The camera shake: trauma sent by the table, felt by the camera's stress receiver.
#include "ui/trauma_inducer.h"
#include "core/accessibility.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "support/core_scene.h"
#include "ui/stress_receiver.h"

#include <gtest/gtest.h>

namespace {

// Sends trauma through the scene's inducer and watches the stress receiver and the camera. SetUp
// runs one frame, so the scene has started before a test notes the camera's resting place.
class TraumaInducerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
    }
};

TEST_F(TraumaInducerTest, TraumaAddsUpToOneFadesAndPutsTheCameraBack) {
    Transform& camera = scene.camera->transform();
    const glm::vec3 position = camera.LocalPosition();
    const glm::quat rotation = camera.LocalRotation();
    scene.traumaInducer->SendTrauma();
    StepSeconds(0.2);
    // What is left of the first send after 0.2 s of fading. The second send comes on top of it,
    // and the sum ends at 1.
    EXPECT_NEAR(scene.stressReceiver->_trauma, 0.4f, 0.02f);
    EXPECT_NE(camera.LocalPosition(), position) << "the camera shakes";
    scene.traumaInducer->SendTrauma();
    EXPECT_FLOAT_EQ(scene.stressReceiver->_trauma, 1.0f);
    EXPECT_EQ(haptics->Count(HapticType::MediumImpact), 2);

    // Long enough for full trauma to fade to nothing.
    StepSeconds(1.1);
    EXPECT_EQ(scene.stressReceiver->_trauma, 0.0f);
    const glm::vec3 back = camera.LocalPosition();
    EXPECT_NEAR(back.x, position.x, 1e-4f);
    EXPECT_NEAR(back.y, position.y, 1e-4f);
    EXPECT_NEAR(back.z, position.z, 1e-4f);
    // The dot product of two equal unit quaternions is 1, so this compares the whole rotation at
    // once.
    EXPECT_NEAR(glm::dot(camera.LocalRotation(), rotation), 1.0f, 1e-6f);
}

TEST_F(TraumaInducerTest, ReducedMotionKeepsTheCameraStill) {
    Accessibility::SetReducedMotion(true);
    Transform& camera = scene.camera->transform();
    const glm::vec3 position = camera.LocalPosition();
    scene.traumaInducer->SendTrauma();
    StepSeconds(0.2);
    // The receiver takes no trauma at all, so there is nothing left to shake the camera later.
    EXPECT_EQ(scene.stressReceiver->_trauma, 0.0f);
    EXPECT_EQ(camera.LocalPosition(), position);
    EXPECT_EQ(haptics->Count(HapticType::MediumImpact), 1) << "the pulse is not motion";
}

}  // namespace
