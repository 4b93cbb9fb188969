// The ordered task list: one task at a time asks for looted coins worth a raw amount, shown in a
// small panel on the main screen with its title, a progress bar, the progress as text and the
// task's row of stars. A full task shows the complete button; pressing it completes the task and
// puts up the next one. Completing a task may also show an interstitial, at most once per
// interstitialInterval.
#pragma once

#include "core/big_number.h"
#include "core/i_tasks.h"
#include "goals/task_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <glm/vec2.hpp>

#include <vector>

class Button;
class Image;
class Object;
class Text;

class TaskManager : public Behaviour, public ITasks {
public:
    static TaskManager* Active() { return Singleton<TaskManager>::Get(); }

    /// Smoothing speed of the progress bar (fraction of the way per second).
    float fillSpeed = 2.0f;
    Button* button = nullptr;
    Text* title = nullptr;
    Text* progressText = nullptr;
    Image* progressBar = nullptr;
    /// Coloured by the current task's two colours.
    Image* taskIcon = nullptr;
    /// The whole panel: it shows over the table only (the bonus levels have their own headers
    /// where it stands).
    Object* panel = nullptr;
    /// Least time between two task-completion interstitials (seconds).
    float interstitialInterval = 60.0f;
    /// Least time before the first task interstitial of a new player's first session (seconds).
    float firstSessionInterstitialDelay = 180.0f;
    /// The tasks, in order.
    std::vector<TaskData> taskData_sorted;
    /// One star group per task, parallel to the tasks.
    std::vector<Object*> taskStarGroups_sorted;
    /// The bar's target fill (0 … 1).
    float targetProgress = 0.0f;
    /// Seconds until an interstitial may be shown again.
    float interstitialTimer = 0.0f;
    /// The next completion shows an interstitial.
    bool showInter = false;
    /// The first task not done; nullptr once every task is done.
    TaskData* currentTask = nullptr;

    std::vector<TaskData>& TaskDataSorted() { return taskData_sorted; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// A coin reached the balance; `coinRawValue` is its value before any doubling.
    void CoinLooted(const BigNumber& coinRawValue) override;
    /// The complete button: marks the current task done and puts up the next one.
    void CompleteTask();
    /// The ads manager reset its interstitial logic: the task interstitial waits a full
    /// interval again.
    void RefreshInterstitialTimer() override;
    /// Makes the first task not done current and shows it (completing it at once when it is
    /// already full); shows the last task as finished when every task is done.
    void GetNextTask();

    /// The task panel on `parent` (the main screen), at `position` from its top left corner,
    /// with one star group per task of `tasks`; the manager goes on `managers`.
    static TaskManager* Build(Object* managers, Object* parent, glm::vec2 position,
                              const TasksData& tasks);

private:
    /// Shows the panel while the table is the play area on show.
    void OnGameplaySceneChanged();
    void OnGoldBalanceChanged();
    Routine InterstitialTimer();
    void ShowStars(const TaskData* task);
    static float Progress(const TaskData& task);
};
