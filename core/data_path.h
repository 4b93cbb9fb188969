// Where the game's designer data (data/*.json) is read from.
#pragma once

#include <filesystem>

/// The data folder: $QUIBBET_DATA when it names a folder; else a "data" folder holding
/// coins.json next to the executable; else the source tree's data folder of the build.
std::filesystem::path GameDataFolder();
