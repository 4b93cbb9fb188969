// What the run summary says of the game's clock and the player's saves, for a bot's run (and
// any headless run it plays): "clock_back_seen", the times this run found the device's clock
// set back, "backups_made", the backups this run made (every hour of play and on quit), and
// "backups", the good backups now in the data folder.
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotSaves {
public:
    static void WriteSummary(nlohmann::json& summary);
};
