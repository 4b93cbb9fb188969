/*
 * Presses the task and vault buttons when they are active and counts only what the managers' state
 * confirms afterwards. A vault takes two steps, usually over two calls of ClaimVault: its button
 * opens the reward window, and the window's plain claim then collects. The counters live in the
 * current world's service.
 */
#include "scenes/bot_tasks.h"

#include "goals/task_manager.h"
#include "goals/vault_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

#include <nlohmann/json.hpp>

namespace {

BotTasks* Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<BotTasks>() : nullptr;
}

}  // namespace

bool BotTasks::CompleteReady() {
    TaskManager* tasks = TaskManager::Active();
    BotTasks* bot = Current();
    if (tasks == nullptr || bot == nullptr || tasks->button == nullptr ||
        !tasks->button->gameObject()->ActiveInHierarchy()) {
        return false;
    }
    const TaskData* before = tasks->currentTask;
    if (!tasks->button->Click()) return false;
    // The click counts as a completed task only if it moved the manager to another one; the
    // function returns true for the press either way.
    if (tasks->currentTask != before) ++bot->tasksCompleted;
    return true;
}

bool BotTasks::ClaimVault() {
    VaultManager* vaults = VaultManager::Instance();
    GUIManager* gui = Singleton<GUIManager>::Get();
    BotTasks* bot = Current();
    if (vaults == nullptr || gui == nullptr || bot == nullptr) return false;
    // The open window comes first, since it is the second half of a claim already begun.
    if (gui->IsOpen(GuiWindow::VaultReward)) {
        RankRewardUI* reward = gui->Window(GuiWindow::VaultReward)->GetComponent<RankRewardUI>();
        if (reward == nullptr || reward->normalClaimButton == nullptr ||
            !reward->normalClaimButton->ActiveInHierarchy()) {
            return false;
        }
        // Kept from before the collection, because currentVault may name another vault by the time
        // the claim is checked.
        const VaultData* before = vaults->currentVault;
        reward->CollectReward();
        if (before != nullptr && before->Claimed) ++bot->vaultsClaimed;
        return true;
    }
    const VaultUI* ui =
        vaults->spawnedVault != nullptr ? vaults->spawnedVault->GetComponent<VaultUI>() : nullptr;
    if (ui == nullptr || ui->claimButton == nullptr ||
        !ui->claimButton->gameObject()->ActiveInHierarchy()) {
        return false;
    }
    // True only if the click also brought up the reward window; nothing is counted yet, as the
    // collection does that.
    return ui->claimButton->Click() && gui->IsOpen(GuiWindow::VaultReward);
}

void BotTasks::WriteSummary(nlohmann::json& summary) {
    const BotTasks* bot = Current();
    if (bot == nullptr) return;
    summary["tasks_completed"] = bot->tasksCompleted;
    summary["vaults_claimed"] = bot->vaultsClaimed;
}
