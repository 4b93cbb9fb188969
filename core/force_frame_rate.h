// Asks the frame loop for a steady frame rate from the first frame on.
#pragma once

#include "platform/engine/behaviour.h"

class ForceFrameRate : public Behaviour {
public:
    /// Frames per second the loop paces itself to.
    int fpsTarget = 60;

    void Start() override { ForceFPS(); }
    /// Sets the frame-rate target again (a control can be bound to it).
    void ForceFPS();
};
