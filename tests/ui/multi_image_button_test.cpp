// A button of several pictures: every picture takes the state's tint, not only the first.
#include "ui/multi_image_button.h"
#include "platform/log/log.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

namespace {

// The button is a root object with two pictures on it, a frame and a smaller icon at the same
// centre, so a tint reaching only one of them is caught.
class MultiImageButtonTest : public UiFixture {
protected:
    void SetUp() override {
        Object* canvas = MakeCanvas()->gameObject();
        Object* root = Fixed(canvas, "Store", {0.5f, 0.5f}, {200.0f, 100.0f})->gameObject();
        frame = Panel(root, "Frame", {0.5f, 0.5f}, {200.0f, 100.0f});
        icon = Panel(root, "Icon", {0.5f, 0.5f}, {60.0f, 60.0f});
        // The icon lies over the middle of the frame and takes no pointer hits, so a press there
        // goes to the frame.
        icon->raycastTarget = false;
        root->AddComponent<MultiImageTargetGraphics>()->SetTargetImages({frame, icon});
        button = root->AddComponent<MultiImageButton>();
        // With no fade the tint is final after a single Step; otherwise the checks would read a
        // colour halfway.
        button->colors.fadeDuration = 0.0f;
    }

    // Red and alpha are enough for the greys set in the first test, where red, green and blue are
    // equal.
    void ExpectTint(glm::vec4 tint, const char* state) const {
        for (const Image* image : {frame, icon}) {
            const glm::vec4 shown = image->Tint();
            EXPECT_NEAR(shown.r, tint.r, 1e-4f) << state << " " << image->gameObject()->name;
            EXPECT_NEAR(shown.a, tint.a, 1e-4f) << state << " " << image->gameObject()->name;
        }
    }

    LogCapture log;
    Image* frame = nullptr;
    Image* icon = nullptr;
    MultiImageButton* button = nullptr;
};

TEST_F(MultiImageButtonTest, EveryPictureTakesTheTintOfTheState) {
    // The capture is a member, so it exists before SetUp runs and holds what was logged there.
    EXPECT_TRUE(log.HasInfo("Added images: Frame, Icon"));
    // Fresh colours, so that a picture left at another state's tint shows.
    button->colors.normalColor = {1.0f, 1.0f, 1.0f, 1.0f};
    button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    button->colors.disabledColor = {0.25f, 0.25f, 0.25f, 0.5f};
    Step();
    ExpectTint(button->colors.normalColor, "normal");

    UiSystem::PointerDown(0, {360.0f, 640.0f});
    Step();
    ExpectTint(button->colors.pressedColor, "pressed");
    UiSystem::PointerUp(0, {360.0f, 640.0f});
    Step();
    ExpectTint(button->colors.normalColor, "released");

    button->interactable = false;
    Step();
    ExpectTint(button->colors.disabledColor, "disabled");
}

TEST_F(MultiImageButtonTest, ANewButtonThatCannotBePressedStartsGreyedAtOnce) {
    button->interactable = false;
    // With a ten-second fade, one frame would barely move the tint, so a match shows that the
    // first state skips the fade.
    button->colors.fadeDuration = 10.0f;
    Step();
    ExpectTint(button->colors.disabledColor, "disabled on the first frame");
}

}  // namespace
