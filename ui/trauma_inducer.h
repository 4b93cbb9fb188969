// What shakes the camera on an earthquake: a fixed dose of stress and a medium haptic pulse.
#pragma once

#include "platform/engine/behaviour.h"

class StressReceiver;

class TraumaInducer : public Behaviour {
public:
    /// Stress sent per shake (0 … 1).
    float Stress = 0.6f;
    /// The camera's receiver (the main camera's when unset).
    StressReceiver* stressReceiver = nullptr;

    /// Shakes the camera.
    void SendTrauma();
};
