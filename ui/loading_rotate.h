// The spinning icon of the loading screen: it turns about its forward axis (counter-clockwise
// as seen) at a steady rate.
#pragma once

#include "platform/engine/behaviour.h"

class LoadingRotate : public Behaviour {
public:
    /// Degrees per second.
    float rotSpeed = 10.0f;

    void Update() override;
};
