// Scene 2, the progress reset: a plain screen that says the game starts over while the reset
// waits its second, wipes the progress and loads the game again.
#pragma once

class ResetScene {
public:
    /// Builds the scene into the running world's active scene.
    static void Build();
};
