// The bonus levels in the bot's run summary: one "bonus_levels" object, with an entry per level
// the bot plays ("flappy" and "rhythm": {"played", "best_score"}; "pig": {"played",
// "best_multiplier"}).
#pragma once

#include <nlohmann/json.hpp>

class BotBonusLevels {
public:
    /// Adds "bonus_levels" to the summary. Does nothing while no bot runs.
    static void WriteSummary(nlohmann::json& summary);
};
