// The autoplay bot and the goals: whenever achievements wait to be claimed, it opens the
// achievements window, presses its claim-all button and closes the window again, as a player
// would, and counts the claims. The run summary gets "stats" (every lifetime total by its
// stored key, as display text) and "achievements_claimed".
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotGoals {
public:
    /// Claims every ready achievement through the window; true when it pressed claim all.
    static bool ClaimAchievements();
    /// Adds the goals' keys to `summary` ("stats" only while the statistics run).
    static void WriteSummary(nlohmann::json& summary);

    int achievementsClaimed = 0;
};
