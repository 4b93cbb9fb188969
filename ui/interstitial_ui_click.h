// Counts the clicks of a button of the interface toward an interstitial: put it on any button
// whose taps should count (the window toggles of the main screen); the window manager shows a
// plain interstitial on every sixth counted click.
#pragma once

#include "platform/engine/behaviour.h"

class Button;

class InterstitialUIClick : public Behaviour {
public:
    /// Follows the button on its object.
    void Awake() override;
    void OnDestroy() override;

    /// One more counted click.
    void Click();

private:
    Button* button = nullptr;
};
