// Haptics that remember the order of the pulses given (the counts by type come with every
// haptic service).
#pragma once

#include <vector>

#include "platform/services/haptic_service.h"

class ScriptedHapticService : public HapticService {
public:
    std::vector<HapticType> played;

protected:
    void Pulse(HapticType type) override { played.push_back(type); }
};
