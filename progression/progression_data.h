// The designer data of the worlds (data/worlds.json) and of the companions
// (data/companions.json). Read and checked on first use and on a designer's reload; an error
// names the file and the field, and whatever is missing or broken is replaced by built-in
// values, so the game always has a working world list and both companions.
#pragma once

#include "progression/companion_data.h"
#include "progression/world_data.h"

#include <filesystem>
#include <vector>

struct FileReload;

class ProgressionData {
public:
    /// The world list in file order (the world manager sorts its own copy).
    static const std::vector<WorldData>& Worlds();
    /// The companion records: at least one pusher and one collector.
    static const std::vector<CompanionData>& Companions();

    /// Replaces the data with the files of `folder` (the first use loads GameDataFolder()).
    static void Load(const std::filesystem::path& folder);
    /// Read `folder`'s worlds.json or companions.json again; a file with anything wrong in it
    /// keeps the values loaded before (the result says why).
    static FileReload ReloadWorlds(const std::filesystem::path& folder);
    static FileReload ReloadCompanions(const std::filesystem::path& folder);

    /// The values used when a file is missing or broken.
    static std::vector<WorldData> BuiltInWorlds();
    static std::vector<CompanionData> BuiltInCompanions();
};
