// Where the window comes back: a stored place is moved and shrunk as little as needed to lie
// wholly on a display that is there now.
#include "platform/render/window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, AStoredPlaceIsClampedOntoADisplayThatIsThere) {
    const WindowRect laptop{0, 0, 1920, 1080};
    const WindowRect right{1920, 0, 2560, 1440};
    struct Case {
        const char* what;
        WindowRect stored;
        std::vector<WindowRect> displays;
        WindowRect expected;
    };
    const Case cases[] = {
        {"fits", {100, 50, 720, 1000}, {laptop}, {100, 50, 720, 1000}},
        {"on a second screen that is gone",
         {2500, 200, 720, 1000},
         {laptop},
         {1200, 80, 720, 1000}},
        {"on the second screen", {2500, 200, 720, 1280}, {laptop, right}, {2500, 160, 720, 1280}},
        {"taller than the screen", {100, 0, 720, 1280}, {laptop}, {100, 0, 720, 1080}},
        {"partly off the top left", {-300, -50, 720, 900}, {laptop}, {0, 0, 720, 900}},
        {"across two screens, mostly on the right",
         {1800, 100, 720, 900},
         {laptop, right},
         {1920, 100, 720, 900}},
        {"tiny", {10, 10, 20, 30}, {laptop}, {10, 10, 200, 200}},
        {"no display known", {-5000, 9, 720, 1280}, {}, {-5000, 9, 720, 1280}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::Clamp(c.stored, c.displays), c.expected) << c.what;
}

}  // namespace
