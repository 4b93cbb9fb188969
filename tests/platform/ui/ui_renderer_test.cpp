// Draws into a real ImGui frame without a window: the fonts load headless, the atlas texture
// does not (there is no GL), so sprites are skipped and everything else is drawn.
#include "platform/engine/transform.h"
#include "platform/render/render_system.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {

// Puts one canvas in the fresh world and reads back the vertices and clip rectangles that a frame
// leaves in ImGui's background list. A test sets its components up first and calls DrawFrame
// afterwards, since a later change is not in the returned list.
class UiRendererTest : public UiFixture {
protected:
    void SetUp() override {
        RenderSystem::InitImGui();
        root = MakeCanvas()->gameObject();
    }
    /// One ImGui frame with the interface drawn; the background list holds what it drew.
    ImDrawList* DrawFrame() {
        // ImGui takes the display size and the time step from its IO in NewFrame, so both are set
        // before it. The size equals the 720x1280 screen of UiFixture, so vertex positions read as
        // screen pixels with the middle at (360, 640).
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(720.0f, 1280.0f);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        UiSystem::Draw();
        ImGui::Render();
        // The list belongs to ImGui and still holds this frame's vertices after Render. The next
        // DrawFrame refills it, so a test reads it before drawing again.
        return ImGui::GetBackgroundDrawList();
    }
    Object* root = nullptr;
};

// Unpacks the 32-bit vertex colour into channels from 0 to 1.
glm::vec4 ColorOf(const ImDrawVert& v) {
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
    return {c.x, c.y, c.z, c.w};
}

TEST_F(UiRendererTest, AGradientRunsFromTheTopColourToTheBottomColour) {
    Image* panel = Panel(root, "panel", {0.5f, 0.5f}, {200.0f, 100.0f});
    panel->gradient = VertexGradient::TopBottom({1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
    panel->cornerRadius = 10.0f;
    ImDrawList* list = DrawFrame();
    ASSERT_GT(list->VtxBuffer.Size, 0);
    // Screen y grows downwards, so the smallest y is the top edge and the largest the bottom one.
    const auto byY = [](const ImDrawVert& a, const ImDrawVert& b) { return a.pos.y < b.pos.y; };
    const ImDrawVert top = *std::min_element(list->VtxBuffer.begin(), list->VtxBuffer.end(), byY);
    const ImDrawVert bottom =
        *std::max_element(list->VtxBuffer.begin(), list->VtxBuffer.end(), byY);
    // The panel is 100 high around y 640, so its edges lie at 640 - 50 = 590 and 640 + 50 = 690.
    EXPECT_NEAR(top.pos.y, 590.0f, 1.0f);
    EXPECT_NEAR(bottom.pos.y, 690.0f, 1.0f);
    EXPECT_GT(ColorOf(top).r, 0.95f);
    EXPECT_GT(ColorOf(bottom).b, 0.95f);
}

TEST_F(UiRendererTest, AnImageTurnedAboutItsForwardAxisIsDrawnTurnedAboutItsCentre) {
    Image* bar = Panel(root, "bar", {0.5f, 0.5f}, {200.0f, 100.0f});
    bar->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    ImDrawList* list = DrawFrame();
    ASSERT_GT(list->VtxBuffer.Size, 0);
    // The bounds start from a real vertex, which the size check above guarantees; starting from
    // zero would stretch them to the screen's corner.
    ImVec2 min = list->VtxBuffer[0].pos;
    ImVec2 max = min;
    for (const ImDrawVert& v : list->VtxBuffer) {
        min = ImVec2(std::min(min.x, v.pos.x), std::min(min.y, v.pos.y));
        max = ImVec2(std::max(max.x, v.pos.x), std::max(max.y, v.pos.y));
    }
    // A quarter turn swaps the sides, so 200x100 becomes 100 wide and 200 high. The unchanged
    // centre at (360, 640) shows that the turn is not about a corner.
    EXPECT_NEAR(max.x - min.x, 100.0f, 1.0f);
    EXPECT_NEAR(max.y - min.y, 200.0f, 1.0f);
    EXPECT_NEAR((min.x + max.x) * 0.5f, 360.0f, 1.0f);
    EXPECT_NEAR((min.y + max.y) * 0.5f, 640.0f, 1.0f);
}

TEST_F(UiRendererTest, ARadialFillCoversOnlyItsPartOfTheTurn) {
    Image* dial = Panel(root, "dial", {0.5f, 0.5f}, {100.0f, 100.0f});
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = FillOrigin::Top;
    dial->fillAmount = 0.25f;
    ImDrawList* list = DrawFrame();
    ASSERT_GT(list->VtxBuffer.Size, 0);
    // A quarter turn clockwise from the top: the top-right quarter of the square.
    for (const ImDrawVert& v : list->VtxBuffer) {
        // The dial spans x 310 to 410 and y 590 to 690, and its top-right quarter is x 360 to 410
        // and y 590 to 640.
        EXPECT_GE(v.pos.x, 360.0f - 1e-3f);
        EXPECT_LE(v.pos.y, 640.0f + 1e-3f);
    }
    const auto maxX = std::max_element(
        list->VtxBuffer.begin(), list->VtxBuffer.end(),
        [](const ImDrawVert& a, const ImDrawVert& b) { return a.pos.x < b.pos.x; });
    // Reaching the right edge at 360 + 50 = 410 shows that the quarter is filled to its end; a
    // thin sliver at the top would pass the loop alone.
    EXPECT_NEAR(maxX->pos.x, 410.0f, 1e-3f);
}

TEST_F(UiRendererTest, TextsDrawInsideTheirMaskAndTransparentOnesNotAtAll) {
    RectTransform* window = Fixed(root, "window", {0.5f, 0.5f}, {100.0f, 40.0f});
    window->gameObject()->AddComponent<RectMask>();
    // The label is larger than its window both ways, so a clip at the window's edges can only come
    // from the mask.
    RectTransform* label = Fixed(window->gameObject(), "label", {0.5f, 0.5f}, {400.0f, 100.0f});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "<sprite=0> 1.50K <color=#FF0000>gold</color>";
    text->bold = true;
    text->outlineWidth = 2.0f;
    text->shadow = true;
    text->gradient = VertexGradient::TopBottom(glm::vec4(1.0f), {1.0f, 0.8f, 0.2f, 1.0f});
    ImDrawList* list = DrawFrame();
    ASSERT_GT(list->VtxBuffer.Size, 0);
    bool masked = false;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
        // ImGui can leave a command without elements in the list, and its clip rectangle applies
        // to nothing drawn. The flag below makes sure that at least one command was really
        // checked.
        if (cmd.ElemCount == 0) continue;
        masked = true;
        // ClipRect holds left, top, right and bottom in x, y, z and w. The window is 100x40 around
        // (360, 640), so its left is 310 and its bottom 660.
        EXPECT_NEAR(cmd.ClipRect.x, 310.0f, 1e-3f);
        EXPECT_NEAR(cmd.ClipRect.w, 660.0f, 1e-3f);
    }
    EXPECT_TRUE(masked);

    // The outline and the shadow are still on, so this also shows that neither is drawn for a
    // fully transparent text.
    text->color.a = 0.0f;
    EXPECT_EQ(DrawFrame()->VtxBuffer.Size, 0);
}

TEST_F(UiRendererTest, AShrinkingTextStaysInsideABoxSquashedOrStretchedOneWay) {
    // A menu button's caption while the button wobbles: taller and narrower, then the reverse.
    for (const glm::vec3 scale : {glm::vec3(0.85f, 1.15f, 1.0f), glm::vec3(1.15f, 0.85f, 1.0f)}) {
        RectTransform* button = Fixed(root, "button", {0.5f, 0.5f}, {180.0f, 60.0f});
        button->transform().SetLocalScale(scale);
        RectTransform* label = Fixed(button->gameObject(), "label", {0.5f, 0.5f}, {168.0f, 44.0f});
        Text* text = label->gameObject()->AddComponent<Text>();
        text->text = "Companions";
        text->fontSize = 30.0f;
        text->bold = true;
        text->autoSize = true;
        text->fontSizeMin = 16.0f;
        ImDrawList* list = DrawFrame();
        ASSERT_GT(list->VtxBuffer.Size, 0);
        const auto [left, right] = std::minmax_element(
            list->VtxBuffer.begin(), list->VtxBuffer.end(),
            [](const ImDrawVert& a, const ImDrawVert& b) { return a.pos.x < b.pos.x; });
        // Half of the label's width of 168, scaled as the button is: 84 * 0.85 = 71.4 allows x
        // from 288.6 to 431.4, and 84 * 1.15 = 96.6 allows 263.4 to 456.6.
        const float half = 84.0f * scale.x;
        EXPECT_GE(left->pos.x, 360.0f - half - 0.5f) << "scaled " << scale.x << " by " << scale.y;
        EXPECT_LE(right->pos.x, 360.0f + half + 0.5f) << "scaled " << scale.x << " by " << scale.y;
        // The button has to be gone before the next scale is tried, or its vertices would be
        // measured together with those of the new one.
        Object::Destroy(button->gameObject());
        Step();
    }
}

}  // namespace
