// The settings in the bot's run summary: "settings" with the switches in effect at the end of
// the run, {"haptics": 1, "sound": 1, "reminders": {"notify_income": 1, ...}} (1 on, 0 off), as
// the store holds them.
#pragma once

#include <nlohmann/json.hpp>

class BotSettings {
public:
    /// Adds "settings" to the summary.
    static void WriteSummary(nlohmann::json& summary);
};
