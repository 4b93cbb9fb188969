/*
 * Turns each pulse into a rumble of one SDL device, which is looked for at the time of the pulse
 * rather than at start. The device found stays open for later pulses until it is detached or the
 * service ends. At most one of controller and joystick is open at a time, and without SDL a pulse
 * does nothing here.
 */
#include "platform/services/sdl_haptic_service.h"

#include <SDL2/SDL.h>

#include "platform/log/log.h"

namespace {

// Motor strengths run from 0 to 0xffff, the full range SDL takes.
struct Rumble {
    Uint16 lowFrequency;
    Uint16 highFrequency;
    Uint32 milliseconds;
};

// Strength of the two motors and length of each pulse type, by HapticType.
constexpr Rumble kRumbles[HapticService::kTypeCount] = {
    {0x2000, 0x5000, 20},   // light impact
    {0x5000, 0x9000, 35},   // medium impact
    {0x3000, 0x1800, 45},   // soft impact
    {0x6000, 0xc000, 90},   // success
    {0xffff, 0x8000, 160},  // failure
};

}  // namespace

SdlHapticService::SdlHapticService(bool useSdl) {
    if (!useSdl) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error("Haptics: no game controller support: {}", SDL_GetError());
        return;
    }
    sdlReady = true;
}

SdlHapticService::~SdlHapticService() {
    // The device has to be closed while its subsystem is still up; the subsystem is released only
    // if the constructor started it.
    CloseDevice();
    if (sdlReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHapticService::CloseDevice() {
    if (controller != nullptr) SDL_GameControllerClose(controller);
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
}

bool SdlHapticService::OpenDevice() {
    if (controller != nullptr && SDL_GameControllerGetAttached(controller)) return true;
    if (joystick != nullptr && SDL_JoystickGetAttached(joystick)) return true;
    CloseDevice();
    // Look again only when a device came or went since the last look.
    int devices = SDL_NumJoysticks();
    // devicesSeen starts at -1, so the first look happens even with 0 devices.
    if (devices == devicesSeen) return false;
    devicesSeen = devices;
    for (int i = 0; i < devices; ++i) {
        if (SDL_IsGameController(i)) {
            controller = SDL_GameControllerOpen(i);
            if (controller != nullptr && SDL_GameControllerHasRumble(controller)) return true;
        } else {
            joystick = SDL_JoystickOpen(i);
            if (joystick != nullptr && SDL_JoystickHasRumble(joystick)) return true;
        }
        // A device that cannot rumble is closed before the next is tried, which leaves both
        // pointers null when the loop finds nothing.
        CloseDevice();
    }
    return false;
}

void SdlHapticService::Pulse(HapticType type) {
    if (!sdlReady || !OpenDevice()) return;
    // The type is used directly as an index, so the table must keep the order of HapticType.
    const Rumble& rumble = kRumbles[static_cast<int>(type)];
    // OpenDevice returned true, so if controller is null, joystick is open.
    if (controller != nullptr) {
        SDL_GameControllerRumble(controller, rumble.lowFrequency, rumble.highFrequency,
                                 rumble.milliseconds);
    } else {
        SDL_JoystickRumble(joystick, rumble.lowFrequency, rumble.highFrequency,
                           rumble.milliseconds);
    }
}
