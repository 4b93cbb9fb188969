// The game's scenes by index, registered for the running world: 0 the bootstrap, 1 the game,
// 2 the reset (it wipes the progress and loads the game again), 3 the loading scene shown while the
// game reloads in another world.
#pragma once

class GameScenes {
public:
    static constexpr int kBootstrap = 0;
    static constexpr int kGame = 1;
    static constexpr int kReset = 2;
    static constexpr int kLoading = 3;
};

/// Registers the four scenes with the running world's scene manager.
void RegisterGameScenes();
