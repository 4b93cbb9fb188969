// The autoplay bot and the task list: the moment the current task's complete button shows, it
// presses it, as a player would, and counts the completions for the run summary
// ("tasks_completed").
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotTasks {
public:
    /// Presses the task panel's complete button when it shows; true when it did.
    static bool CompleteReady();
    /// Adds the bot's task keys to `summary`.
    static void WriteSummary(nlohmann::json& summary);

    int tasksCompleted = 0;
};
