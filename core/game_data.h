// The game's designer data: the coin ladder (data/coins.json) and the eight upgrade records
// (data/upgrades.json). Read and checked on first use, the upgrades again on a designer's
// reload; an error names the file and the field, and whatever is missing or broken is replaced
// by built-in values, so the game always has a working ladder and working upgrades.
#pragma once

#include "core/coin_data.h"
#include "core/data_readers.h"
#include "core/upgrade.h"

#include <filesystem>
#include <vector>

/// The eight upgrade records, by role.
struct UpgradeRecords {
    Upgrade buttonValue_upgrade;
    Upgrade diamond_upgrade;
    Upgrade specialchest_upgrade;
    Upgrade dynamite_upgrade;
    Upgrade hammer_upgrade;
    Upgrade earthquake_upgrade;
    Upgrade mole_upgrade;
    Upgrade bomber_upgrade;
};

class GameData {
public:
    /// The coin ladder in ascending order; the i-th is worth 10^i. The records stay at their
    /// addresses until the next Load.
    static const std::vector<CoinData>& Coins();
    /// The ladder as the wallet and the spawner hold it.
    static std::vector<const CoinData*> SortedCoins();
    static const UpgradeRecords& Upgrades();

    /// Replaces the data with the files of `folder` (the first use loads GameDataFolder()).
    static void Load(const std::filesystem::path& folder);
    /// Reads `folder`'s upgrades.json again. A file with anything wrong in it keeps the upgrades
    /// loaded before (the result says why); the coins are never reloaded, as the table and the
    /// wallet hold their records.
    static FileReload ReloadUpgrades(const std::filesystem::path& folder);

    /// The values used when a file is missing or broken.
    static std::vector<CoinData> BuiltInCoins();
    static UpgradeRecords BuiltInUpgrades();
};
