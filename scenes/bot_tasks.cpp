#include "scenes/bot_tasks.h"

#include "goals/task_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"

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
    if (tasks->currentTask != before) ++bot->tasksCompleted;
    return true;
}

void BotTasks::WriteSummary(nlohmann::json& summary) {
    if (const BotTasks* bot = Current()) summary["tasks_completed"] = bot->tasksCompleted;
}
