// The keyboard on a desktop: space pushes the big button (as long as no window covers the
// table), U, C, M and S press the upgrades, companions, map and shop buttons of the main screen
// (so a button the feature reveal still hides does nothing yet), Escape presses the close button
// of the window on top, and F11 switches full screen. Keys typed into a text line never count,
// and the letters are the hand-pose tester's while it runs.
#pragma once

#include "platform/engine/behaviour.h"

#include <functional>

class Button;
class GUIManager;
enum class Key;

class DesktopHotkeys : public Behaviour {
public:
    /// The main screen's buttons the letters press.
    Button* upgradesButton = nullptr;
    Button* companionsButton = nullptr;
    Button* mapButton = nullptr;
    Button* storeButton = nullptr;
    /// What F11 does (the window's full-screen switch unless set).
    std::function<void()> toggleFullScreen;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Presses the close button of the open window drawn on top; false when no open window has
    /// one (a reward window waits for its claim).
    static bool CloseTopWindow(GUIManager& gui);

private:
    void OnKeyDown(Key key);
    void OnKeyUp(Key key);

    bool spacePushing = false;
};
