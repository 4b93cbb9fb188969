/*
 * Builds the coin ladder and the upgrade records from built-in tables, then lays the JSON files
 * over them, so a reader changes a finished record instead of filling an empty one. Two
 * ReloadableData holders, each behind its own function, keep the results; the public getters go
 * through ReadBoth() and hand out references or pointers into them. A coin's place in the list
 * decides its value and its defaults, while an upgrade is matched to its record through the member
 * pointers in kRoles. Pointers from SortedCoins() lead into the held ladder, so they must be
 * fetched again after a Load().
 */
#include "core/game_data.h"

#include "core/data_readers.h"
#include "platform/log/log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

// [SECTION] Field reading
// [SECTION] Built-in values
// [SECTION] Coin ladder
// [SECTION] Upgrade records
// [SECTION] GameData

namespace {

// [SECTION] Field reading

/// A number, or {"coefficient", "magnitude"}; nothing (after an error line) otherwise.
std::optional<BigNumber> ReadBigNumber(DataFields& fields, std::string_view field) {
    const nlohmann::json* v = fields.Find(field);
    if (v == nullptr) return std::nullopt;
    if (v->is_number() && std::isfinite(v->get<double>())) return BigNumber(v->get<double>());
    if (v->is_object()) {
        DataFields parts(*v, fields.Context(field));
        // NaN stands for a coefficient that was not read: the finite check below then gives
        // nothing, while an unread magnitude counts as 0.
        double coefficient = NAN;
        int32_t magnitude = 0;
        parts.Require("coefficient", coefficient);
        parts.Require("magnitude", magnitude);
        parts.ReportUnknownFields();
        if (std::isfinite(coefficient)) return BigNumber(coefficient, magnitude);
        return std::nullopt;
    }
    fields.Reject(field, R"(expected a number or {"coefficient", "magnitude"})",
                  "the ladder value");
    return std::nullopt;
}

/// 10^i in BigNumber normal form.
BigNumber PowerOfTen(int i) {
    // The magnitude counts thousands, so i splits into a remainder for the coefficient and a
    // quotient for the magnitude: i = 7 gives 10 and 2, that is 10 × 1000². i must not be
    // negative, as it indexes the array.
    constexpr double kInThousand[3] = {1.0, 10.0, 100.0};
    return BigNumber(kInThousand[i % 3], i / 3);
}

// [SECTION] Built-in values

struct BuiltInCoin {
    // MakeCoin() derives the other texts from this: "Ruby" gives the phrase key "coin_ruby_name",
    // the prefab and sprite "Ruby Coin" and the pile image "Ruby Pile". Renaming a coin here
    // changes them all.
    const char* name;
    glm::vec3 color;
};

// The order is the ladder: entry i is worth 10^i and supplies the defaults for entry i of
// coins.json. Inserting a coin in the middle makes every later one worth ten times more.
constexpr std::array<BuiltInCoin, 16> kBuiltInCoins = {{
    {"Bronze", {0.80f, 0.50f, 0.20f}},
    {"Silver", {0.78f, 0.80f, 0.84f}},
    {"Gold", {1.00f, 0.80f, 0.15f}},
    {"Platinum", {0.88f, 0.93f, 1.00f}},
    {"Jade", {0.00f, 0.66f, 0.42f}},
    {"Emerald", {0.31f, 0.85f, 0.47f}},
    {"Ruby", {0.88f, 0.07f, 0.37f}},
    {"Sapphire", {0.10f, 0.35f, 0.85f}},
    {"Amethyst", {0.60f, 0.40f, 0.85f}},
    {"Topaz", {0.96f, 0.55f, 0.15f}},
    {"Opal", {0.70f, 0.92f, 0.90f}},
    {"Crystal", {0.75f, 0.92f, 1.00f}},
    {"Obsidian", {0.20f, 0.16f, 0.26f}},
    {"Starlight", {1.00f, 0.97f, 0.72f}},
    {"Nebula", {0.85f, 0.30f, 0.75f}},
    {"Cosmic", {0.25f, 0.20f, 0.60f}},
}};

CoinData MakeCoin(int index, std::string name, glm::vec3 color) {
    CoinData coin;
    coin.name_phrase = "coin_" + name + "_name";
    for (char& c : coin.name_phrase)
        c = static_cast<char>(std::tolower(c));
    coin.rawValue = PowerOfTen(index);
    coin.color = color;
    coin.rimColor = color * 0.7f;
    coin.prefab.name = name + " Coin";
    coin.SpriteAsset = name + " Coin";
    coin.pileImage = name + " Pile";
    // Moved only here, because the lines above still read the name.
    coin.name = std::move(name);
    return coin;
}

/// The built-in coin at `index`, or a plain one past the built-in ladder.
CoinData BuiltInCoin(int index) {
    if (index < static_cast<int>(kBuiltInCoins.size())) {
        return MakeCoin(index, kBuiltInCoins[index].name, kBuiltInCoins[index].color);
    }
    return MakeCoin(index, fmt::format("Coin{}", index), {0.8f, 0.8f, 0.8f});
}

// Entry i is the exponent of unlock step i, applied once per level. From the button's reward start
// of 2, level 1 gives 2^1.088, about 2.126, and level 2 raises that again to about 2.27.
constexpr std::array<double, 6> kButtonRewardExponents = {1.088,  1.0193, 1.0164,
                                                          1.0116, 1.0128, 1.0097};
constexpr std::array<double, 6> kButtonCostExponents = {1.025, 1.004, 1.003, 1.002, 1.002, 1.002};
constexpr std::array<double, 6> kRewardExponents = {1.03, 1.015, 1.012, 1.01, 1.008, 1.006};
constexpr std::array<double, 6> kCostExponents = {1.1, 1.012, 1.015, 1.02, 1.025, 1.02};

struct BuiltInUpgrade {
    // The field of UpgradeRecords this row fills; BuiltInUpgrades() writes through it, so the
    // order of the rows does not matter.
    Upgrade UpgradeRecords::*role;
    const char* name;
    // Goes into the three phrase keys and the icon name: "mole" gives "upgrade_mole_name" and
    // "icon_mole".
    const char* stem;
    const char* clip;
    int world;
    // The curve values at level 0, before any exponent is applied. They must be above 1 to grow,
    // since a power above 1 shrinks a number between 0 and 1.
    double rewardStart;
    double costStart;
};

constexpr std::array<BuiltInUpgrade, 7> kBuiltInGoldUpgrades = {{
    {&UpgradeRecords::diamond_upgrade, "DiamondUpgrade", "diamond", "upgrade", 0, 10, 25},
    {&UpgradeRecords::specialchest_upgrade, "SpecialChestUpgrade", "special_chest", "upgrade", 0, 5,
     15},
    {&UpgradeRecords::dynamite_upgrade, "DynamiteUpgrade", "dynamite", "dynamite", 0, 3, 40},
    {&UpgradeRecords::hammer_upgrade, "HammerUpgrade", "hammer", "hammer", 0, 4, 60},
    {&UpgradeRecords::earthquake_upgrade, "EarthquakeUpgrade", "earthquake", "earthquake", 1, 5,
     1500},
    {&UpgradeRecords::mole_upgrade, "MoleUpgrade", "mole", "mole", 2, 6, 5e4},
    {&UpgradeRecords::bomber_upgrade, "BomberUpgrade", "bomber", "bomber", 3, 8, 5e6},
}};

/// Six unlock steps, `spacing` levels apart: one per world.
Upgrade MakeUpgrade(const char* name, const char* stem, const char* clip, int world,
                    double rewardStart, double costStart, int spacing, int maxLevel,
                    const std::array<double, 6>& rewardExponents,
                    const std::array<double, 6>& costExponents) {
    Upgrade upgrade;
    upgrade.name = name;
    upgrade.name_phrase = fmt::format("upgrade_{}_name", stem);
    upgrade.descriptionLocked_phrase = fmt::format("upgrade_{}_desc_locked", stem);
    upgrade.descriptionUnlocked_phrase = fmt::format("upgrade_{}_desc_unlocked", stem);
    upgrade.unlockedAtWorld = world;
    upgrade.icon = fmt::format("icon_{}", stem);
    upgrade.upgradeClip = clip;
    GradualUnlock& curve = upgrade.gradualUnlock;
    curve.reward_startValue = rewardStart;
    curve.cost_startValue = costStart;
    curve.maxLevel = maxLevel;
    // With a spacing of 10 the steps start at levels 0, 10, 20, 30, 40 and 50; with the button's
    // 25 they run from 0 to 125. One index reads both arrays, whose types fix them at the same
    // length.
    for (size_t i = 0; i < rewardExponents.size(); ++i) {
        curve.unlockSteps.emplace_back(static_cast<int32_t>(i) * spacing, rewardExponents[i],
                                       costExponents[i]);
    }
    return upgrade;
}

// [SECTION] Coin ladder

CoinData ReadCoin(const nlohmann::json& json, std::string_view context, int index) {
    // The defaults come from the position, not from the name in the file. A file that changes only
    // "name" therefore keeps the phrase key, prefab, sprite and pile image of the built-in coin at
    // this index.
    CoinData coin = BuiltInCoin(index);
    DataFields fields(json, context);
    ReadText(fields, "name", coin.name);
    ReadText(fields, "name_phrase", coin.name_phrase);
    if (const std::optional<BigNumber> value = ReadBigNumber(fields, "rawValue")) {
        // The ladder is decimal: coin i is worth 10^i, whatever the file says.
        const double ratio = value->ToDouble() / coin.rawValue.ToDouble();
        // The tolerance allows for rounding in the division, and the negated test also catches a
        // NaN ratio. For coin 3, 1000 passes and 999 gives 0.999 and an error; coin.rawValue stays
        // 10^3 in both cases.
        if (!(std::fabs(ratio - 1.0) < 1e-9)) {
            fields.Reject("rawValue",
                          fmt::format("coin {} of the ladder must be worth 10^{}", index, index),
                          coin.rawValue.ToString());
        }
    }
    ReadColor(fields, "color", coin.color);
    ReadColor(fields, "rimColor", coin.rimColor);
    ReadText(fields, "emboss", coin.emboss);
    ReadText(fields, "prefab", coin.prefab.name);
    ReadText(fields, "SpriteAsset", coin.SpriteAsset);
    ReadText(fields, "pileImage", coin.pileImage);
    fields.ReportUnknownFields();
    return coin;
}

std::vector<CoinData> LoadCoins(const std::filesystem::path& file) {
    const std::optional<nlohmann::json> list =
        ReadJsonList(file, "coins", "the built-in coin ladder");
    if (!list) return GameData::BuiltInCoins();
    std::vector<CoinData> coins;
    // The list decides how long the ladder is. Entries past the sixteenth start from the plain
    // grey coin.
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string context = fmt::format("coins.json: coins[{}]", i);
        CoinData coin = ReadCoin((*list)[i], context, static_cast<int>(i));
        // The first coin with a name keeps it, and a later one gets its index added: a second
        // "Gold" at index 5 becomes "Gold5".
        for (const CoinData& earlier : coins) {
            if (earlier.name != coin.name) continue;
            const std::string unique = fmt::format("{}{}", coin.name, i);
            Log::Error("{}.name: \"{}\" is used by an earlier coin; using \"{}\"", context,
                       coin.name, unique);
            coin.name = unique;
            break;
        }
        coins.push_back(std::move(coin));
    }
    return coins;
}

// [SECTION] Upgrade records

struct Role {
    const char* key;
    Upgrade UpgradeRecords::*member;
};

// Drives both the check for unknown fields and the loading. A new record needs a row here, or its
// key is reported as unknown and its data is not read.
constexpr std::array<Role, 8> kRoles = {{
    {"buttonValue_upgrade", &UpgradeRecords::buttonValue_upgrade},
    {"diamond_upgrade", &UpgradeRecords::diamond_upgrade},
    {"specialchest_upgrade", &UpgradeRecords::specialchest_upgrade},
    {"dynamite_upgrade", &UpgradeRecords::dynamite_upgrade},
    {"hammer_upgrade", &UpgradeRecords::hammer_upgrade},
    {"earthquake_upgrade", &UpgradeRecords::earthquake_upgrade},
    {"mole_upgrade", &UpgradeRecords::mole_upgrade},
    {"bomber_upgrade", &UpgradeRecords::bomber_upgrade},
}};

UpgradeRecords LoadUpgrades(const std::filesystem::path& file) {
    UpgradeRecords records = GameData::BuiltInUpgrades();
    const std::optional<nlohmann::json> root = ReadJsonObject(file, "the built-in upgrades");
    if (!root) return records;
    for (const auto& item : root->items()) {
        const bool known = std::any_of(kRoles.begin(), kRoles.end(),
                                       [&](const Role& role) { return item.key() == role.key; });
        // This only reports. A misspelt key is named here, and its role is then reported as
        // missing below and keeps the built-in record.
        if (!known) Log::Error("upgrades.json: unknown field ignored: {}", item.key());
    }
    for (const Role& role : kRoles) {
        const auto record = root->find(role.key);
        if (record == root->end()) {
            Log::Error("upgrades.json: {}: missing; using the built-in record", role.key);
            continue;
        }
        Upgrade& upgrade = records.*role.member;
        // The built-in record goes in as the fallback and is overwritten only after FromJson() has
        // returned, so its values are still there while the fields are read.
        upgrade = Upgrade::FromJson(*record, fmt::format("upgrades.json: {}", role.key), upgrade);
    }
    // The push button's row can never show a locked upgrade.
    Upgrade& button = records.buttonValue_upgrade;
    if (button.unlockedAtWorld != 0) {
        Log::Error("upgrades.json: buttonValue_upgrade.unlockedAtWorld: must be 0; using 0");
        button.unlockedAtWorld = 0;
    }
    return records;
}

// [SECTION] GameData

ReloadableData<std::vector<CoinData>>& LoadedCoins() {
    // A static inside a function is built at the first call, so it is ready whenever it is asked
    // for. The file name is fixed here; callers choose only the folder.
    static ReloadableData<std::vector<CoinData>> coins(
        [](const std::filesystem::path& folder) { return LoadCoins(folder / "coins.json"); });
    return coins;
}

ReloadableData<UpgradeRecords>& LoadedUpgrades() {
    static ReloadableData<UpgradeRecords> upgrades(
        [](const std::filesystem::path& folder) { return LoadUpgrades(folder / "upgrades.json"); });
    return upgrades;
}

/// Both files are read at the first use of either, as the game starts, so that a damaged one
/// is told at once.
void ReadBoth() {
    // These calls must go to the holders: Coins() and Upgrades() call ReadBoth() themselves, so
    // using them here would recurse without end.
    LoadedCoins().Get();
    LoadedUpgrades().Get();
}

}  // namespace

FileReload GameData::ReloadUpgrades(const std::filesystem::path& folder) {
    return LoadedUpgrades().Reload(folder);
}

const std::vector<CoinData>& GameData::Coins() {
    ReadBoth();
    return LoadedCoins().Get();
}

// Nothing is sorted here: the list is already ascending, because ReadCoin() holds each coin's
// value at 10 to the power of its index.
std::vector<const CoinData*> GameData::SortedCoins() {
    std::vector<const CoinData*> sorted;
    for (const CoinData& coin : Coins())
        sorted.push_back(&coin);
    return sorted;
}

const UpgradeRecords& GameData::Upgrades() {
    ReadBoth();
    return LoadedUpgrades().Get();
}

void GameData::Load(const std::filesystem::path& folder) {
    LoadedCoins().Load(folder);
    LoadedUpgrades().Load(folder);
}

// Gives the coins worth 10^0 to 10^15. LoadCoins() takes this whole ladder when the list cannot be
// read; a single bad field falls back on its own in ReadCoin().
std::vector<CoinData> GameData::BuiltInCoins() {
    std::vector<CoinData> coins;
    for (int i = 0; i < static_cast<int>(kBuiltInCoins.size()); ++i)
        coins.push_back(BuiltInCoin(i));
    return coins;
}

UpgradeRecords GameData::BuiltInUpgrades() {
    UpgradeRecords records;
    // Six steps of 25 levels make the cap of 150.
    records.buttonValue_upgrade =
        MakeUpgrade("ButtonValueUpgrade", "button_value", "upgrade", 0, 2, 10, 25, 150,
                    kButtonRewardExponents, kButtonCostExponents);
    for (const BuiltInUpgrade& u : kBuiltInGoldUpgrades) {
        // The cap drops by one ten-level step for each world before the upgrade's own: 60 for the
        // hammer (world 0), 50 for the earthquake (world 1) and 30 for the bomber (world 3).
        records.*u.role = MakeUpgrade(u.name, u.stem, u.clip, u.world, u.rewardStart, u.costStart,
                                      10, 60 - 10 * u.world, kRewardExponents, kCostExponents);
    }
    return records;
}
