/*
 * Tests how a slider keeps its value in range, announces changes and answers a finger. The
 * fixture's listener collects announced values in `changes`, while the visuals are checked through
 * the anchors of the fill and handle. Finger positions are screen pixels, mapped along the bar
 * from x 160 to 560.
 */
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        Object* root = MakeCanvas()->gameObject();
        // A 400-wide bar in the middle of the screen (x 160 … 560) with a fill and a handle.
        Image* bar = Panel(root, "bar", {0.5f, 0.5f}, {400.0f, 40.0f});
        slider = bar->gameObject()->AddComponent<Slider>();
        slider->fillRect = RectTransform::Of(Object::Create("fill", bar->gameObject()));
        slider->handleRect = RectTransform::Of(Object::Create("handle", bar->gameObject()));
        slider->onValueChanged.Subscribe(this, [this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, TheValueStaysInItsRange) {
    slider->SetRange(0.0f, 10.0f);
    struct Case {
        float set;
        bool whole;
        float value;
    };
    // Whole numbers round to the nearest, 3.6 to 4. The last case switches rounding off again and
    // expects NaN to become the minimum.
    const Case cases[] = {{15.0f, false, 10.0f},
                          {-3.0f, false, 0.0f},
                          {3.6f, false, 3.6f},
                          {3.6f, true, 4.0f},
                          {std::numeric_limits<float>::quiet_NaN(), false, 0.0f}};
    for (const Case& c : cases) {
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.set;
    }
    // A maximum below the minimum becomes the minimum; the value follows the range.
    slider->SetValue(8.0f);
    // The value of 8 is pulled down to 2, the only value this range allows.
    slider->SetRange(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 2.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(SliderTest, ChangesAreAnnouncedOnceAndMoveTheFillAndHandle) {
    slider->SetRange(0.0f, 4.0f);
    slider->SetValue(1.0f);
    slider->SetValue(1.0f);
    slider->SetValueWithoutNotify(3.0f);
    // Repeating a value is not a change, and SetValueWithoutNotify skips the listeners.
    EXPECT_EQ(changes, std::vector<float>{1.0f});
    // 3 in the range 0 to 4 gives 0.75, so the anchors follow even a silent change.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, 0.75f);
}

TEST_F(SliderTest, AFingerSetsTheValueWhereItPressesAndDrags) {
    slider->SetRange(0.0f, 2.0f);
    UiSystem::PointerDown(0, {260.0f, 640.0f});
    // (260 - 160) / 400 = 0.25, times the range of 2.
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
    UiSystem::PointerMove(0, {700.0f, 640.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    UiSystem::PointerUp(0, {700.0f, 640.0f});
    UiSystem::PointerMove(0, {160.0f, 640.0f});
    // The move after the release would give 0 if the finger still held the slider.
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);

    slider->interactable = false;
    UiSystem::PointerDown(0, {160.0f, 640.0f});
    // A press at the left end would set 0; a slider that is not interactable keeps its 2.
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
}

}  // namespace
