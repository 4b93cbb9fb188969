// The autoplay bot and the onboarding: the bot's own play (tapping, sweeping, buying, claiming)
// already does what the hints ask, step by step; when the world hint shows, it travels as the
// hint says, through the map: it opens the map with its button and taps the next world's entry.
// The summary counts the steps done ("onboarding_steps_done").
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotOnboarding {
public:
    /// While the world hint shows: opens the map and taps the open world's entry; true when the
    /// travel set off.
    static bool TravelByHint();
    /// Adds "onboarding_steps_done": the steps done in their order, 0 to 6.
    static void WriteSummary(nlohmann::json& summary);
};
