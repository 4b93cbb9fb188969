// The effects in the bot's run summary: one "effects" object with the reward bursts played
// ("coin_bursts"), their coins that reached the balance ("burst_coins"), and the accessibility
// settings the run played with ("reduced_motion", "text_size" in percent).
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotEffects {
public:
    /// Adds "effects" to the summary.
    static void WriteSummary(nlohmann::json& summary);
};
