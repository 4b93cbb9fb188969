// The effects in the bot's run summary: one "effects" object with the reward bursts played
// ("coin_bursts") and their coins that reached the balance ("burst_coins").
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotEffects {
public:
    /// Adds "effects" to the summary.
    static void WriteSummary(nlohmann::json& summary);
};
