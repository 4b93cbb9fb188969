/*
 * Checks that the ratio of screen width to height decides between tablet and phone, that the first
 * answer is kept, and that a play area switches on the walls for that answer. The answer lives in
 * the static DeviceRecognizer::deviceType, so a test that wants a new decision sets it to None
 * before asking again.
 */
#include "core/device_recognizer.h"
#include "core/play_area_adjuster.h"

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "support/world_fixture.h"

namespace {

class DeviceTest : public WorldFixture {
protected:
    void SetUp() override {
        Object* eye = Object::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>();
    }
    void TearDown() override {
        // The screen size is shared by the whole process, so it goes back to the default for the
        // next test.
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        WorldFixture::TearDown();
    }
};

TEST_F(DeviceTest, TheScreenShapeTellsATabletFromAPhone) {
    struct Case {
        int width, height;
        DeviceType expected;
    };
    const Case cases[] = {
        {1536, 2048, DeviceType::Tablet},  // 0.75
        {1400, 2000, DeviceType::Tablet},  // 0.70, just inside
        {1396, 2000, DeviceType::Phone},   // 0.698, just outside
        {1600, 2000, DeviceType::Tablet},  // 0.80
        {1604, 2000, DeviceType::Phone},   // 0.802
        {1080, 1920, DeviceType::Phone},   // 0.5625
        {720, 1280, DeviceType::Phone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Without this reset the answer of the previous case would be returned whatever the new
        // size is.
        DeviceRecognizer::deviceType = DeviceType::None;
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(DeviceRecognizer::GetDeviceType(), c.expected);
    }
}

TEST_F(DeviceTest, TheFirstAnswerHoldsForTheRun) {
    Screen::SetSize(1536, 2048);
    ASSERT_EQ(DeviceRecognizer::GetDeviceType(), DeviceType::Tablet);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(DeviceRecognizer::GetDeviceType(), DeviceType::Tablet);
}

TEST_F(DeviceTest, TheTableGetsTheWallsOfItsDevice) {
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        DeviceRecognizer::deviceType = DeviceType::None;
        Screen::SetSize(tablet ? 1536 : 1080, tablet ? 2048 : 1920);
        Object* table = Object::Create("Table");
        // The table stays inactive until both wall fields are set. The walls are checked straight
        // after activation, with no frame stepped between, so the adjuster must do its work at
        // that moment.
        table->SetActive(false);
        auto* adjuster = table->AddComponent<PlayAreaAdjuster>();
        adjuster->phoneColliders = Object::Create("PhoneWalls", table);
        adjuster->tabletColliders = Object::Create("TabletWalls", table);
        adjuster->tabletColliders->SetActive(false);
        table->SetActive(true);
        EXPECT_EQ(adjuster->phoneColliders->ActiveSelf(), !tablet);
        EXPECT_EQ(adjuster->tabletColliders->ActiveSelf(), tablet);
    }
}

}  // namespace
