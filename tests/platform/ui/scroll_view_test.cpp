#include "platform/ui/scroll_view.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        Object* root = MakeCanvas()->gameObject();
        // A 400x300 window in the middle (screen y 490 … 790) over ten rows of 100.
        Image* window = Panel(root, "window", {0.5f, 0.5f}, {400.0f, 300.0f});
        scroll = window->gameObject()->AddComponent<ScrollView>();
        RectTransform* content = RectTransform::Of(Object::Create("content", window->gameObject()));
        content->SetFixed({0.5f, 1.0f}, {400.0f, 0.0f});
        content->gameObject()->AddComponent<LayoutGroup>()->fitContent = true;
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            Image* row = Panel(content->gameObject(), "row", {0.5f, 0.5f}, {0.0f, 100.0f});
            auto* button = row->gameObject()->AddComponent<Button>();
            button->onClick.Subscribe(this, [this, i] { clicked.push_back(i); });
            rows.push_back(row);
        }
    }
    /// Drags a finger from `from` up by `pixels`, one frame per step of 20 pixels.
    void DragUp(glm::vec2 from, float pixels) {
        UiSystem::PointerDown(0, from);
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
    EXPECT_FLOAT_EQ(scroll->MaxScrollOffset(), 700.0f);
    scroll->SetScrollOffset(900.0f);
    EXPECT_FLOAT_EQ(scroll->ScrollOffset(), 700.0f);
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
    EXPECT_EQ(UiSystem::HitTest({360.0f, 540.0f}), rows[5]);
}

TEST_F(ScrollViewTest, ADragScrollsWithoutClickingAndATapClicks) {
    DragUp({360.0f, 700.0f}, 200.0f);
    EXPECT_TRUE(clicked.empty());
    // The drag starts once the finger has moved past the threshold, at the first move.
    EXPECT_NEAR(scroll->ScrollOffset(), 180.0f, 1e-3f);

    scroll->StopMovement();
    UiSystem::PointerDown(0, {360.0f, 540.0f});
    UiSystem::PointerMove(0, {362.0f, 545.0f});
    UiSystem::PointerUp(0, {362.0f, 545.0f});
    // 180 scrolled: the tap 50 below the top lands in row 2 (200 … 300 from the content's top).
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(ScrollViewTest, LetGoItGlidesToAStop) {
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
