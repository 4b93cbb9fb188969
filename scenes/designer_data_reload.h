// Designer data reloaded while the game runs: a key in a window (F5) reads the data folder again
// and applies what can change without a restart, the upgrades' costs, rewards and level caps,
// keeping every level the player has. A file that fails to load keeps the values loaded before,
// with one line saying why.
#pragma once

#include <filesystem>

class World;

class DesignerDataReload {
public:
    /// Reloads the data folder when F5 is pressed, at the end of that frame.
    static void Attach(World& world);

    /// Reads `folder`'s upgrades.json again and hands the new curves to the running upgrades.
    /// Whether the file was taken (one line either way).
    static bool Reload(const std::filesystem::path& folder);
};
