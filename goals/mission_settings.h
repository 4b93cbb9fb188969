// The designer data of the missions (data/missions.json): how many are drawn at a time, the
// phrases of their descriptions and countdown, the ranges of their targets and reward
// multipliers, and the ad mission's target and multiplier. Read and checked on load and reload; a
// bad field is logged with the file and the field and keeps its built-in value.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct MissionSettings {
    static constexpr std::string_view kFileName = "missions.json";

    int32_t missionCount = 3;
    std::string buttonPressPhrase = "mission_button_press";
    std::string upgradePhrase = "mission_upgrade";
    std::string collectPhrase = "mission_collect";
    std::string spendPhrase = "mission_spend";
    std::string chestPhrase = "mission_chest";
    std::string diamondPhrase = "mission_diamond";
    std::string adsPhrase = "mission_ads";
    std::string resetInXPhrase = "mission_reset_in";
    /// Target ranges [min, max): the top is left out.
    glm::ivec2 buttonPressesMinMax{25, 100};
    glm::ivec2 upgradeMissionMinMax{1, 4};
    glm::ivec2 chestMissionMinMax{1, 4};
    glm::ivec2 diamondMissionMinMax{1, 4};
    /// Factors on the button value reward [min, max], both included.
    glm::vec2 collectMissionMultiplierMinMax{20.0f, 60.0f};
    glm::vec2 spendMissionMultiplierMinMax{10.0f, 40.0f};
    float buttonValueMultiplier = 10.0f;
    float randomOffset = 5.0f;
    int32_t adMissionAdsToWatch = 3;
    float adMissionRewardMultiplier = 25.0f;

    /// The game's data (read from the data folder on first use).
    static const MissionSettings& Get();
    /// Reads a file over the built-in values.
    static MissionSettings Load(const std::filesystem::path& file);
};
