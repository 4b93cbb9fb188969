// What the autoplay bot does with the goals, and what the run summary says of them: "stats",
// every lifetime total by its stored key as display text.
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotGoals {
public:
    /// Adds the goals' keys to `summary` (nothing for a total while no statistics run).
    static void WriteSummary(nlohmann::json& summary);
};
