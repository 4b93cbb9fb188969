// What the run summary says of the game's clock and the player's saves, for a bot's run (and
// any headless run it plays): "clock_back_seen", the times this run found the device's clock
// set back.
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotSaves {
public:
    static void WriteSummary(nlohmann::json& summary);
};
