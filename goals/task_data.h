// One coin task of the ordered task list: collect looted coins worth a raw amount. The list comes
// from data/tasks.json (TasksData); each task keeps its progress in the store under keys built
// from its name.
#pragma once

#include "core/big_number.h"

#include <glm/vec4.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TaskData {
    static constexpr const char* TASK_STATUS_KEY_POSTFIX = "_TASK_STATUS";
    static constexpr const char* AMOUNT_COLLECTED_KEY_POSTFIX = "_AMOUNT_COLLECTED";

    /// The task's name in the data; its stored keys start with it.
    std::string name;
    /// The title shown on the panel.
    std::string task_description = "Collect 10 Bronze Coins.";
    /// Done (stored).
    bool task_status = false;
    /// Raw coin value to collect, before any doubling.
    BigNumber rawAmountRequired = BigNumber(10.0);
    /// Raw coin value collected so far (stored).
    BigNumber rawAmountCollected;
    /// Top and bottom colours of the task icon's gradient.
    std::array<glm::vec4, 2> taskTopBottomColors{glm::vec4{1.0f, 0.85f, 0.35f, 1.0f},
                                                 glm::vec4{0.95f, 0.55f, 0.12f, 1.0f}};
    /// Stars in the task's star group (1 … 3).
    int stars = 1;

    std::string TaskStatusKey() const { return name + TASK_STATUS_KEY_POSTFIX; }
    std::string AmountCollectedKey() const { return name + AMOUNT_COLLECTED_KEY_POSTFIX; }

    /// Reads the status and the collected amount (0 when never stored).
    void Load();
    /// Stores both.
    void Save() const;
};

/// The tasks of data/tasks.json, in order, read and checked on load and reload. A task without a
/// usable name is left out with one error line; a bad field gets one error line and its default.
struct TasksData {
    static constexpr std::string_view kFileName = "tasks.json";

    std::vector<TaskData> tasks;

    static TasksData Load(const std::filesystem::path& file);
    /// The game's data folder's tasks.json, read on first use.
    static const TasksData& Get();
};
