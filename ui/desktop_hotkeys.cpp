/*
 * Turns key events into presses of the buttons on screen. Start subscribes to the input system's
 * key-down and key-up events and OnDestroy takes both subscriptions off again. Letters and Escape
 * work by clicking a real button, so its own rules still decide what happens, while space presses
 * and lets go of the push button directly. spacePushing links the two halves of a space push.
 */
#include "ui/desktop_hotkeys.h"

#include "core/raycast_button_push.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "ui/gui_manager.h"
#include "ui/handanimations.h"

#include <vector>

namespace {

/// The sibling indices from the top of the hierarchy down to `object`: the later in this order,
/// the later it is drawn.
std::vector<int> DrawOrder(const Object* object) {
    // Built from the object upwards with each index put in front, so the root comes first. A
    // window that is child 3 of root 0 gives {0, 3}.
    std::vector<int> path;
    for (const Transform* at = &object->transform(); at != nullptr; at = at->Parent())
        path.insert(path.begin(), at->SiblingIndex());
    return path;
}

bool AnyWindowOpen(const GUIManager& gui) {
    for (int i = 0; i < GUIManager::kWindowCount; ++i) {
        if (gui.IsOpen(static_cast<GuiWindow>(i))) return true;
    }
    return false;
}

/// The first active "Close" button below `object`.
Button* CloseButton(const Object* object) {
    std::vector<Button*> buttons;
    object->GetComponentsInChildren(buttons);
    for (Button* button : buttons) {
        if (button->gameObject()->name == "Close") return button;
    }
    return nullptr;
}

void Click(Button* button) {
    if (button != nullptr) button->Click();
}

}  // namespace

void DesktopHotkeys::Awake() {
    if (!toggleFullScreen) toggleFullScreen = &RenderSystem::ToggleFullScreen;
}

void DesktopHotkeys::Start() {
    Input::OnKeyDown().Subscribe(this, &DesktopHotkeys::OnKeyDown);
    Input::OnKeyUp().Subscribe(this, &DesktopHotkeys::OnKeyUp);
}

void DesktopHotkeys::OnDestroy() {
    Input::OnKeyDown().Unsubscribe(this, &DesktopHotkeys::OnKeyDown);
    Input::OnKeyUp().Unsubscribe(this, &DesktopHotkeys::OnKeyUp);
}

bool DesktopHotkeys::CloseTopWindow(GUIManager& gui) {
    Button* top = nullptr;
    std::vector<int> topOrder;
    for (int i = 0; i < GUIManager::kWindowCount; ++i) {
        const auto slot = static_cast<GuiWindow>(i);
        if (!gui.IsOpen(slot)) continue;
        Button* close = CloseButton(gui.Window(slot));
        // A window with no active close button is passed over, so the search can still settle on a
        // closable one drawn beneath it.
        if (close == nullptr) continue;
        std::vector<int> order = DrawOrder(gui.Window(slot));
        // Vectors compare element by element from the root: {0, 3} beats {0, 2, 5} because 3 > 2
        // decides before the length does.
        if (top == nullptr || order > topOrder) {
            top = close;
            topOrder = std::move(order);
        }
    }
    return top != nullptr && top->Click();
}

void DesktopHotkeys::OnKeyDown(Key key) {
    // A text line has the keyboard (its own keys are for it, Escape too); the hand-pose
    // tester has the letters.
    if (Input::TextCaptured()) return;
    // The range test needs A to Z to be contiguous in Key. Space, Escape and F11 fall outside it
    // and keep working.
    if (key >= Key::A && key <= Key::Z && Object::FindObjectOfType<handanimations>() != nullptr)
        return;
    GUIManager* gui = GUIManager::Active();
    switch (key) {
        case Key::Space: {
            RaycastButtonPush* button = RaycastButtonPush::Active();
            if (button == nullptr || (gui != nullptr && AnyWindowOpen(*gui))) return;
            button->Press();
            // Read after Press, so the key-up lets go only if a push was really under way.
            spacePushing = RaycastButtonPush::PressingButton;
            break;
        }
        case Key::U:
            Click(upgradesButton);
            break;
        case Key::C:
            Click(companionsButton);
            break;
        case Key::M:
            Click(mapButton);
            break;
        case Key::S:
            Click(storeButton);
            break;
        case Key::Escape:
            if (gui != nullptr) CloseTopWindow(*gui);
            break;
        case Key::F11:
            if (toggleFullScreen) toggleFullScreen();
            break;
        default:
            break;
    }
}

void DesktopHotkeys::OnKeyUp(Key key) {
    // Checks neither windows nor text capture, so a push begun earlier is still let go if one of
    // those appears while space is held.
    if (key != Key::Space || !spacePushing) return;
    spacePushing = false;
    if (RaycastButtonPush* button = RaycastButtonPush::Active()) button->LetGo();
}
