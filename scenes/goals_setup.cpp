#include "scenes/goals_setup.h"

#include "core/level_manager.h"
#include "goals/stat_manager.h"
#include "goals/stats_window.h"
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

    Object* canvas = parts.table.overlay->gameObject();
    StatsWindow::BuildWindow(canvas, *parts.gui);
    // The column under the shop's button, on the main screen beside it.
    Object* hud = parts.hud.storeButton != nullptr
                      ? parts.hud.storeButton->transform().Parent()->gameObject()
                      : canvas;
    StatsWindow::BuildButton(hud, {-24.0f, kColumnTop}, *parts.gui);
    return goals;
}
