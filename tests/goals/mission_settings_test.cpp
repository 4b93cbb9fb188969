/*
 * Checks how missions.json becomes a MissionSettings value: the game's own data must load without
 * an error, and a single bad field must cost one error line and nothing more. The bad cases are
 * short JSON texts, written to a temporary file and loaded through the same call as the real data.
 * Each result is compared with a default-constructed MissionSettings, which holds the built-in
 * values.
 */
#include "goals/mission_settings.h"

#include <gtest/gtest.h>

#include "core/data_path.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <fstream>

namespace {

MissionSettings LoadText(const std::string& json) {
    TempDir dir;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(dir / "missions.json") << json;
    return MissionSettings::Load(dir / "missions.json");
}

}  // namespace

TEST(MissionSettings, TheGamesDataIsValid) {
    LogCapture log;
    const MissionSettings data = MissionSettings::Load(GameDataFolder() / "missions.json");
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(data.missionCount, 3);
    // This is the lowest multiplier a draw can give; a stored mission below 1 would have its
    // multiplier drawn again.
    EXPECT_GE(data.buttonValueMultiplier - data.randomOffset, 1.0f);
}

// Each bad field: one error line naming the file and the field, and the built-in value kept.
TEST(MissionSettings, ABadFieldKeepsItsBuiltInValue) {
    const MissionSettings builtIn;
    const struct {
        const char* json;
        const char* field;
        bool (*kept)(const MissionSettings&, const MissionSettings&);
    } cases[] = {
        {R"({"missionCount": 0})", "missions.json.missionCount",
         [](const MissionSettings& a, const MissionSettings& b) {
             return a.missionCount == b.missionCount;
         }},
        {R"({"buttonPressesMinMax": [10, 10]})", "missions.json.buttonPressesMinMax",
         [](const MissionSettings& a, const MissionSettings& b) {
             // Equal bounds are refused, just as the reversed ones in the next case.
             return a.buttonPressesMinMax == b.buttonPressesMinMax;
         }},
        {R"({"collectMissionMultiplierMinMax": [5, 1]})",
         "missions.json.collectMissionMultiplierMinMax",
         [](const MissionSettings& a, const MissionSettings& b) {
             return a.collectMissionMultiplierMinMax == b.collectMissionMultiplierMinMax;
         }},
        {R"({"randomOffset": 20})", "missions.json.randomOffset",
         [](const MissionSettings& a, const MissionSettings& b) {
             return a.randomOffset == b.randomOffset;
         }},
        {R"({"adMission": {"rewardMultiplier": 2.5}})", "missions.json.adMission.rewardMultiplier",
         [](const MissionSettings& a, const MissionSettings& b) {
             return a.adMissionRewardMultiplier == b.adMissionRewardMultiplier;
         }},
        {R"({"phrases": {"buttonPresses": ""}})", "missions.json.phrases.buttonPresses",
         [](const MissionSettings& a, const MissionSettings& b) {
             return a.buttonPressPhrase == b.buttonPressPhrase;
         }},
        {R"({"missionCont": 4})", "missionCont",
         [](const MissionSettings& a, const MissionSettings& b) {
             // The misspelt key must be reported by its own name and must not be taken for
             // missionCount.
             return a.missionCount == b.missionCount;
         }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const MissionSettings data = LoadText(c.json);
        // Both counts are needed: one error in all, and that one names the field.
        EXPECT_EQ(log.ErrorCount(), 1) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Error, c.field), 1) << c.json;
        EXPECT_TRUE(c.kept(data, builtIn)) << c.json;
    }
}
