/*
 * Holds one width and height for the whole program, starting at the defaults.
 */
#include "platform/render/screen.h"

#include "platform/log/log.h"

namespace {

int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;

}  // namespace

int Screen::width() {
    return screenWidth;
}

int Screen::height() {
    return screenHeight;
}

float Screen::aspect() {
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
}

// Both values change together or not at all. Neither can fall below 1, so aspect() never divides
// by zero.
void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen size {}x{} refused; keeping {}x{}", width, height, screenWidth,
                   screenHeight);
        return;
    }
    screenWidth = width;
    screenHeight = height;
}
