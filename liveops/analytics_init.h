// Starts the analytics service at the very beginning of start-up, so that the usage trackers,
// ad events and the remote configuration are there for everything that follows.
#pragma once

#include "platform/engine/behaviour.h"

class AnalyticsInit : public Behaviour {
public:
    /// Initialises the analytics service and has it record every ad impression.
    void Init();
};
