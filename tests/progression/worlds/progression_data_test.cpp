/*
 * Tests how the world and companion data is loaded from JSON, and what replaces the parts that are
 * missing or wrong. One test reads the shipped folder and checks it against the button's upgrade
 * data. The others write their own text into a temporary folder, load it through the fixture and
 * compare the error lines with the resulting records. The loaded data is static and shared by the
 * whole test program, so the fixture loads the shipped files again when a test ends.
 */
#include "progression/progression_data.h"
#include "core/data_path.h"
#include "core/game_data.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class GameFiles : public ::testing::Test {
protected:
    ~GameFiles() override {
        // Lifts the mute in case a test ended while it was still on, so that errors from the
        // reload below are shown.
        Log::SetMuted(false);
        ProgressionData::Load(GameDataFolder());
    }

    /// Loads the two files written into a fresh folder (an empty text: no file) and returns the
    /// error lines.
    std::vector<std::string> LoadFrom(const std::string& worlds, const std::string& companions) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it. A second call in the same test overwrites the file, and a file left out
        // keeps what an earlier call wrote.
        if (!worlds.empty()) std::ofstream(folder / "worlds.json") << worlds;
        if (!companions.empty()) std::ofstream(folder / "companions.json") << companions;
        Log::SetMuted(true);
        // The expected errors are muted but still reach the capture.
        LogCapture log;
        ProgressionData::Load(folder.Path());
        Log::SetMuted(false);
        std::vector<std::string> errors;
        for (const LogLine& line : log.Lines()) {
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        }
        return errors;
    }

    TempDir folder;
};

TEST_F(GameFiles, TheShippedWorldsOpenWhereTheButtonsWorldCapsEnd) {
    // Created before both loads, so the error count covers the progression files and the game data
    // alike.
    LogCapture log;
    ProgressionData::Load(GameDataFolder());
    GameData::Load(GameDataFolder());
    EXPECT_EQ(log.ErrorCount(), 0);
    const std::vector<WorldData>& worlds = ProgressionData::Worlds();
    ASSERT_GE(worlds.size(), 6u);
    const Upgrade& button = GameData::Upgrades().buttonValue_upgrade;
    // Starts at 1 because world 0 has no world before it whose cap it could be compared with.
    for (size_t w = 1; w < worlds.size(); ++w) {
        EXPECT_EQ(worlds[w].worldOrder, static_cast<int>(w));
        // A world opens at the level where the world before it stops raising the push value.
        EXPECT_EQ(worlds[w].requiredLevelToUnlock,
                  button.GetMaxLevelForWorld(static_cast<int>(w) - 1))
            << worlds[w].name;
        EXPECT_FALSE(worlds[w].decorations.empty()) << worlds[w].name;
    }
    ASSERT_EQ(ProgressionData::Companions().size(), 2u);
}

TEST_F(GameFiles, MissingFilesGiveTheBuiltInData) {
    const std::vector<std::string> errors = LoadFrom("", "");
    // One error for each absent file.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(ProgressionData::Worlds().size(), ProgressionData::BuiltInWorlds().size());
    EXPECT_EQ(ProgressionData::Companions().size(), 2u);
}

TEST_F(GameFiles, ABadFieldIsNamedAndKeepsTheFallback) {
    const std::vector<std::string> errors = LoadFrom(
        R"({"worlds": [{"name": "A", "groundColor": [2, 0, 0]},
                       {"name": "B", "worldOrder": 1, "requiredLevelToUnlock": 10,
                        "decorations": [{"shape": "Star"}, {"shape": "Cone", "size": [1, 0, 1]}]}]})",
        R"({"companions": [{"Type": "Robot"}, {"Type": "CoinCollector", "icon": 3}]})");
    // Errors come in reading order, the worlds file first. Fields that are merely left out, such
    // as the first world's order, add no line.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("worlds.json: worlds[0].groundColor"), std::string::npos);
    EXPECT_NE(errors[1].find("worlds[1].decorations[0].shape"), std::string::npos);
    EXPECT_NE(errors[2].find("worlds[1].decorations[1].size"), std::string::npos);
    EXPECT_NE(errors[3].find("companions[0].Type"), std::string::npos);
    EXPECT_NE(errors[4].find("companions[1].icon"), std::string::npos);
    const std::vector<WorldData>& worlds = ProgressionData::Worlds();
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(worlds[0].groundColor, ProgressionData::BuiltInWorlds()[0].groundColor);
    // The two faults end differently: the unknown shape drops its whole decoration, while the bad
    // size is replaced by 1 on each axis and the cone stays.
    ASSERT_EQ(worlds[1].decorations.size(), 1u);
    EXPECT_EQ(worlds[1].decorations[0].size, glm::vec3(1.0f));
    // The unknown type falls back to the one expected at that position, so the list still begins
    // with a pusher.
    EXPECT_EQ(ProgressionData::Companions()[0].Type, CompanionType::ButtonPusher);
}

TEST_F(GameFiles, RequiredLevelsStartAtZeroAndNeverFall) {
    const std::vector<std::string> errors = LoadFrom(
        R"({"worlds": [{"worldOrder": 0, "requiredLevelToUnlock": 5},
                       {"worldOrder": 2, "requiredLevelToUnlock": 10},
                       {"worldOrder": 1, "requiredLevelToUnlock": 30}]})",
        "");
    EXPECT_EQ(errors.size(), 3u);  // the missing companions file, and two levels
    const std::vector<WorldData>& worlds = ProgressionData::Worlds();
    // The levels are corrected after sorting by order, which gives 5, 30, 10. The first is forced
    // to 0 and the last is raised to the 30 before it, giving 0, 30, 30.
    EXPECT_EQ(worlds[0].requiredLevelToUnlock, 0);
    EXPECT_EQ(worlds[2].requiredLevelToUnlock, 30);
    EXPECT_EQ(worlds[1].requiredLevelToUnlock, 30);
}

TEST_F(GameFiles, CompanionsNeedAPusherAndACollectorWithTheirOwnNames) {
    // The first text has two pushers and no collector; the second has both types but gives them
    // the same name.
    for (const char* companions :
         {R"({"companions": [{"Type": "ButtonPusher"}, {"Type": "ButtonPusher"}]})",
          R"({"companions": [{"Type": "ButtonPusher", "name_phrase": "x"},
                             {"Type": "CoinCollector", "name_phrase": "x"}]})"}) {
        const std::vector<std::string> errors = LoadFrom("", companions);
        // No worlds file is written, which accounts for one error; the companions account for the
        // other.
        EXPECT_EQ(errors.size(), 2u) << companions;
        ASSERT_EQ(ProgressionData::Companions().size(), 2u);
        // Whichever rule was broken, the result is a usable pair with the collector second and two
        // different names.
        EXPECT_EQ(ProgressionData::Companions()[1].Type, CompanionType::CoinCollector);
        EXPECT_NE(ProgressionData::Companions()[0].name_phrase,
                  ProgressionData::Companions()[1].name_phrase);
    }
}

}  // namespace
