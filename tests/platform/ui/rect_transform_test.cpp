#include "platform/render/camera.h"
#include "platform/ui/layout_group.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using LayoutTest = UiFixture;

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    Canvas* canvas = MakeCanvas();
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {720, 1280, 0.5f, 1.0f},
        {1440, 2560, 0.5f, 2.0f},
        // Twice as wide, as tall: width alone doubles, height alone keeps, halfway is sqrt 2.
        {1440, 1280, 0.0f, 2.0f},
        {1440, 1280, 1.0f, 1.0f},
        {1440, 1280, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height;
    }
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 3.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 3.0f);
}

TEST_F(LayoutTest, FixedAndStretchedChildrenOnADoubledScreen) {
    Screen::SetSize(1440, 2560);
    Object* root = MakeCanvas()->gameObject();

    // 100x50 hanging from the top-left corner, 10 right and 20 down.
    RectTransform* corner = Fixed(root, "corner", {0.0f, 1.0f}, {100.0f, 50.0f}, {10.0f, -20.0f});
    ExpectRect(corner->ScreenRect(), {20.0f, 40.0f}, {220.0f, 140.0f});
    EXPECT_NEAR(corner->Size().x, 100.0f, 1e-4f);

    // Centred with the pivot in the middle.
    RectTransform* middle = Fixed(root, "middle", {0.5f, 0.5f}, {200.0f, 100.0f});
    middle->pivot = {0.5f, 0.5f};
    ExpectRect(middle->ScreenRect(), {520.0f, 1180.0f}, {920.0f, 1380.0f});
    EXPECT_NEAR(middle->ScreenPosition().x, 720.0f, 1e-3f);
    EXPECT_NEAR(middle->ScreenPosition().y, 1280.0f, 1e-3f);

    // Stretched over the canvas with insets left 10, bottom 20, right 30, top 40.
    RectTransform* fill = RectTransform::Of(Object::Create("fill", root));
    fill->SetStretch({10.0f, 20.0f}, {30.0f, 40.0f});
    ExpectRect(fill->ScreenRect(), {20.0f, 80.0f}, {1380.0f, 2520.0f});
    EXPECT_NEAR(fill->Size().y, 1280.0f - 60.0f, 1e-3f);

    // A child stretched across the bottom half of that panel, 30 units high above its bottom edge.
    RectTransform* bar = RectTransform::Of(Object::Create("bar", fill->gameObject()));
    bar->anchorMin = {0.0f, 0.0f};
    bar->anchorMax = {1.0f, 0.0f};
    bar->pivot = {0.5f, 0.0f};
    bar->sizeDelta = {-20.0f, 30.0f};
    bar->anchoredPosition = {0.0f, 5.0f};
    ExpectRect(bar->ScreenRect(), {40.0f, 2520.0f - 70.0f}, {1360.0f, 2520.0f - 10.0f});
}

TEST_F(LayoutTest, ScaleActsAboutThePivotOnTheBranch) {
    Object* root = MakeCanvas()->gameObject();
    RectTransform* box = Fixed(root, "box", {0.5f, 0.5f}, {100.0f, 100.0f});
    box->pivot = {0.0f, 0.0f};
    box->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    RectTransform* inner = Fixed(box->gameObject(), "inner", {1.0f, 1.0f}, {10.0f, 10.0f});
    // The box grows up and to the right of its pivot (360, 640 on screen); the child's corner
    // follows the scaled box.
    ExpectRect(box->ScreenRect(), {360.0f, 440.0f}, {560.0f, 640.0f});
    ExpectRect(inner->ScreenRect(), {540.0f, 440.0f}, {560.0f, 460.0f});
}

TEST_F(LayoutTest, SetScreenPositionMovesThePivotThere) {
    Screen::SetSize(1440, 2560);
    Object* root = MakeCanvas()->gameObject();
    RectTransform* parent = Fixed(root, "parent", {0.0f, 0.0f}, {300.0f, 300.0f}, {50.0f, 50.0f});
    parent->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    RectTransform* coin = Fixed(parent->gameObject(), "coin", {0.5f, 0.5f}, {40.0f, 40.0f});
    coin->SetScreenPosition({700.0f, 300.0f});
    EXPECT_NEAR(coin->ScreenPosition().x, 700.0f, 1e-3f);
    EXPECT_NEAR(coin->ScreenPosition().y, 300.0f, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenAndFitsItsHeight) {
    Object* root = MakeCanvas()->gameObject();
    RectTransform* list = Fixed(root, "list", {0.5f, 1.0f}, {400.0f, 0.0f});
    auto* group = list->gameObject()->AddComponent<LayoutGroup>();
    group->spacing = 10.0f;
    group->padding = {5.0f, 15.0f, 20.0f, 30.0f};
    group->fitContent = true;
    RectTransform* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = Fixed(list->gameObject(), "row", {0.5f, 0.5f},
                        {0.0f, 100.0f + 50.0f * static_cast<float>(i)});
    }
    rows[1]->gameObject()->SetActive(false);

    // Rows 0 and 2: 100 + 10 + 200 high, between 20 of padding above and 30 below.
    EXPECT_NEAR(rows[0]->ScreenRect().min.y, 20.0f, 1e-3f);
    EXPECT_NEAR(rows[2]->ScreenRect().min.y, 130.0f, 1e-3f);
    EXPECT_NEAR(list->Size().y, 360.0f, 1e-3f);
    // Stretched across, inside the side padding.
    ExpectRect(rows[2]->ScreenRect(), {160.0f + 5.0f, 130.0f}, {560.0f - 15.0f, 330.0f});
}

TEST_F(LayoutTest, WorldSpaceCanvasFollowsItsObjectThroughTheCamera) {
    // 60 degrees of view over 1280 pixels: at 10 units away one unit is 1280 / (20 tan 30°) px.
    Object::Create("camera")->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("label");
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->transform().SetPosition({0.0f, 0.0f, 10.0f});
    canvas->transform().SetLocalScale(glm::vec3(0.01f));
    RectTransform::Of(canvas->gameObject())->sizeDelta = {200.0f, 100.0f};
    const float pixelsPerUnit = 0.01f * 1280.0f / (20.0f * std::tan(glm::radians(30.0f)));

    const UiRect rect = RectTransform::Of(canvas->gameObject())->ScreenRect();
    EXPECT_NEAR(rect.Center().x, 360.0f, 0.05f);
    EXPECT_NEAR(rect.Center().y, 640.0f, 0.05f);
    EXPECT_NEAR(rect.Width(), 200.0f * pixelsPerUnit, 0.05f);
    EXPECT_NEAR(rect.Height(), 100.0f * pixelsPerUnit, 0.05f);

    // Behind the camera it is not shown.
    canvas->transform().SetPosition({0.0f, 0.0f, -10.0f});
    EXPECT_FALSE(RectTransform::Of(canvas->gameObject())->Frame().visible);
}

}  // namespace
