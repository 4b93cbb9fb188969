/*
 * Translates SDL events into contacts, keys, text and wheel turns queued on Input. Connect
 * registers one listener with RenderSystem, which offers each event to the filter and hands
 * HandleEvent what the filter lets through. HandleEvent picks the case by event type, scales
 * positions to screen pixels and gives each touch a small finger id that lasts from its down to
 * its up. The touch table and the filter are shared by the whole process.
 */
#include "platform/input/sdl_input.h"

#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

#include <SDL.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Touch-screen fingers by SDL id, and the finger id each was given (the smallest free one).
std::vector<std::pair<SDL_FingerID, int>> touches;

// Gives the finger id of a known touch. An unknown one gets a new id if `create` is set, otherwise
// -1.
int TouchFinger(SDL_FingerID sdlId, bool create) {
    for (const auto& [known, id] : touches) {
        if (known == sdlId) return id;
    }
    if (!create) return -1;
    // Starts above the mouse's id so that a touch can't be taken for the mouse. With ids 1 and 3
    // in use, the next touch gets 2.
    int id = Input::kMouseFinger + 1;
    while (std::any_of(touches.begin(), touches.end(),
                       [id](const auto& touch) { return touch.second == id; })) {
        ++id;
    }
    touches.emplace_back(sdlId, id);
    return id;
}

void ForgetTouch(SDL_FingerID sdlId) {
    std::erase_if(touches, [sdlId](const auto& touch) { return touch.first == sdlId; });
}

// Window coordinates to screen pixels (they differ on high-density displays).
glm::vec2 MousePoint(Uint32 windowId, int x, int y) {
    // Stays 0 when the window is not found, which leaves the coordinates unscaled. For a window
    // 640 wide and a screen 1280 wide, x = 100 becomes 200.
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowSize(window, &width, &height);
    const float sx = width > 0 ? static_cast<float>(Screen::width()) / width : 1.0f;
    const float sy = height > 0 ? static_cast<float>(Screen::height()) / height : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

glm::vec2 TouchPoint(const SDL_TouchFingerEvent& touch) {
    return {touch.x * static_cast<float>(Screen::width()),
            touch.y * static_cast<float>(Screen::height())};
}

// A static inside a function is built on first use, so the filter can be set at any point of
// start-up.
std::function<bool(const SDL_Event&)>& Filter() {
    static std::function<bool(const SDL_Event&)> filter;
    return filter;
}

/// The keys besides the letters.
std::optional<Key> OtherKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F5:
            return Key::F5;
        case SDLK_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

}  // namespace

void SdlInput::Connect() {
    static bool connected = false;
    if (connected) return;
    connected = true;
    RenderSystem::AddEventListener([](const SDL_Event& event) {
        // The filter is looked up at every event, so it may be set before or after Connect. The
        // emptiness test comes first because calling an empty std::function throws.
        if (!Filter() || !Filter()(event)) HandleEvent(event);
    });
}

void SdlInput::SetFilter(std::function<bool(const SDL_Event&)> swallows) {
    Filter() = std::move(swallows);
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
            const glm::vec2 at = MousePoint(button.windowID, button.x, button.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Input::QueueDown(Input::kMouseFinger, at);
            } else {
                Input::QueueUp(Input::kMouseFinger, at);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = event.motion;
            // Motion without the left button is mere hovering, and finger 0 exists only while that
            // button is held.
            if (motion.which == SDL_TOUCH_MOUSEID || (motion.state & SDL_BUTTON_LMASK) == 0) return;
            Input::QueueMove(Input::kMouseFinger, MousePoint(motion.windowID, motion.x, motion.y));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            if (touch.touchId == SDL_MOUSE_TOUCHID) return;
            // Only a down may create an id. A motion or an up whose down never got here, for
            // instance because the filter swallowed it, gets -1 and is dropped.
            const int id = TouchFinger(touch.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return;
            if (event.type == SDL_FINGERDOWN) {
                Input::QueueDown(id, TouchPoint(touch));
            } else if (event.type == SDL_FINGERMOTION) {
                Input::QueueMove(id, TouchPoint(touch));
            } else {
                Input::QueueUp(id, TouchPoint(touch));
                // Frees the id for the next touch. If that one lands in the same frame, its down
                // is queued after this up, so the two contacts stay separate.
                ForgetTouch(touch.fingerId);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes the system send further key-down events; only the first is a press.
            if (event.key.repeat != 0) return;
            const SDL_Keycode code = event.key.keysym.sym;
            const bool down = event.type == SDL_KEYDOWN;
            // SDL's codes for the letters are their lowercase ASCII values, so the range test is
            // enough and the cast to char loses nothing.
            if (code >= SDLK_a && code <= SDLK_z) {
                Input::QueueKey(LetterKey(static_cast<char>(code)), down);
            } else if (std::optional<Key> key = OtherKey(code)) {
                Input::QueueKey(*key, down);
            }
            return;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(event.text.text);
            return;
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& wheel = event.wheel;
            // A purely sideways turn has y = 0 and scrolls nothing.
            if (wheel.which == SDL_TOUCH_MOUSEID || wheel.y == 0) return;
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            // With a flipped direction SDL reports the opposite sign, so it is turned back: y = -2
            // flipped gives 2 steps.
            const float steps =
                static_cast<float>(wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y);
            Input::QueueWheel(MousePoint(wheel.windowID, x, y), steps);
            return;
        }
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not arrive here, and
            // their keys and fingers would stay down.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAll();
            return;
        default:
            return;
    }
}
