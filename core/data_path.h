// Where the game's designer data (data/*.json) is read from.
#pragma once

#include <filesystem>

/// The designer data folder (DesignFolder::Get: --data, else $QUIBBET_DATA, else the game's own).
std::filesystem::path GameDataFolder();
