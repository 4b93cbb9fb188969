// The loading screen and scene 3, the loading scene. The screen (its title, bar and progress
// text) belongs to the loading manager, which the bootstrap scene creates and which keeps
// itself across every scene load; it goes up while the game scene reloads after a change of
// world. The loading scene behind it is a pipe that spits flat coins (2D bodies) up into the
// picture, where they tumble and fall away.
#pragma once

class LoadingManager;

class LoadingScene {
public:
    /// Pool template of the flat coins.
    static constexpr const char* kCoinTemplate = "Loading Coin";
    /// Coins the pipe spits per pass of its animation, and the pass's length (seconds).
    static constexpr int kCoinsPerPass = 3;
    static constexpr float kPassSeconds = 0.6f;

    /// The loading manager with its (hidden) screen, in the running world's active scene.
    static LoadingManager* BuildLoadingScreen();
    /// Builds scene 3 into the running world's active scene.
    static void Build();
};
