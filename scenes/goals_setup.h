// The goals of the game scene: the lifetime statistics and the achievements with their windows
// and their buttons on the main screen, in the column under the shop's button.
#pragma once

struct GameSceneParts;
class AchievementManager;
class StatManager;

struct GoalsParts {
    StatManager* stats = nullptr;
    AchievementManager* achievements = nullptr;
};

class GoalsSetup {
public:
    /// Where the column of goal buttons starts (the top right corner's offset) and its step.
    static constexpr float kColumnTop = -230.0f;
    static constexpr float kColumnStep = -104.0f;

    /// Adds the goals to a game scene whose managers, windows and main screen are built. The
    /// statistics read their totals at creation, before any first frame (the achievements'
    /// set-up follows them from there).
    static GoalsParts Build(GameSceneParts& parts);
};
