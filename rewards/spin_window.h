// The prize wheel's screen: the wheel with its eight prizes on coloured plates, the spokes and
// pegs that turn with it and the pointer over it, the spin button (a key) and the free-spin
// button (a video), the countdown to the next free key, and the main screen's button that opens
// it. It fills the spin manager's interface fields.
//
// Units are canvas units of the 720x1280 overlay (y up).
#pragma once

#include <glm/vec2.hpp>

class Button;
class GUIManager;
class Object;
class SpinManager;

class SpinWindow {
public:
    /// Object names of the wheel's screen and of the main screen's button that opens it.
    static constexpr const char* kWindow = "Spin Wheel Window";
    static constexpr const char* kButton = "Spin Button";
    /// The wheel's radius and the distance of the prizes from its centre.
    static constexpr float kWheelRadius = 280.0f;
    static constexpr float kPrizeDistance = 185.0f;

    /// Builds the screen, closed, on `canvas` for `spin` (whose segments are set).
    static Object* BuildWindow(Object* canvas, SpinManager& spin);
    /// The main screen's button under `parent` at `position` from the top right corner, which
    /// opens `window`.
    static Button* BuildButton(Object* parent, glm::vec2 position, GUIManager& gui, Object* window);
    /// Shows or hides the wheel's screen.
    static void Toggle(Object* window);
};
