// The goals of the game scene: the lifetime statistics and the achievements with their windows
// and their buttons on the main screen, in the column under the shop's button, and the task
// panel at the left under the double-value timer, and the chain of vaults at the back of the
// table.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

struct GameSceneParts;
class AchievementManager;
class StatManager;
class TaskManager;
class VaultManager;

struct GoalsParts {
    StatManager* stats = nullptr;
    AchievementManager* achievements = nullptr;
    TaskManager* tasks = nullptr;
    VaultManager* vaults = nullptr;
};

class GoalsSetup {
public:
    /// Where the column of goal buttons starts (the top right corner's offset) and its step.
    static constexpr float kColumnTop = -230.0f;
    static constexpr float kColumnStep = -104.0f;
    /// The task panel's top left corner, from the main screen's top left corner.
    static constexpr glm::vec2 kTaskPanel{14.0f, -266.0f};
    /// Where the vaults stand: the left side of the table, clear of the pipe's drop and of the
    /// buttons over the back corners.
    static constexpr glm::vec3 kVaultPosition{-3.2f, 0.0f, 0.5f};

    /// Adds the goals to a game scene whose managers, windows and main screen are built. The
    /// statistics read their totals at creation, before any first frame (the achievements'
    /// set-up follows them from there).
    static GoalsParts Build(GameSceneParts& parts);
};
