/*
 * Checks how a camera maps between world, viewport and screen points, how its aspect follows the
 * screen, and which camera counts as the main one. A helper places a camera, turns it towards a
 * target and tags it; the tests then project points and compare them with the camera's own axes.
 * Depth travels in the z of screen and viewport points, which is what makes the way back to the
 * world possible. The screen size is state shared by all these tests, so the fixture sets it
 * before and after each one.
 */
#include "platform/render/camera.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/render/screen.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>

namespace {

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    // The tolerance is a straight-line distance, not a limit per axis, and a failure prints both
    // points.
    if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

class CameraTest : public WorldFixture {
protected:
    // The default is 720 x 1280, and the pixel and aspect values expected below depend on it.
    CameraTest() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    ~CameraTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Camera* MakeCamera(glm::vec3 position, glm::vec3 target, const char* tag = "MainCamera") {
        Object* object = Object::Create("Camera");
        object->tag = tag;
        object->transform().SetPosition(position);
        // LookAt works from the current position, so the position has to be set first.
        object->transform().LookAt(target);
        return object->AddComponent<Camera>();
    }
};

// The point must lie in front of the camera, since the test expects a positive depth and a
// positive distance along the ray.
struct RoundTripCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 target;
    bool orthographic;
    float fieldOfView;
    glm::vec3 point;
};

TEST_F(CameraTest, WorldToScreenAndBackThroughTheRayFindsThePointAgain) {
    const RoundTripCase cases[] = {
        {"looking along +z", {0, 0, -10}, {0, 0, 0}, false, 60, {1.5f, -2, 3}},
        {"above the table, looking down", {0, 9, -6}, {0, 0, 0.5f}, false, 50, {-1.2f, 0.1f, 2}},
        {"wide lens, off to the side", {-4, 2, 1}, {3, 0, 5}, false, 100, {2, 1, 6}},
        {"orthographic", {0, 5, -5}, {0, 0, 0}, true, 60, {2, 0.5f, 1}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c.position, c.target);
        camera->orthographic = c.orthographic;
        camera->fieldOfView = c.fieldOfView;

        const glm::vec3 screen = camera->WorldToScreenPoint(c.point);
        EXPECT_GT(screen.z, 0.0f);
        // The whole screen point goes back in, because its z holds the depth that picks one point
        // out of all those behind the same pixel.
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), c.point));

        const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // With a unit direction, the dot product is the distance along the ray to the spot nearest
        // the point. That spot equals the point only if the ray really passes through it.
        const float along = glm::dot(c.point - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_TRUE(Near(ray.GetPoint(along), c.point));
        // Each camera is removed before the next case, so the cases do not pile up in the world.
        Object::Destroy(camera->gameObject());
        Step();
    }
}

TEST_F(CameraTest, TheRayFromTheScreenCentreRunsAlongTheCameraForward) {
    Camera* camera = MakeCamera({2, 8, -7}, {0, 0, 1});
    const Ray ray = camera->ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f});
    EXPECT_TRUE(Near(ray.direction, camera->transform().Forward(), 1e-4f));
    // The ray begins on the near plane rather than at the camera's position.
    EXPECT_TRUE(
        Near(ray.origin,
             camera->transform().Position() + camera->transform().Forward() * camera->nearClipPlane,
             1e-4f));
}

TEST_F(CameraTest, ScreenPointsStartAtTheTopLeftWithYGoingDown) {
    Camera* camera = MakeCamera({0, 3, -8}, {0, 1, 0});
    const Transform& t = camera->transform();
    // A point 10 units straight ahead must land in the middle, at 720 / 2 = 360 and 1280 / 2 =
    // 640, with its distance of 10 as z.
    const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
    const glm::vec3 centre = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 360.0f, 0.01f);
    EXPECT_NEAR(centre.y, 640.0f, 0.01f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const glm::vec3 right = camera->WorldToScreenPoint(ahead + t.Right());
    const glm::vec3 up = camera->WorldToScreenPoint(ahead + t.Up());
    EXPECT_GT(right.x, centre.x);
    EXPECT_NEAR(right.y, centre.y, 0.01f);
    // Moving up in the world makes the screen y smaller.
    EXPECT_LT(up.y, centre.y);
    EXPECT_NEAR(up.x, centre.x, 0.01f);

    // The viewport's (0, 0) is the top-left corner of the view: left of and above the centre.
    const glm::vec3 corner = camera->ViewportToWorldPoint({0, 0, 10});
    EXPECT_LT(glm::dot(corner - ahead, t.Right()), 0.0f);
    EXPECT_GT(glm::dot(corner - ahead, t.Up()), 0.0f);
    EXPECT_TRUE(Near(camera->WorldToViewportPoint(corner), {0, 0, 10}));
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    EXPECT_FLOAT_EQ(camera->aspect(), 720.0f / 1280.0f);
    Screen::SetSize(1024, 768);
    EXPECT_FLOAT_EQ(camera->aspect(), 1024.0f / 768.0f);
    EXPECT_EQ(camera->pixelWidth(), 1024);
    // An aspect that was set outlives a change of screen size, until ResetAspect.
    camera->SetAspect(0.75f);
    Screen::SetSize(720, 1280);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);

    Log::SetMuted(true);
    LogCapture log;
    // Both the zero aspect and the zero width are refused with one error each, and the earlier
    // values stay. That is why the reset below yields 720 / 1280.
    camera->SetAspect(0.0f);
    Screen::SetSize(0, 100);
    Log::SetMuted(false);
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);
    EXPECT_EQ(Screen::width(), 720);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 720.0f / 1280.0f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseAnyLiveOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* plain = MakeCamera({0, 0, -5}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::Main(), plain);
    Camera* tagged = MakeCamera({0, 0, -5}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), tagged);
    // A disabled component and an inactive object each rule the tagged camera out, so the untagged
    // one takes over.
    tagged->enabled = false;
    EXPECT_EQ(Camera::Main(), plain);
    tagged->enabled = true;
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), plain);
    // A destroyed camera drops out at once, before the next step. The tagged one is still inactive
    // here, which leaves none.
    Object::Destroy(plain->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    Step();
    tagged->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::Main(), tagged);
}

}  // namespace
