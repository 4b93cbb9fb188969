/*
 * Reads a JSON list of tasks and moves a task's status and collected amount to and from the store.
 * TasksData::Load hands each element to ReadTask, which reports bad fields and puts usable values
 * in their place, then drops elements whose name is empty or already taken. Names must be unique
 * because both stored keys are built from them.
 */
#include "goals/task_data.h"

#include "core/data_fields.h"
#include "core/data_path.h"
#include "core/data_readers.h"
#include "core/ppfs.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace {

TaskData ReadTask(const nlohmann::json& json, const std::string& context) {
    TaskData task;
    DataFields fields(json, context);
    // The task returned here still has its empty default name, which makes TasksData::Load leave
    // it out.
    if (!fields.IsObject()) return task;
    if (fields.Find("name") == nullptr)
        fields.Reject("name", "missing", "none");
    else
        ReadText(fields, "name", task.name);
    if (fields.Find("description") == nullptr)
        fields.Reject("description", "missing", task.task_description);
    else
        ReadText(fields, "description", task.task_description);
    double required = 10.0;
    fields.Require("required", required);
    // The negated test also rejects NaN, which `required <= 0.0` would let through. The amount is
    // later used as a divisor, so zero must not pass either.
    if (!(required > 0.0)) {
        fields.Reject("required", "must be above 0", 10);
        required = 10.0;
    }
    task.rawAmountRequired = BigNumber(required);
    ReadColor(fields, "top", task.taskTopBottomColors[0]);
    ReadColor(fields, "bottom", task.taskTopBottomColors[1]);
    fields.Read("stars", task.stars);
    if (task.stars < 1 || task.stars > 3) {
        fields.Reject("stars", "must be 1, 2 or 3", 1);
        task.stars = 1;
    }
    fields.ReportUnknownFields();
    return task;
}

}  // namespace

void TaskData::Load() {
    task_status = Prefs::GetFlag(TaskStatusKey());
    rawAmountCollected = PPFS::GetAmount(AmountCollectedKey());
}

void TaskData::Save() const {
    Prefs::SetInt(TaskStatusKey(), task_status ? 1 : 0);
    PPFS::SetAlphaN(AmountCollectedKey(), rawAmountCollected);
}

TasksData TasksData::Load(const std::filesystem::path& file) {
    TasksData data;
    const std::optional<nlohmann::json> list = ReadJsonList(file, "tasks", "no tasks");
    if (!list) return data;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string context = fmt::format("{}.tasks[{}]", kFileName, i);
        TaskData task = ReadTask((*list)[i], context);
        if (task.name.empty()) {
            Log::Error("{}: a task needs a name; task left out", context);
            continue;
        }
        // insert reports false when the name is already in the set, so the first task of that name
        // stays and later ones go.
        if (!names.insert(task.name).second) {
            Log::Error("{}.name: \"{}\" is used twice; task left out", context, task.name);
            continue;
        }
        data.tasks.push_back(std::move(task));
    }
    return data;
}

const TasksData& TasksData::Get() {
    return DesignerFile<TasksData>().Get();
}
