// The "Numbers" row of the settings window: the player picks how amounts are written (the
// game's suffixes, scientific or engineering notation) and every number on the screen follows
// at once.
#pragma once

class NotationSetup {
public:
    /// The settings row's name (SettingsManager::Press, Row).
    static constexpr const char* kRow = "notation";

    /// Adds the row to the game scene's settings window (built before).
    static void Build();
    /// Makes `notation` (an index of NumberNotations::kAll) the player's choice and rewrites the
    /// amounts on the screen.
    static void Choose(int notation);
};
