// Scene 0, the bootstrap: a splash of the game's name while the start-up runs, the frame-rate
// target, the objects that
// start the services and live for the whole run (the publisher's boot object, analytics,
// attribution, notifications, the A/B test, the menu buttons' animation set, ads, purchases,
// the loading screen), and the bootstrapper, which fills the object pools and loads the game.
#pragma once

#include <cstddef>

class Bootstrapper;

class BootstrapScene {
public:
    /// Instances each preloaded pool holds before the game scene loads.
    static constexpr int kPreloadAmount = 250;
    /// Denominations preloaded, from the smallest.
    static constexpr size_t kPreloadedCoins = 3;

    /// Builds the scene into the running world's active scene; returns its bootstrapper.
    static Bootstrapper* Build();
};
