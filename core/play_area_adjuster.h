// Puts up the table walls that fit the device: one set for phones, one for tablets.
#pragma once

#include "platform/engine/behaviour.h"

class Object;

class PlayAreaAdjuster : public Behaviour {
public:
    /// The two sets of walls. Set them before the object wakes (build it inactive).
    Object* phoneColliders = nullptr;
    Object* tabletColliders = nullptr;

    /// Shows the set of this device's type and hides the other.
    void Awake() override;
};
