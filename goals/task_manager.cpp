/*
 * Runs an ordered list of coin tasks on one panel: the first task not done collects looted value
 * until it is full, and completing it brings up the next. CoinLooted adds to currentTask, saves it
 * and sets targetProgress; the bar then moves towards that target in OnGoldBalanceChanged.
 * Separately, the InterstitialTimer routine counts down and raises showInter, which CompleteTask
 * reads and RefreshInterstitialTimer lowers. currentTask points into taskData_sorted, so that
 * vector must not be resized or replaced once Start has picked a task.
 */
#include "goals/task_manager.h"

#include "core/game_events_manager.h"
#include "core/i_ads.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "core/sessions.h"
#include "core/sfx_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/localization/localization.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_art.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/window_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kStarSprite = "TaskStar";
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOutline{0.16f, 0.09f, 0.03f, 0.95f};
constexpr glm::vec2 kPanelSize{330.0f, 110.0f};

void Outlined(Text* text, float width) {
    text->outlineWidth = width;
    text->outlineColor = kOutline;
}

}  // namespace

// [SECTION] Lifecycle

void TaskManager::Awake() {
    // The ITasks hook is set only when Register succeeds, so a second manager turned away by
    // KeepFirst does not take the hook from the first.
    if (Singleton<TaskManager>::Register(this, SingletonPolicy::KeepFirst))
        Hook<ITasks>::Register(this);
}

void TaskManager::Start() {
    // The stored values must be in place before GetNextTask, which chooses by task_status and
    // fills the panel from the amounts.
    for (TaskData& task : taskData_sorted)
        task.Load();
    for (Object* stars : taskStarGroups_sorted)
        if (stars != nullptr) stars->SetActive(false);
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this, &TaskManager::OnGoldBalanceChanged);
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnGameplaySceneChanged.Subscribe(this, &TaskManager::OnGameplaySceneChanged);
    // Called directly so that the panel's visibility is right now and not only after the next
    // scene change.
    OnGameplaySceneChanged();
    GetNextTask();
    // A session waits a whole interval before its first task interstitial, and a new player's
    // first session as long as the game's other first interstitials.
    interstitialTimer = Sessions::IsFirstLogin()
                            ? std::max(interstitialInterval, firstSessionInterstitialDelay)
                            : interstitialInterval;
    // Started after the timer is set, because the routine tests it first and would raise showInter
    // at once if it were still 0. With the defaults the first wait is 180 seconds in a first
    // session and 60 in later ones.
    StartRoutine(InterstitialTimer());
}

void TaskManager::OnDestroy() {
    PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(this,
                                                           &TaskManager::OnGoldBalanceChanged);
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnGameplaySceneChanged.Unsubscribe(this, &TaskManager::OnGameplaySceneChanged);
}

void TaskManager::OnGameplaySceneChanged() {
    if (panel != nullptr) panel->SetActive(CoreAreaActive());
}

// [SECTION] Progress

float TaskManager::Progress(const TaskData& task) {
    // Divides as BigNumber and converts only the ratio, so amounts of any size end up as a small
    // fraction: 25 of 10 gives 2.5, clamped to 1. An infinite or NaN ratio counts as 0, so it
    // can't complete a task.
    const double fraction = (task.rawAmountCollected / task.rawAmountRequired).ToDouble();
    return std::isfinite(fraction) ? static_cast<float>(std::clamp(fraction, 0.0, 1.0)) : 0.0f;
}

void TaskManager::ShowStars(const TaskData* task) {
    for (size_t i = 0; i < taskStarGroups_sorted.size() && i < taskData_sorted.size(); ++i) {
        // Compares addresses, not contents: `task` must point into taskData_sorted, as a pointer
        // to a copy would hide every group.
        if (taskStarGroups_sorted[i] != nullptr)
            taskStarGroups_sorted[i]->SetActive(&taskData_sorted[i] == task);
    }
}

void TaskManager::GetNextTask() {
    currentTask = nullptr;
    // The search starts from the front each time, so list order alone decides which task comes
    // next.
    for (TaskData& task : taskData_sorted) {
        if (!task.task_status) {
            currentTask = &task;
            break;
        }
    }
    if (currentTask == nullptr) {
        // Every task is done: the last one stays up as finished.
        if (button != nullptr) button->gameObject()->SetActive(false);
        if (progressBar != nullptr) progressBar->gameObject()->SetActive(false);
        if (progressText != nullptr) progressText->gameObject()->SetActive(false);
        // back() on an empty vector is undefined, so a list without tasks leaves here.
        if (taskData_sorted.empty()) return;
        const TaskData& last = taskData_sorted.back();
        if (title != nullptr) title->text = last.task_description;
        if (taskIcon != nullptr)
            taskIcon->gradient =
                VertexGradient::TopBottom(last.taskTopBottomColors[0], last.taskTopBottomColors[1]);
        ShowStars(&last);
        return;
    }
    const float progress = Progress(*currentTask);
    // A task can be full but not done when its last coin was saved and the button was never
    // pressed before the game closed. CompleteTask then calls back into this method; each round
    // marks one more task done, so the chain ends at the latest after the last task.
    if (progress >= 1.0f) {
        CompleteTask();
        return;
    }
    // Progress is below 1 here, so this normally hides the button that the task just completed
    // left showing.
    if (button != nullptr)
        button->gameObject()->SetActive(currentTask->rawAmountCollected >=
                                        currentTask->rawAmountRequired);
    targetProgress = progress;
    if (title != nullptr) title->text = currentTask->task_description;
    if (taskIcon != nullptr)
        taskIcon->gradient = VertexGradient::TopBottom(currentTask->taskTopBottomColors[0],
                                                       currentTask->taskTopBottomColors[1]);
    ShowStars(currentTask);
    if (progressText != nullptr)
        progressText->text = fmt::format("{} / {}", currentTask->rawAmountCollected.ToString("F0"),
                                         currentTask->rawAmountRequired.ToString("F0"));
    // The fill is set outright, so a new task starts at its own progress and does not glide down
    // from the previous one.
    if (progressBar != nullptr) progressBar->fillAmount = progress;
}

void TaskManager::CoinLooted(const BigNumber& coinRawValue) {
    // There is no current task before Start has run or once all are done; coins looted then are
    // not counted.
    if (currentTask == nullptr) return;
    currentTask->rawAmountCollected += coinRawValue;
    const float progress = Progress(*currentTask);
    if (progressText != nullptr)
        progressText->text = fmt::format("{} / {}", currentTask->rawAmountCollected.ToString(),
                                         currentTask->rawAmountRequired.ToString());
    // Stored with every coin while task_status is still false, so a full task awaiting its button
    // is found again by GetNextTask after a restart.
    currentTask->Save();
    const bool full = progress >= 1.0f;
    if (button != nullptr) button->gameObject()->SetActive(full);
    // The complete button stands over the bar while it shows.
    if (full && progressBar != nullptr) progressBar->fillAmount = 0.0f;
    // Only the target is set here; OnGoldBalanceChanged moves the bar towards it step by step.
    targetProgress = progress;
}

void TaskManager::CompleteTask() {
    if (currentTask == nullptr) return;
    if (SFXManager* sfx = SFXManager::Instance()) sfx->UIInteractionFX();
    Services::Haptics().Success();
    if (showInter) {
        if (IAds* ads = Hook<IAds>::Get()) ads->ShowInter(nullptr, "");
    }
    // The task must be marked done before GetNextTask runs; otherwise that would pick the same
    // full task again and the two methods would call each other without end.
    currentTask->task_status = true;
    // Cuts off any surplus: 12 collected of 10 is stored as 10, and the extra 2 do not carry over
    // to the next task.
    currentTask->rawAmountCollected = currentTask->rawAmountRequired;
    currentTask->Save();
    GetNextTask();
}

void TaskManager::OnGoldBalanceChanged() {
    if (progressBar == nullptr) return;
    // The step is a share of the remaining gap: a 0.05 s frame at speed 2 gives t = 0.1, taking a
    // bar at 0.2 with target 0.7 to 0.25. The clamp keeps a long frame from overshooting. This
    // runs per balance change, so the bar rests while no gold moves.
    const float t = std::clamp(Time::deltaTime() * fillSpeed, 0.0f, 1.0f);
    progressBar->fillAmount += (targetProgress - progressBar->fillAmount) * t;
}

// [SECTION] Interstitial

void TaskManager::RefreshInterstitialTimer() {
    // Lowering the flag also releases the InterstitialTimer routine from its second wait, so it
    // goes back to counting down.
    showInter = false;
    interstitialTimer = interstitialInterval;
}

Routine TaskManager::InterstitialTimer() {
    while (true) {
        // The member is read afresh each frame, so a RefreshInterstitialTimer call in
        // mid-countdown restarts the wait at the full interval.
        while (interstitialTimer > 0.0f) {
            interstitialTimer -= Time::deltaTime();
            co_await NextFrame{};
        }
        showInter = true;
        while (showInter)
            co_await NextFrame{};
        // Needed when the flag was lowered without touching the timer: still at or below 0, it
        // would raise showInter again straight away.
        interstitialTimer = interstitialInterval;
    }
}

// [SECTION] Panel

TaskManager* TaskManager::Build(Object* managers, Object* parent, glm::vec2 position,
                                const TasksData& tasks) {
    if (SpriteAtlas* atlas = SpriteAtlas::Current();
        atlas != nullptr && atlas->Find(kStarSprite) == nullptr)
        atlas->AddItemSprite(kStarSprite, ItemShape::Star, SpriteArt::kGold);
    TaskManager* manager = managers->AddComponent<TaskManager>();
    // The manager works on its own copy: progress never touches `tasks`, and a later change to
    // that list does not reach the panel. It must be filled before the star groups are built from
    // it.
    manager->taskData_sorted = tasks.tasks;

    Image* card = WindowBuilder::RimmedPanel(
        parent, "Task Panel", {0.0f, 1.0f}, kPanelSize, position, 26.0f,
        {0.16f, 0.09f, 0.03f, 0.85f}, 4.0f,
        VertexGradient::TopBottom({0.2f, 0.24f, 0.4f, 0.92f}, {0.1f, 0.12f, 0.24f, 0.92f}));
    // Only the complete button takes touches: a sweep over the panel still loots the coins.
    card->raycastTarget = false;
    if (Image* rim = card->transform().Parent()->gameObject()->GetComponent<Image>())
        rim->raycastTarget = false;
    Object* face = card->gameObject();
    // The card sits inside its rim, so the rim's object is kept as the panel; switching only the
    // card off would leave the rim on screen.
    manager->panel = card->transform().Parent()->gameObject();

    manager->taskIcon = WindowBuilder::Panel(face, "Task Icon", {0.0f, 1.0f}, {64.0f, 64.0f},
                                             {10.0f, -8.0f}, kWhite, 20.0f);
    manager->taskIcon->raycastTarget = false;
    WindowBuilder::Icon(manager->taskIcon->gameObject(), "Coin",
                        std::string(SpriteAtlas::kGoldCoin), {0.5f, 0.5f}, {50.0f, 50.0f},
                        {0.0f, 0.0f});

    // One star group per task, under the icon; only the current task's shows.
    for (const TaskData& task : manager->taskData_sorted) {
        Object* group = Object::Create("Stars " + task.name, face);
        RectTransform::Of(group)->SetFixed({0.0f, 0.0f}, {64.0f, 26.0f}, {10.0f, 6.0f});
        for (int s = 0; s < task.stars; ++s) {
            // Centres the row on the group with 20 units between stars: three stand at -20, 0 and
            // 20, two at -10 and 10, a single one at 0.
            const float x =
                (static_cast<float>(s) - 0.5f * static_cast<float>(task.stars - 1)) * 20.0f;
            WindowBuilder::Icon(group, "Star", kStarSprite, {0.5f, 0.5f}, {24.0f, 24.0f},
                                {x, 0.0f});
        }
        // Pushed once per task, in task order, because ShowStars matches groups to tasks by index.
        manager->taskStarGroups_sorted.push_back(group);
    }

    manager->title =
        WindowBuilder::Label(face, "Task Title", {0.0f, 1.0f}, {232.0f, 50.0f}, {86.0f, -4.0f}, "",
                             24.0f, kWhite, TextAlignment::Left, true);
    manager->title->autoSize = true;
    manager->title->fontSizeMin = 14.0f;
    Outlined(manager->title, 2.0f);

    Image* track = WindowBuilder::Panel(face, "Task Progress", {0.0f, 0.0f}, {230.0f, 40.0f},
                                        {86.0f, 10.0f}, {0.0f, 0.0f, 0.0f, 0.4f}, 20.0f);
    track->raycastTarget = false;
    // Centred and 8 units smaller than the track both ways, which leaves a margin of 4 all round.
    Image* fill = WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {222.0f, 32.0f},
                                       {0.0f, 0.0f}, kWhite, 16.0f);
    fill->gradient =
        VertexGradient::TopBottom({0.55f, 0.95f, 0.4f, 1.0f}, {0.2f, 0.7f, 0.25f, 1.0f});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    manager->progressBar = fill;
    manager->progressText =
        WindowBuilder::Label(track->gameObject(), "Task Count", {0.5f, 0.5f}, {218.0f, 34.0f},
                             {0.0f, 0.0f}, "", 24.0f, kWhite, TextAlignment::Center, true);
    manager->progressText->autoSize = true;
    manager->progressText->fontSizeMin = 12.0f;
    Outlined(manager->progressText, 2.0f);

    manager->button = WindowBuilder::LookButton(
        face, "Complete Task Button", {0.0f, 0.0f}, {230.0f, 44.0f}, {86.0f, 8.0f},
        ButtonLook::Green, Localization::Get("task_complete", "Complete!"), 28.0f);
    manager->button->onClick.Subscribe(manager, &TaskManager::CompleteTask);
    // Hidden until CoinLooted fills a task.
    manager->button->gameObject()->SetActive(false);
    return manager;
}
