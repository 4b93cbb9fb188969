/*
 * Builds small interfaces on a canvas and calls the interface system directly, with no frame
 * drawn: hit tests ask what is on top at a point, and pointer events press and release buttons.
 * Stacked elements share the middle of the screen, so order, masks, groups and flags decide the
 * answer, not position. Clicks come back through the button's event into a counter in the fixture,
 * which starts at zero in each test. Hit tests and presses are checked at once, while destruction
 * and fades get a step first.
 */
#include "platform/ui/ui_system.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

// Half of the 720x1280 screen that UiFixture sets, which is where elements anchored at (0.5, 0.5)
// have their centre.
constexpr glm::vec2 kMiddle{360.0f, 640.0f};

class UiSystemTest : public UiFixture {
protected:
    void SetUp() override { root = MakeCanvas()->gameObject(); }

    /// A 200x200 button in the middle of the screen that counts its clicks.
    Button* MakeButton(Object* parent, const std::string& name) {
        // The image gives the button an area that the hit test can find.
        Image* image = Panel(parent, name, {0.5f, 0.5f}, {200.0f, 200.0f});
        auto* button = image->gameObject()->AddComponent<Button>();
        button->onClick.Subscribe(this, [this] { ++clicks; });
        return button;
    }
    // Presses and releases pointer 0 at one point with no step in between; a click has already
    // been counted when this returns.
    void Tap(glm::vec2 point) {
        UiSystem::PointerDown(0, point);
        UiSystem::PointerUp(0, point);
    }

    Object* root = nullptr;
    int clicks = 0;
};

TEST_F(UiSystemTest, TheLastSiblingIsOnTopAndSiblingOrderCanChange) {
    Image* first = Panel(root, "first", {0.5f, 0.5f}, {200.0f, 200.0f});
    Image* second = Panel(root, "second", {0.5f, 0.5f}, {200.0f, 200.0f});
    EXPECT_EQ(UiSystem::HitTest(kMiddle), second);
    // Both panels cover the same square, so only their order among the siblings decides. The move
    // counts at once, without a step.
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(UiSystem::HitTest(kMiddle), first);
    // A child draws over its parent; points outside every graphic are not over the interface.
    Image* child = Panel(first->gameObject(), "child", {0.5f, 0.5f}, {20.0f, 20.0f});
    EXPECT_EQ(UiSystem::HitTest(kMiddle), child);
    // The panels span x 260 to 460 and y 540 to 740, so (10, 10) is outside them.
    EXPECT_FALSE(UiSystem::IsPointerOverUi({10.0f, 10.0f}));
    EXPECT_TRUE(UiSystem::IsPointerOverUi(kMiddle));
}

TEST_F(UiSystemTest, HigherSortingOrderCanvasesAreOnTop) {
    Image* low = Panel(root, "low", {0.5f, 0.5f}, {200.0f, 200.0f});
    Canvas* popup = MakeCanvas("popup");
    popup->sortingOrder = 5;
    Image* high = Panel(popup->gameObject(), "high", {0.5f, 0.5f}, {200.0f, 200.0f});
    EXPECT_EQ(UiSystem::HitTest(kMiddle), high);
    // The popup was made last, yet it now lies below the root canvas, whose order was left alone:
    // the sorting order decides, not the order of creation.
    popup->sortingOrder = -1;
    EXPECT_EQ(UiSystem::HitTest(kMiddle), low);
}

TEST_F(UiSystemTest, WhatDoesNotCatchThePointerIsSeenThrough) {
    Image* under = Panel(root, "under", {0.5f, 0.5f}, {200.0f, 200.0f});
    Image* over = Panel(root, "over", {0.5f, 0.5f}, {200.0f, 200.0f});
    auto* label = over->gameObject()->AddComponent<Text>();
    label->text = "label";
    auto* group = over->gameObject()->AddComponent<CanvasGroup>();

    // A label is no target of its own, an image is.
    over->raycastTarget = false;
    // The text on the same object is still enabled here, and the hit goes through it to the panel
    // below.
    EXPECT_EQ(UiSystem::HitTest(kMiddle), under);
    over->raycastTarget = true;
    EXPECT_EQ(UiSystem::HitTest(kMiddle), over);

    // An invisible group still blocks unless it stops blocking raycasts.
    group->alpha = 0.0f;
    EXPECT_EQ(UiSystem::HitTest(kMiddle), over);
    group->blocksRaycasts = false;
    EXPECT_EQ(UiSystem::HitTest(kMiddle), under);
    // Each flag is put back before the next one is tried, so every check depends on one change.
    group->blocksRaycasts = true;

    // Inactive objects, disabled graphics and disabled canvases do not count.
    over->enabled = false;
    EXPECT_EQ(UiSystem::HitTest(kMiddle), under);
    over->enabled = true;
    over->gameObject()->SetActive(false);
    EXPECT_EQ(UiSystem::HitTest(kMiddle), under);
    // The upper panel is still inactive, and the canvas takes the lower one away too, so nothing
    // is left to hit.
    root->GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(UiSystem::HitTest(kMiddle), nullptr);
}

TEST_F(UiSystemTest, GroupsCombineDownTheHierarchy) {
    RectTransform* window = Fixed(root, "window", {0.5f, 0.5f}, {400.0f, 400.0f});
    auto* outer = window->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* inner = Fixed(window->gameObject(), "inner", {0.5f, 0.5f}, {300.0f, 300.0f});
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Button* button = MakeButton(inner->gameObject(), "button");

    const auto& items = UiSystem::Current()->Collect();
    ASSERT_EQ(items.size(), 1u);
    // The button's image is the only graphic, and the two groups above it multiply: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(items[0].alpha, 0.25f);
    EXPECT_TRUE(button->IsInteractable());
    // The inner group and the button still allow interaction themselves, so the refusal comes from
    // the outer group alone.
    outer->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    // Cuts the outer group off for both effects: the button can be used again, and the alpha is
    // the inner group's own 0.5.
    innerGroup->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_FLOAT_EQ(UiSystem::Current()->Collect()[0].alpha, 0.5f);
}

TEST_F(UiSystemTest, MasksClipHitsToTheirRectangle) {
    RectTransform* window = Fixed(root, "window", {0.5f, 0.5f}, {100.0f, 100.0f});
    window->gameObject()->AddComponent<RectMask>();
    Image* wide = Panel(window->gameObject(), "wide", {0.5f, 0.5f}, {600.0f, 100.0f});
    EXPECT_EQ(UiSystem::HitTest(kMiddle), wide);
    // The image spans x 60 to 660, but the window only 310 to 410. The point at x 560 is on the
    // image and outside the mask, so it hits nothing.
    EXPECT_EQ(UiSystem::HitTest(kMiddle + glm::vec2(200.0f, 0.0f)), nullptr);
}

TEST_F(UiSystemTest, ATapClicksOnceAndOnlyAnInteractableButton) {
    Button* button = MakeButton(root, "button");
    Tap(kMiddle);
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    Tap(kMiddle);
    // A click made from code obeys the same rule as a tap, and its result tells whether it went
    // through.
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 1);

    button->interactable = true;
    auto* group = root->AddComponent<CanvasGroup>();
    // The button itself is interactable again, so here only the group on the canvas stops the tap.
    group->interactable = false;
    Tap(kMiddle);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiSystemTest, AClickNeedsTheReleaseOverTheSameButton) {
    Button* button = MakeButton(root, "button");
    UiSystem::PointerDown(0, kMiddle);
    EXPECT_TRUE(button->IsPressed());
    // A release away from the button ends the press without a click.
    UiSystem::PointerUp(0, {10.0f, 10.0f});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 0);

    // Two fingers: each one's press is its own.
    UiSystem::PointerDown(1, {10.0f, 10.0f});
    UiSystem::PointerDown(2, kMiddle);
    // Finger 1 lets go over the button but was not pressed there, so it clicks nothing, and it
    // leaves the press of finger 2 alone.
    UiSystem::PointerUp(1, kMiddle);
    EXPECT_EQ(clicks, 0);
    UiSystem::PointerUp(2, kMiddle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, ALabelOverAButtonPassesTheTapToIt) {
    Button* button = MakeButton(root, "button");
    Image* icon = Panel(button->gameObject(), "icon", {0.5f, 0.5f}, {50.0f, 50.0f});
    // The icon is a target itself and catches the hit; the tap still clicks the button on its
    // parent.
    EXPECT_EQ(UiSystem::HitTest(kMiddle), icon);
    Tap(kMiddle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, AButtonDestroyedWhilePressedIsForgotten) {
    Button* button = MakeButton(root, "button");
    UiSystem::PointerDown(0, kMiddle);
    Object::Destroy(button->gameObject());
    Step();
    // Pointer 0 still has a press open that began on the destroyed button. Its move and release
    // must cope without that button and count no click.
    UiSystem::PointerMove(0, kMiddle + glm::vec2(1.0f));
    UiSystem::PointerUp(0, kMiddle);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiSystemTest, PressedAndDisabledStatesTintTheTargetGraphic) {
    Button* button = MakeButton(root, "button");
    // Without a fade the tint changes at once, so it can be compared exactly with the button's
    // colours.
    button->colors.fadeDuration = 0.0f;
    Step();
    Graphic* image = button->TargetGraphic();
    EXPECT_EQ(image->Tint(), button->colors.normalColor);
    UiSystem::PointerDown(0, kMiddle);
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(image->Tint(), button->colors.pressedColor);
    UiSystem::PointerUp(0, kMiddle);
    button->interactable = false;
    Step();
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(image->Tint(), button->colors.disabledColor);

    // With a fade, the tint gets there over the fade's time.
    button->colors.fadeDuration = 0.5f;
    button->interactable = true;
    // Two frames are much shorter than the half-second fade, so the tint is somewhere on its way,
    // not at its exact middle.
    StepFrames(2);
    const glm::vec4 halfway = image->Tint();
    EXPECT_GT(halfway.a, button->colors.disabledColor.a);
    EXPECT_LT(halfway.a, 1.0f);
    // Longer than the whole fade, so the tint has arrived exactly at the normal colour.
    StepSeconds(0.6);
    EXPECT_EQ(image->Tint(), button->colors.normalColor);
}

}  // namespace
