// Haptics on this machine: a short rumble of the first game controller (or joystick) that can
// rumble, when SDL may be used and one is plugged in; otherwise the pulses are only counted.
#pragma once

#include "platform/services/haptic_service.h"

struct _SDL_GameController;
struct _SDL_Joystick;

class SdlHapticService : public HapticService {
public:
    /// `useSdl` false (headless) never touches SDL.
    explicit SdlHapticService(bool useSdl);
    ~SdlHapticService() override;
    SdlHapticService(const SdlHapticService&) = delete;
    SdlHapticService& operator=(const SdlHapticService&) = delete;

protected:
    void Pulse(HapticType type) override;

private:
    /// Opens the first device that can rumble, if none is open; false when there is none.
    bool OpenDevice();
    void CloseDevice();

    bool sdlReady = false;
    int devicesSeen = -1;
    _SDL_GameController* controller = nullptr;
    // The device when it is a joystick but no game controller.
    _SDL_Joystick* joystick = nullptr;
};
