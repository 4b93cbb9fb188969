// The touch-input layer: fingers on the screen, from the mouse (finger 0, while the left button
// is held), from touch screens (fingers 1 and up) and from scripted sources (tests and bots).
// Contacts are queued as they arrive and applied at the start of each frame, before anything
// else runs; the frame then reports, in this order, every finger that touched down, every finger
// held (each frame it is down, the first one included), every finger lifted and every tap.
// Before those listeners, the interface layer hears of each press, drag and release, so that its
// buttons, sliders and scroll views follow the same fingers.
//
// Positions are screen pixels (Screen's size: the window, or 720x1280 headless) with the origin
// at the top-left corner and y growing downwards. The state belongs to the running world, so
// every test starts without fingers, listeners or seams.
//
// Keys of a keyboard (space presses what the one button presses) are queued and applied the same
// way, after the fingers: the keys pressed and released this frame and the text typed, in the
// order they came. The mouse wheel scrolls the list under the pointer.
#pragma once

#include "platform/events/event.h"
#include "platform/render/ray.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

enum class FingerPhase {
    Began,       ///< touched down this frame
    Moved,       ///< moved since the last frame
    Stationary,  ///< down, and where it was last frame
    Ended,       ///< lifted this frame (reported one last time, then gone)
};

struct Finger {
    /// 0 for the mouse; touches and scripted fingers use their own ids.
    int id = 0;
    FingerPhase phase = FingerPhase::Began;
    /// Screen pixels, top-left origin.
    glm::vec2 position{0.0f};
    /// Pixels moved since the last frame.
    glm::vec2 delta{0.0f};
    glm::vec2 startPosition{0.0f};
    /// Time::unscaledTime when it touched down (seconds).
    float startTime = 0.0f;
    /// The farthest it has been from startPosition (pixels).
    float travel = 0.0f;
    /// It touched down over the user interface (asked once, at finger down).
    bool startedOverGui = false;
    /// Touched down this frame (also true when it was lifted in the same frame).
    bool down = false;
    /// Lifted this frame.
    bool up = false;
    /// Lifted this frame after a short touch that stayed in place: a tap, not a drag.
    bool tap = false;

    /// Seconds since it touched down (unscaled).
    float Age() const;
    /// The ray from the main camera through the finger's position.
    Ray GetRay() const;
};

/// The keys the game listens to: space, escape and the letters.
enum class Key {
    Space,
    Escape,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Backquote,
    Return,
    Backspace,
    F5,
    F11,
};
inline constexpr int kKeyCount = static_cast<int>(Key::F11) + 1;
/// The letter key of 'a' … 'z' (either case); Key::Space for anything else.
Key LetterKey(char letter);

class Input {
public:
    static constexpr int kMouseFinger = 0;
    /// A tap lasts less than this (unscaled seconds)...
    static constexpr float kTapMaxSeconds = 0.3f;
    /// ... and strays less than this from where it began, in pixels of the 1280-pixel-tall
    /// reference screen (scaled with the screen's height).
    static constexpr float kTapMaxTravel = 24.0f;

    /// Listener lists of the running world. A finger passed to a listener is valid during the
    /// call only; keep its id, not a reference.
    static Event<const Finger&>& OnFingerDown();
    /// Every frame while the finger is down (from its down frame up to the frame before its up).
    static Event<const Finger&>& OnFingerSet();
    static Event<const Finger&>& OnFingerUp();
    static Event<const Finger&>& OnFingerTap();

    /// The fingers of this frame, lifted ones included, in the order they touched down.
    static const std::vector<Finger>& Fingers();
    /// The finger with this id this frame, or nullptr.
    static const Finger* GetFinger(int id);

    /// Raw contacts from a source, applied at the start of the next frame in the order queued.
    /// A down for a finger that is still down lifts it first; moves and ups of fingers that are
    /// not down are ignored.
    static void QueueDown(int id, glm::vec2 position);
    static void QueueMove(int id, glm::vec2 position);
    static void QueueUp(int id, glm::vec2 position);
    /// Lifts every finger and releases every key at the next frame (the app lost focus or went
    /// to the background).
    static void ReleaseAll();
    /// Runs `pump` at the start of every frame, just before the queued contacts are applied
    /// (scripted sources queue theirs there).
    static void AddSource(std::function<void()> pump);

    /// Seams. The ray source turns a screen point into a world ray (default: the main camera;
    /// a world ray along +z from the origin, with one error line, when there is none). The
    /// interface hit test says whether a screen point is over the user interface (default: the
    /// interface layer's answer). An empty function restores the default.
    static void SetRaySource(std::function<Ray(glm::vec2 screenPoint)> source);
    static void SetInterfaceHitTest(std::function<bool(glm::vec2 screenPoint)> hitTest);
    static Ray ScreenPointToRay(glm::vec2 screenPoint);
    static bool IsPointerOverUi(glm::vec2 screenPoint);

    /// Keys pressed and released this frame (a key held down repeats nothing).
    static Event<Key>& OnKeyDown();
    static Event<Key>& OnKeyUp();
    /// Whether the key is down this frame (from its down frame up to the frame before its up).
    static bool GetKey(Key key);
    /// Whether the key went down this frame.
    static bool GetKeyDown(Key key);
    /// A key press or release from a source, applied at the start of the next frame. A press of
    /// a key already down and a release of a key not down are ignored.
    static void QueueKey(Key key, bool down);

    /// Text typed this frame (UTF-8), among the keys in the order it came. Only a line that has
    /// the keyboard (see SetTextCapture) makes use of it.
    static Event<const std::string&>& OnText();
    static void QueueText(std::string text);
    /// While a text line has the keyboard, only the keys that edit it (Return, Backspace,
    /// Escape, the backquote) go down, so that typing never plays the game; releases always
    /// apply. A change counts from the next frame's keys: the key that closes the line is still
    /// the line's, whatever order its listeners hear it in.
    static void SetTextCapture(bool on);
    static bool TextCaptured();

    /// A turn of the mouse wheel at a screen point (positive steps: away from the player), given
    /// to the scroll view under it at the start of the next frame.
    static void QueueWheel(glm::vec2 screenPoint, float steps);
};
