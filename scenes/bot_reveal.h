// The autoplay bot and the feature reveal: the bot plays like a new player, so it uses a control
// only once its group has come up on the screen, and it notes the order in which the groups came
// up. The run summary gets "features_revealed": the groups' names in that order.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class BotReveal {
public:
    /// Whether the player sees the group `id` (an Adaptation id) and may use its controls; true
    /// where the scene has no reveal at all.
    static bool Usable(int id);
    /// Every frame of the game scene: notes the groups shown since the last look.
    static void Tick();
    /// Adds "features_revealed" to `summary`.
    static void WriteSummary(nlohmann::json& summary);

    /// The names of the groups shown so far, in the order they came up.
    std::vector<std::string> revealed;

private:
    /// The groups already in `revealed`, one bit per id.
    unsigned seen = 0;
};
