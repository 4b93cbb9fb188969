// The size of the screen the game draws on: the window's size in pixels, or in a headless run a
// configured size (720x1280 portrait unless a test or the app sets another). Cameras, the
// interface layout and input all measure in these pixels, with the origin at the top-left
// corner and y growing downwards.
#pragma once

class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    /// Width in pixels.
    static int width();
    /// Height in pixels.
    static int height();
    /// width / height.
    static float aspect();
    /// Sets the size (the window does this when it opens or is resized). Sizes below 1 are
    /// refused with an error line.
    static void SetSize(int width, int height);
};
