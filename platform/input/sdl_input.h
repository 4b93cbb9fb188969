// Turns the window's SDL events into fingers: the mouse's left button is finger 0, each touch on
// a touch screen a finger from 1 up (normalised touch coordinates scaled to the screen). Mouse
// events that SDL makes up from touches, and touches it makes up from the mouse, are skipped so
// that nothing counts twice. The letters, space, Escape, the backquote, Return, Backspace and F11
// become keys, typed text becomes text, and the wheel scrolls the list under the mouse. Losing the
// window's focus lifts every finger and every key.
#pragma once

#include <functional>

union SDL_Event;

class SdlInput {
public:
    /// Starts listening to the window's events (once per process; later calls do nothing). Each
    /// event reaches the input once, unless the filter swallows it.
    static void Connect();
    /// Events for which `swallows` is true never reach the input (a dialog over the game takes
    /// its own presses). Replaces any earlier filter; an empty one lets everything through.
    static void SetFilter(std::function<bool(const SDL_Event&)> swallows);
    /// Queues the contact an SDL event describes on the running world's input (others are
    /// ignored).
    static void HandleEvent(const SDL_Event& event);
};
