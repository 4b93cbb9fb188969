/*
 * Drives a slider and a scroll view through real canvases, partly by direct calls and partly by
 * fingers sent through UiSystem. Each fixture builds its widget on a fresh canvas and subscribes
 * listeners that append to a vector, so a test can check both the widget's state and what it
 * announced. Screen y grows downwards, and the expected numbers follow from the 720x1280 screen,
 * whose middle is (360, 640). Frames pass only where a test steps them.
 */
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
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
        // Both are children of the bar, so their anchors are fractions of its width.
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
    // The cases run on one slider in this order. NaN comes after a value of 4, so the expected 0
    // shows that it turns into the minimum and does not leave the old value standing.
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
    slider->SetRange(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 2.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    // The range is now empty (2 to 2), and the normalized value must come out as 0 instead of
    // dividing zero by zero.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(SliderTest, ChangesAreAnnouncedOnceAndMoveTheFillAndHandle) {
    slider->SetRange(0.0f, 4.0f);
    slider->SetValue(1.0f);
    slider->SetValue(1.0f);
    slider->SetValueWithoutNotify(3.0f);
    // One entry only: the second SetValue(1) changes nothing, and the move to 3 is silent.
    // SetRange announced nothing here either.
    EXPECT_EQ(changes, std::vector<float>{1.0f});
    // The silent change still moves the visuals: 3 of 4 is 0.75. The handle has both anchors
    // there, so it sits at a point, not over a stretch.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, 0.75f);
}

TEST_F(SliderTest, AFingerSetsTheValueWhereItPressesAndDrags) {
    slider->SetRange(0.0f, 2.0f);
    UiSystem::PointerDown(0, {260.0f, 640.0f});
    // The press is 100 along the 400-wide bar, a quarter of the range 0 to 2.
    EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
    UiSystem::PointerMove(0, {700.0f, 640.0f});
    // 700 lies beyond the bar's right end at 560: the drag goes on outside the bar and clamps to
    // the maximum.
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    UiSystem::PointerUp(0, {700.0f, 640.0f});
    UiSystem::PointerMove(0, {160.0f, 640.0f});
    // With the finger up, a move to the left end no longer counts; a live drag would have given 0.
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);

    slider->interactable = false;
    UiSystem::PointerDown(0, {160.0f, 640.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
}

class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        Object* root = MakeCanvas()->gameObject();
        // A 400x300 window in the middle (screen y 490 … 790) over ten rows of 100.
        Image* window = Panel(root, "window", {0.5f, 0.5f}, {400.0f, 300.0f});
        scroll = window->gameObject()->AddComponent<ScrollView>();
        RectTransform* content = RectTransform::Of(Object::Create("content", window->gameObject()));
        // The height starts at 0 and comes from the rows through fitContent: ten of 100 make 1000.
        content->SetFixed({0.5f, 1.0f}, {400.0f, 0.0f});
        content->gameObject()->AddComponent<LayoutGroup>()->fitContent = true;
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            Image* row = Panel(content->gameObject(), "row", {0.5f, 0.5f}, {0.0f, 100.0f});
            auto* button = row->gameObject()->AddComponent<Button>();
            // The index is captured by value, so each button reports its own row after the loop
            // has ended.
            button->onClick.Subscribe(this, [this, i] { clicked.push_back(i); });
            rows.push_back(row);
        }
    }
    /// Drags a finger from `from` up by `pixels`, one frame per step of 20 pixels.
    void DragUp(glm::vec2 from, float pixels) {
        UiSystem::PointerDown(0, from);
        // Use a multiple of 20 for `pixels`: the last move then lands on the release point. 200
        // gives ten moves.
        for (float moved = 20.0f; moved <= pixels; moved += 20.0f) {
            UiSystem::PointerMove(0, from - glm::vec2(0.0f, moved));
            Step();
        }
        UiSystem::PointerUp(0, from - glm::vec2(0.0f, pixels));
    }

    ScrollView* scroll = nullptr;
    std::vector<Image*> rows;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, TheOffsetStaysBetweenTheTopAndTheEnd) {
    EXPECT_FLOAT_EQ(scroll->ContentHeight(), 1000.0f);
    // Content of 1000 less the window's 300.
    EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 700.0f);
    scroll->SetScrollOffset(900.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 700.0f);
    // The normalized position counts from the end: 0 is scrolled fully down, and 0.5 is offset
    // 350.
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 0.0f);
    scroll->SetScrollOffset(-5.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 0.0f);
    scroll->SetNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 350.0f);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreClippedFromHits) {
    // Row 5 lies 500 below the viewport's top edge: under the window's bottom edge.
    const glm::vec2 rowFive{360.0f, 490.0f + 550.0f};
    EXPECT_EQ(UiSystem::HitTest(rowFive), nullptr);
    EXPECT_EQ(UiSystem::HitTest({360.0f, 540.0f}), rows[0]);
    scroll->SetScrollOffset(500.0f);
    // The same screen point is now 500 + 50 = 550 into the content, within row 5 (500 … 600).
    EXPECT_EQ(UiSystem::HitTest({360.0f, 540.0f}), rows[5]);
}

TEST_F(ScrollViewTest, ADragScrollsWithoutClickingAndATapClicks) {
    DragUp({360.0f, 700.0f}, 200.0f);
    EXPECT_TRUE(clicked.empty());
    // The drag starts once the finger has moved past the threshold, at the first move.
    EXPECT_NEAR(scroll->ScrollOffset(), 180.0f, 1e-3f);

    // Clears any glide left by the release, so the tap meets the offset of 180.
    scroll->StopMovement();
    UiSystem::PointerDown(0, {360.0f, 540.0f});
    // A wobble of about 5.4 pixels stays below the drag threshold, so this is still a tap.
    UiSystem::PointerMove(0, {362.0f, 545.0f});
    UiSystem::PointerUp(0, {362.0f, 545.0f});
    // 180 scrolled: the tap 50 below the top lands in row 2 (200 … 300 from the content's top).
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(ScrollViewTest, LetGoItGlidesToAStop) {
    // Scrolls by about 140, which leaves plenty of the 700 for the glide.
    DragUp({360.0f, 780.0f}, 160.0f);
    const float released = scroll->ScrollOffset();
    EXPECT_GT(scroll->Velocity(), 0.0f);
    StepFrames(5);
    EXPECT_GT(scroll->ScrollOffset(), released);
    StepSeconds(5.0);
    EXPECT_EQ(scroll->Velocity(), 0.0f);
    const float stopped = scroll->ScrollOffset();
    Step();
    EXPECT_EQ(scroll->ScrollOffset(), stopped);
    EXPECT_LE(stopped, scroll->MaxScrollOffset());
}

}  // namespace
