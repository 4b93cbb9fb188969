// The giant hand: comes down out of the sky onto the push button where it was placed (the
// moment it hits the button is the bonus push) and goes 2 s later. A kind ready for use; nothing
// in the game sends it yet.
#pragma once

#include "platform/engine/behaviour.h"

class GiantHand : public Behaviour {
public:
    /// Push values the blow drops.
    float multiplier = 0.0f;

    void Initialize(float buttonValueMultiplier) { multiplier = buttonValueMultiplier; }
    /// Animation event at the moment the hand hits the button.
    void ButtonHit();
};
