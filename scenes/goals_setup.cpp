/*
 * Adds the goals to a game scene that already has its level manager, overlay, window manager and
 * main screen. The managers are created on or handed the level manager's object, the windows go on
 * the overlay canvas, and the buttons and task panel go on the main screen.
 */
#include "scenes/goals_setup.h"

#include "core/level_manager.h"
#include "goals/achievement_manager.h"
#include "goals/achievements_window.h"
#include "goals/stat_manager.h"
#include "goals/stats_window.h"
#include "goals/task_manager.h"
#include "goals/vault_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "scenes/game_scene.h"
#include "ui/gui_manager.h"

GoalsParts GoalsSetup::Build(GameSceneParts& parts) {
    GoalsParts goals;
    Object* managers = parts.table.levels->gameObject();
    goals.stats = managers->AddComponent<StatManager>();
    goals.achievements = managers->AddComponent<AchievementManager>();
    const AchievementsData& data = AchievementsData::Get();
    // The list and the push value are filled in before the window and the button below receive
    // this manager.
    goals.achievements->achievements = AchievementManager::FromData(data);
    goals.achievements->collectibleValueInPushValues = data.collectibleValueInPushValues;

    Object* canvas = parts.table.overlay->gameObject();
    AchievementsWindow::BuildWindow(canvas, *parts.gui, *goals.achievements);
    StatsWindow::BuildWindow(canvas, *parts.gui);
    // The column under the shop's button, on the main screen beside it.
    Object* hud = parts.hud.storeButton != nullptr
                      ? parts.hud.storeButton->transform().Parent()->gameObject()
                      : canvas;
    // Without a shop button, hud is the canvas itself, so the column still has a parent.
    AchievementsWindow::BuildButton(hud, {-24.0f, kColumnTop}, *parts.gui, *goals.achievements);
    // The step is negative, so this button sits lower: -230 + -104 = -334.
    StatsWindow::BuildButton(hud, {-24.0f, kColumnTop + kColumnStep}, *parts.gui);
    // On the main screen, so the windows draw over it.
    goals.tasks = TaskManager::Build(managers, hud, kTaskPanel, TasksData::Get());
    goals.vaults = VaultManager::Build(managers, &parts.table.coreArea->transform(), kVaultPosition,
                                       VaultsData::Get());
    return goals;
}
