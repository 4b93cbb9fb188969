// The autoplay bot, the task list and the vaults: the moment the current task's complete button
// or the vault's claim button shows, it presses it, as a player would, and takes the vault
// reward window's plain claim when it shows. It counts both for the run summary
// ("tasks_completed", "vaults_claimed").
#pragma once

#include <nlohmann/json_fwd.hpp>

class BotTasks {
public:
    /// Presses the task panel's complete button when it shows; true when it did.
    static bool CompleteReady();
    /// Presses a full vault's claim button, or the vault reward's plain claim once it shows;
    /// true when it pressed one.
    static bool ClaimVault();
    /// Adds the bot's task and vault keys to `summary`.
    static void WriteSummary(nlohmann::json& summary);

    int tasksCompleted = 0;
    int vaultsClaimed = 0;
};
