// The autoplay bot and the number notation: once a run, when the balance is worth reading, it
// looks at the gold balance in each notation the way a player trying the setting would, checks
// that the text fits the balance's box, and puts the player's choice back. The run summary gets
// "notations": for each notation its balance text and whether it fitted.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class BotNotation {
public:
    /// The balance from which the bot looks (four digits or more read differently in each).
    static constexpr double kWorthReading = 1000.0;

    /// Looks once per run, in a game scene with a balance worth reading; true when it looked.
    static bool Look();
    static void WriteSummary(nlohmann::json& summary);

    struct Seen {
        std::string notation;
        std::string balance;
        bool fits = false;
    };
    std::vector<Seen> seen;
};
