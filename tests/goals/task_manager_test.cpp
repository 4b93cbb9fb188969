// The coin tasks: progress by the raw value of looted coins (never the doubled value), the
// complete button and the stored progress, a task already full at start, the end of the list,
// the interstitial at most once per interval, and the task data file with its checks.
#include "goals/task_manager.h"

#include <gtest/gtest.h>

#include "core/data_path.h"
#include "core/economy_scene.h"
#include "core/i_ads.h"
#include "core/i_double_value.h"
#include "core/lootable_currency.h"
#include "core/ppfs.h"
#include "core/sessions.h"
#include "platform/engine/hook.h"
#include "platform/log/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"

#include <fstream>
#include <string>

namespace {

/// The double value, always on.
class AlwaysDouble : public Behaviour, public IDoubleValue {
public:
    void Awake() override { Hook<IDoubleValue>::Register(this); }
    bool HasDoubleValue() const override { return true; }
};

/// Counts interstitials; like the ads manager, showing one resets the task timer.
class CountingAds : public Behaviour, public IAds {
public:
    void Awake() override { Hook<IAds>::Register(this); }
    void ShowRewardVideo(RewardFunc, const std::string&) override {}
    void ShowInter(RewardFunc, const std::string&) override {
        ++inters;
        // The manager's own call to ShowInter comes back to it here, and this is what starts the
        // next wait. The hook is empty when no task panel exists, hence the check.
        if (ITasks* tasks = Hook<ITasks>::Get()) tasks->RefreshInterstitialTimer();
    }
    int inters = 0;
};

// The name also forms the stored keys, name_AMOUNT_COLLECTED and name_TASK_STATUS, so the tasks of
// one test need different names.
TaskData Task(const char* name, double required) {
    TaskData task;
    task.name = name;
    task.task_description = std::string("Collect ") + name;
    task.rawAmountRequired = BigNumber(required);
    return task;
}

class TasksTest : public EconomyScene {
protected:
    /// The panel with `tasks`, after its first frame.
    TaskManager* StartTasks(std::vector<TaskData> tasks) {
        TasksData data;
        data.tasks = std::move(tasks);
        Object* screen = Object::Create("Screen");
        manager = TaskManager::Build(Object::Create("Tasks"), screen, {0.0f, 0.0f}, data);
        // Stored progress and the current task are read by the tests right after this frame, so
        // Prefs and PPFS must be filled before StartTasks is called.
        Step();
        return manager;
    }
    /// Loots one coin of the ladder's denomination 10^index.
    void LootCoin(int index) {
        Object* object = Object::Create("Coin");
        LootableCurrency* coin = object->AddComponent<LootableCurrency>();
        coin->data = Coin(index);
        coin->Loot(false, 0);
    }
    bool ButtonShown() const { return manager->button->gameObject()->ActiveSelf(); }

    TaskManager* manager = nullptr;
};

TEST_F(TasksTest, LootedCoinsCountByRawValueWhileTheBalanceGetsTheDoubledValue) {
    Object::Create("Double")->AddComponent<AlwaysDouble>();
    StartTasks({Task("first", 10), Task("second", 100)});
    LootCoin(0);
    LootCoin(0);
    // Two coins of raw value 1 are doubled to 2 each, so the balance holds 4 while the task has
    // counted 2, a progress of 2 / 10 = 0.2.
    EXPECT_DOUBLE_EQ(currency->TotalCoinRawValueBalance().ToDouble(), 4.0);
    EXPECT_DOUBLE_EQ(manager->currentTask->rawAmountCollected.ToDouble(), 2.0);
    EXPECT_FLOAT_EQ(manager->targetProgress, 0.2f);
    EXPECT_EQ(manager->progressText->text, "2 / 10");
    EXPECT_FALSE(ButtonShown());
    // The progress is stored as coins come in, without waiting for the task to be completed.
    EXPECT_DOUBLE_EQ(PPFS::GetAlphaN("first_AMOUNT_COLLECTED").ToDouble(), 2.0);
}

TEST_F(TasksTest, AFullTaskShowsItsButtonAndCompletingStoresTheRequiredAmount) {
    StartTasks({Task("first", 10), Task("second", 100)});
    LootCoin(0);
    LootCoin(1);  // 11 of 10
    EXPECT_EQ(manager->progressText->text, "11 / 10");
    EXPECT_TRUE(ButtonShown());
    EXPECT_FLOAT_EQ(manager->progressBar->fillAmount, 0.0f) << "the button stands over the bar";

    EXPECT_TRUE(manager->button->Click());
    EXPECT_EQ(Prefs::GetInt("first_TASK_STATUS"), 1);
    // Completing writes the required 10 over the 11 collected. The surplus coin is not carried
    // over: the next task starts at 0 / 100.
    EXPECT_DOUBLE_EQ(PPFS::GetAlphaN("first_AMOUNT_COLLECTED").ToDouble(), 10.0);
    ASSERT_NE(manager->currentTask, nullptr);
    EXPECT_EQ(manager->currentTask->name, "second");
    EXPECT_EQ(manager->title->text, "Collect second");
    EXPECT_EQ(manager->progressText->text, "0 / 100");
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(manager->taskStarGroups_sorted[0]->ActiveSelf());
    EXPECT_TRUE(manager->taskStarGroups_sorted[1]->ActiveSelf());
}

TEST_F(TasksTest, StoredProgressResumesAFullTaskCompletesAtStartAndTheLastStaysUpAsDone) {
    Prefs::SetInt("first_TASK_STATUS", 1);
    // The second task holds 120 of 100 but has no status, as if the player had left before
    // pressing the button. The start completes it without a click and goes on to the third.
    PPFS::SetAlphaN("second_AMOUNT_COLLECTED", BigNumber(120.0));
    PPFS::SetAlphaN("third_AMOUNT_COLLECTED", BigNumber(3.0));
    StartTasks({Task("first", 10), Task("second", 100), Task("third", 1000)});
    EXPECT_EQ(Prefs::GetInt("second_TASK_STATUS"), 1);
    ASSERT_NE(manager->currentTask, nullptr);
    EXPECT_EQ(manager->currentTask->name, "third");
    EXPECT_EQ(manager->progressText->text, "3 / 1K");

    // One coin of 1000 on top of the stored 3 makes 1003, enough for the last task.
    LootCoin(3);
    manager->CompleteTask();
    // With no task left currentTask is null, so code that reads it must check first. The title and
    // the star group of the last task stay, while the button and the bar go.
    EXPECT_EQ(manager->currentTask, nullptr);
    EXPECT_EQ(manager->title->text, "Collect third");
    EXPECT_TRUE(manager->taskStarGroups_sorted[2]->ActiveSelf());
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(manager->progressBar->gameObject()->ActiveSelf());
    // Coins looted after the last task count toward nothing and nothing breaks.
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(Prefs::GetInt("third_TASK_STATUS"), 1);
}

TEST_F(TasksTest, ACompletionShowsAnInterstitialAtMostOncePerInterval) {
    // The second session puts the ordinary interval in force; a first session waits longer. It has
    // to be stored before the manager starts.
    Prefs::SetInt(Sessions::SESSION_COUNT, 2);
    CountingAds* ads = Object::Create("Ads")->AddComponent<CountingAds>();
    StartTasks({Task("a", 1), Task("b", 1), Task("c", 1), Task("d", 1), Task("e", 1)});
    // The waits below are worked out from 60 seconds, so a changed default fails here first
    // instead of in the middle of the sequence.
    ASSERT_EQ(manager->interstitialInterval, 60.0f);
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(ads->inters, 0) << "a session waits a whole interval first";
    StepSeconds(61.0);
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(ads->inters, 1);

    // The clock runs from the interstitial just shown: 59 seconds is too early, and the 2 more
    // below make 61. The completion in between must not restart the wait, or those 2 seconds would
    // count alone and show nothing.
    StepSeconds(59.0);
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(ads->inters, 1) << "within the interval";
    EXPECT_EQ(manager->currentTask->name, "d");

    StepSeconds(2.0);
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(ads->inters, 2) << "after the interval";
    // An interstitial shown elsewhere restarts the wait too.
    StepSeconds(61.0);
    // The 61 seconds already waited would have allowed a third interstitial; the refresh puts the
    // wait back to zero, so the count stays at 2.
    manager->RefreshInterstitialTimer();
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(ads->inters, 2);
}

TEST_F(TasksTest, ANewPlayersFirstSessionWaitsLongerForItsFirstTaskInterstitial) {
    CountingAds* ads = Object::Create("Ads")->AddComponent<CountingAds>();
    StartTasks({Task("a", 1), Task("b", 1)});
    // No session count is stored here. 61 seconds would be enough in a later session but not in
    // this one; the second completion comes after 61 + 120 = 181 seconds and gets through.
    StepSeconds(61.0);
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(ads->inters, 0);
    StepSeconds(120.0);
    LootCoin(0);
    manager->CompleteTask();
    EXPECT_EQ(ads->inters, 1);
}

TEST_F(TasksTest, TheGameTasksLoadInOrderAndBrokenTasksAreReportedWithTheirField) {
    {
        // The inner block ends this capture before the broken files below are loaded and captured
        // on their own.
        LogCapture log;
        const TasksData game = TasksData::Load(GameDataFolder() / "tasks.json");
        EXPECT_EQ(log.ErrorCount(), 0);
        ASSERT_GT(game.tasks.size(), 5u);
        for (size_t i = 1; i < game.tasks.size(); ++i)
            EXPECT_LT(game.tasks[i - 1].rawAmountRequired, game.tasks[i].rawAmountRequired);
    }
    struct Case {
        const char* task;
        // The end of the expected error line, appended to the path tasks.json.tasks[0].
        const char* named;
        // How many tasks survive loading: one without a name is dropped, while the other faults
        // are reported and the task is kept.
        size_t kept;
    };
    const Case cases[] = {
        {R"({"description": "d", "required": 5})", ": a task needs a name", 0},
        {R"({"name": "n", "description": "d", "required": 0})",
         ".required: must be above 0; using 10", 1},
        {R"({"name": "n", "description": "d", "required": 5, "stars": 4})",
         ".stars: must be 1, 2 or 3; using 1", 1},
        {R"({"name": "n", "required": 5})", ".description: missing", 1},
    };
    TempDir folder;
    // Muting is global and outlasts the test, so it is switched back on at the end. The captures
    // still receive the errors while it is on.
    Log::SetMuted(true);
    const auto file = folder.Path() / "tasks.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load reads it. Opening it again empties it, so no earlier case remains.
        std::ofstream(file) << R"({"tasks": [)" << c.task << "]}";
        // A fresh capture for each case keeps an error of one case from satisfying the next.
        LogCapture log;
        const TasksData data = TasksData::Load(file);
        EXPECT_EQ(data.tasks.size(), c.kept);
        EXPECT_TRUE(log.HasError(std::string("tasks.json.tasks[0]") + c.named))
            << (log.Lines().empty() ? "no line" : log.Lines().front().text);
    }
    // The first task of a name wins and the second is dropped, reported under its own index 1. Two
    // tasks of one name would share their stored progress.
    std::ofstream(file) << R"({"tasks": [{"name": "n", "required": 5, "description": "a"},
                                         {"name": "n", "required": 9, "description": "b"}]})";
    LogCapture log;
    EXPECT_EQ(TasksData::Load(file).tasks.size(), 1u);
    EXPECT_TRUE(log.HasError("tasks.json.tasks[1].name: \"n\" is used twice"));
    Log::SetMuted(false);
}

}  // namespace
