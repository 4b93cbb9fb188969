// Where the game's window stands on the desktop: its position and size are kept in the store
// whenever the player moves or resizes it and when the game ends, and brought back at the next
// start, clamped onto a display that is there now (a second screen may be gone). Full screen is not
// kept.
#pragma once

#include <string_view>
#include <vector>

/// A rectangle in desktop pixels: a window's place, or a display's usable area.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

class WindowPlacement {
public:
    static constexpr std::string_view WINDOW_X = "WINDOW_X";
    static constexpr std::string_view WINDOW_Y = "WINDOW_Y";
    static constexpr std::string_view WINDOW_WIDTH = "WINDOW_WIDTH";
    static constexpr std::string_view WINDOW_HEIGHT = "WINDOW_HEIGHT";
    /// The smallest window kept (pixels); smaller stored sizes grow to it.
    static constexpr int kMinSize = 200;

    /// `wanted` moved and shrunk as little as needed to lie wholly on the display it overlaps
    /// most (the first display when it overlaps none). With no displays it stays as it is.
    static WindowRect Clamp(WindowRect wanted, const std::vector<WindowRect>& displays);
    /// Puts the open window where the store says (clamped), then keeps the store up to date as
    /// the window moves and resizes. Nothing without a window or a stored place.
    static void Attach();
    /// Keeps the open window's place in the store (not while it fills the screen). Called on
    /// every clean end, whether or not the window was ever moved.
    static void Remember();
};
