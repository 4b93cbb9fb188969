// The designer data of the reward windows (data/reward_windows.json): the delay of the plain
// claim button, the ad multiplier by session number, and the timing bar's speed, zones and the
// windows that carry one. Read and checked on load and reload; a broken part is logged with the
// file and the field and replaced by the built-in values.
#pragma once

#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"
#include "ui/slider_multiplier.h"

#include <filesystem>
#include <string_view>
#include <vector>

struct RewardWindowData {
    static constexpr std::string_view kFileName = "reward_windows.json";

    /// Seconds before the plain claim button shows.
    float normalClaimShowDelay = 2.0f;
    /// Ascending by lastSessionToBeUsed.
    std::vector<RewardVideoMultiplier> multipliers;
    float timingBarSpeed = 2.5f;
    float timingBarEaseIntensity = 2.5f;
    /// Ascending by chance.
    std::vector<SliderArea> timingBarAreas;
    /// The reward windows whose multiplier comes from a timing bar.
    std::vector<GuiWindow> timingBarWindows;

    bool HasTimingBar(GuiWindow window) const;

    /// The game's data (read from the data folder on first use).
    static const RewardWindowData& Get();
    /// Reads a file over the built-in values.
    static RewardWindowData Load(const std::filesystem::path& file);
    static RewardWindowData BuiltIn();
};
