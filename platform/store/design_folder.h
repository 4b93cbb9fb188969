// Where the designer data is read from: the data files (coins, upgrades, worlds...), the service
// settings, the remote defaults and the phrase tables all come from this one folder.
#pragma once

#include <filesystem>
#include <string>

struct DesignFolder {
    /// The folder given to Use (the --data option); else $QUIBBET_DATA when it names a folder;
    /// else a "data" folder holding coins.json next to the executable; else the source tree's
    /// data folder of the build.
    static std::filesystem::path Get();
    /// Reads the designer data from `folder` from now on. Returns false, with `why`, when it is
    /// not a folder.
    static bool Use(const std::filesystem::path& folder, std::string& why);
};
