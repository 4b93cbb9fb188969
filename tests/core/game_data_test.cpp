/*
 * Checks the loading of coins.json and upgrades.json, both as shipped and after damage.
 * GameData::Load replaces the process-wide coins and upgrades, so the tests read their results
 * through the static accessors and the fixture reloads the shipped folder afterwards. The damage
 * tests write a changed copy into a temporary folder, load it, then check both the error lines and
 * the values used in place of the bad ones. Whole files fall back to the built-in data, single
 * fields to a usable value.
 */
#include "core/game_data.h"
#include "core/data_path.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Every test leaves the game's own data loaded.
class GameDataFiles : public ::testing::Test {
protected:
    // Logging is turned back on first, so errors from reloading the shipped data are not hidden.
    void TearDown() override {
        Log::SetMuted(false);
        GameData::Load(GameDataFolder());
    }

    /// A folder with the game's data files, `file` replaced by `text`.
    void Damage(const std::string& file, const std::string& text) {
        // copy_file fails when the target already exists, so a test that calls this more than once
        // must empty the folder in between.
        for (const char* name : {"coins.json", "upgrades.json"}) {
            std::filesystem::copy_file(GameDataFolder() / name, folder / name);
        }
        // The damaged text overwrites one of the two copies; the other stays as shipped and should
        // add no errors of its own.
        std::ofstream(folder / file, std::ios::trunc) << text;
    }

    TempDir folder;
};

TEST_F(GameDataFiles, TheGamesDataLoadsWithoutErrors) {
    LogCapture log;
    GameData::Load(GameDataFolder());
    EXPECT_EQ(log.ErrorCount(), 0);
    for (const LogLine& line : log.Lines())
        ADD_FAILURE() << line.text;

    const auto& coins = GameData::Coins();
    ASSERT_GE(coins.size(), 10u);
    // Coin values must run 1, 10, 100 and so on without a gap, in file order.
    BigNumber expected = 1;
    for (const CoinData& coin : coins) {
        EXPECT_EQ(coin.rawValue, expected) << coin.name;
        // A lookup that returns the phrase key itself counts as a missing translation.
        EXPECT_NE(Localization::GetIn("en", coin.name_phrase), coin.name_phrase) << coin.name;
        expected *= 10.0;
    }
    EXPECT_EQ(coins[0].name, "Bronze");
}

TEST_F(GameDataFiles, EveryUpgradeHasAnEnglishNameAndCapsForSixWorlds) {
    UpgradeRecords records = GameData::Upgrades();
    for (Upgrade* upgrade :
         {&records.buttonValue_upgrade, &records.diamond_upgrade, &records.specialchest_upgrade,
          &records.dynamite_upgrade, &records.hammer_upgrade, &records.earthquake_upgrade,
          &records.mole_upgrade, &records.bomber_upgrade}) {
        EXPECT_NE(upgrade->titleEn(), upgrade->name_phrase) << upgrade->name;
        EXPECT_GE(upgrade->gradualUnlock.unlockSteps.size(), 6u) << upgrade->name;
        // Starting at zero makes the first cap at least 1, and every later world must raise it.
        // Worlds before the unlock are not looked at.
        int previousCap = 0;
        for (int world = upgrade->unlockedAtWorld; world < 6; ++world) {
            const int cap = upgrade->GetMaxLevelForWorld(world);
            EXPECT_GT(cap, previousCap) << upgrade->name << " world " << world;
            previousCap = cap;
        }
    }
}

TEST_F(GameDataFiles, TheFirstGoldUpgradeCostsAFewTensOfGold) {
    const UpgradeRecords& records = GameData::Upgrades();
    // Gold earned by one press at the first level. Upgrade costs are multiplied by it, so a cost
    // of 10 with a push of 2 is a price of 20 gold.
    const BigNumber push = records.buttonValue_upgrade.gradualUnlock.GetRewardAlphaNFor(0);
    EXPECT_GE(push, 1);
    EXPECT_LE(push, 5);
    // A negative value marks that no price has been seen yet.
    BigNumber cheapest = -1;
    for (const Upgrade* upgrade : {&records.diamond_upgrade, &records.specialchest_upgrade,
                                   &records.dynamite_upgrade, &records.hammer_upgrade}) {
        const BigNumber price = upgrade->gradualUnlock.GetCostAlphaNFor(0) * push;
        if (cheapest < 0 || price < cheapest) cheapest = price;
    }
    EXPECT_GE(cheapest, 10);
    EXPECT_LE(cheapest, 100);
}

TEST_F(GameDataFiles, ABrokenFileGivesOneErrorAndTheBuiltInValues) {
    struct Case {
        const char* file;
        const char* text;
    };
    // The cases cover text that breaks off, valid JSON of the wrong kind at the top level, and a
    // coin list with nothing in it.
    for (const Case& c : {Case{"coins.json", "{\"coins\": [ {\"name\": "},
                          Case{"coins.json", "[1, 2]"}, Case{"coins.json", "{\"coins\": []}"},
                          Case{"upgrades.json", "{ not json"}, Case{"upgrades.json", "7"}}) {
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        Damage(c.file, c.text);
        Log::SetMuted(true);
        // The capture still counts lines while the log is muted; muting keeps the expected errors
        // out of the output.
        LogCapture log;
        GameData::Load(folder.Path());
        // One error in total and one naming the file: together they show that the undamaged file
        // was read without complaint.
        EXPECT_EQ(log.ErrorCount(), 1) << c.file << ": " << c.text;
        EXPECT_EQ(log.Count(LogLevel::Error, c.file), 1) << c.text;
        if (std::string(c.file) == "coins.json") {
            EXPECT_EQ(GameData::Coins().size(), GameData::BuiltInCoins().size());
            EXPECT_EQ(GameData::Coins()[3].rawValue, BigNumber(1000));
        } else {
            EXPECT_EQ(GameData::Upgrades().diamond_upgrade.gradualUnlock.cost_startValue,
                      GameData::BuiltInUpgrades().diamond_upgrade.gradualUnlock.cost_startValue);
        }
    }
}

TEST_F(GameDataFiles, AMissingFolderGivesOneErrorPerFile) {
    Log::SetMuted(true);
    LogCapture log;
    GameData::Load(folder / "nowhere");
    // One line for each of the two files, and both sets of data are still filled.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_FALSE(GameData::Coins().empty());
    EXPECT_GT(GameData::Upgrades().buttonValue_upgrade.gradualUnlock.reward_startValue, 0);
}

TEST_F(GameDataFiles, ABadFieldIsNamedAndKeepsAWorkingValue) {
    // Three faults in two coins: a colour component of 2, a value of 50 where the ladder needs 10,
    // and a name used twice. Both coins are kept with the bad fields replaced.
    Damage("coins.json", R"({"coins": [
        {"name": "Tin", "rawValue": 1, "color": [2, 0, 0]},
        {"name": "Tin", "rawValue": 50}
    ]})");
    Log::SetMuted(true);
    LogCapture log;
    GameData::Load(folder.Path());
    EXPECT_TRUE(log.HasError("coins.json: coins[0].color")) << log.ErrorCount();
    EXPECT_TRUE(log.HasError("coins.json: coins[1].rawValue"));
    EXPECT_TRUE(log.HasError("coins.json: coins[1].name"));
    ASSERT_EQ(GameData::Coins().size(), 2u);
    EXPECT_EQ(GameData::Coins()[1].rawValue, BigNumber(10));
    EXPECT_NE(GameData::Coins()[0].name, GameData::Coins()[1].name);
}

TEST_F(GameDataFiles, AnUnusableCurveKeepsTheBuiltInOne) {
    // A starting cost of 0 makes the curve unusable, so the built-in curve stays. The world of -2
    // becomes 0, and upgrades left out of the file are reported as missing.
    Damage("upgrades.json", R"({"diamond_upgrade": {"unlockedAtWorld": -2,
        "gradualUnlock": {"cost_startValue": 0, "unlockSteps": [
            {"startLevel": 0, "reward_coeff": 1.1, "cost_coeff": 1.1}]}}})");
    Log::SetMuted(true);
    LogCapture log;
    GameData::Load(folder.Path());
    EXPECT_TRUE(log.HasError("upgrades.json: diamond_upgrade.gradualUnlock"));
    EXPECT_TRUE(log.HasError("upgrades.json: diamond_upgrade.unlockedAtWorld"));
    EXPECT_TRUE(log.HasError("upgrades.json: buttonValue_upgrade: missing"));
    const Upgrade& diamond = GameData::Upgrades().diamond_upgrade;
    EXPECT_EQ(diamond.unlockedAtWorld, 0);
    EXPECT_GT(diamond.gradualUnlock.cost_startValue, 0);
}

// Values a reader can hold but the game cannot use: each gets one line naming the file and the
// field, and the value the field had before it (a step's exponent: 1, the level cap: none).
TEST_F(GameDataFiles, AValueOutsideItsRangeIsNamedAndTheFallbackUsed) {
    std::ifstream shipped(GameDataFolder() / "upgrades.json");
    const nlohmann::json original = nlohmann::json::parse(shipped);
    const std::string curve = "/buttonValue_upgrade/gradualUnlock";
    struct Case {
        std::string pointer;
        nlohmann::json bad;
        std::string named;
        std::function<bool(const GradualUnlock&)> usesFallback;
    };
    // Each case has the JSON pointer of the field to spoil, the bad value, the field's name in the
    // error line, and a test that the fallback is in use.
    const Case cases[] = {
        {curve + "/unlockSteps/0/cost_coeff", -1.5, "unlockSteps[0].cost_coeff",
         [](const GradualUnlock& c) { return c.unlockSteps[0].cost_coeff == 1.0; }},
        {curve + "/unlockSteps/0/reward_coeff", 1e300, "unlockSteps[0].reward_coeff",
         [](const GradualUnlock& c) { return c.unlockSteps[0].reward_coeff == 1.0; }},
        {curve + "/unlockSteps/0/startLevel", -25, "unlockSteps[0].startLevel",
         [](const GradualUnlock& c) { return c.unlockSteps[0].startLevel == 0; }},
        {curve + "/maxLevel", -1, "maxLevel",
         [](const GradualUnlock& c) { return c.maxLevel == 0; }},
        {curve + "/level", 2'000'000'000, "level",
         [](const GradualUnlock& c) { return c.level == 1; }},
    };
    Log::SetMuted(true);
    for (const Case& c : cases) {
        nlohmann::json damaged = original;
        // A single field changes in an otherwise shipped file, so exactly one error is expected.
        damaged[nlohmann::json::json_pointer(c.pointer)] = c.bad;
        Damage("upgrades.json", damaged.dump());
        LogCapture log;
        GameData::Load(folder.Path());
        EXPECT_EQ(log.ErrorCount(), 1) << c.pointer;
        // The full path up to the colon is matched, so an error about maxLevel cannot pass for one
        // about level.
        EXPECT_TRUE(log.HasError("upgrades.json: buttonValue_upgrade.gradualUnlock." + c.named +
                                 ": must be from"))
            << c.pointer;
        EXPECT_TRUE(c.usesFallback(GameData::Upgrades().buttonValue_upgrade.gradualUnlock))
            << c.pointer;
        // Damage copies both files afresh for the next case and needs an empty folder.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
    }
}

}  // namespace
