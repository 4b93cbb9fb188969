/*
 * Keeps one static table of names, each paired with a function that opens a window, a play area or
 * a test view. Open looks a name up and calls its function with the live GUIManager and
 * LevelManager, so both have to exist by then. Attach and WhenSettled instead queue work in a
 * PendingShow service of the World, which an input hook ticks. Once the game scene is active, its
 * upgrades are filled and the settle time has passed, the queue is run in order and emptied.
 */
#include "scenes/show_targets.h"

#include "bonus/flappy_coin_manager.h"
#include "bonus/rhythm_manager.h"
#include "core/level_manager.h"
#include "core/loading_manager.h"
#include "core/player_currency.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "progression/upgrade_manager.h"
#include "rewards/spin_manager.h"
#include "rewards/spin_window.h"
#include "scenes/game_scenes.h"
#include "scenes/hand_tester.h"
#include "time/offline_manager.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"
#include "ui/settings_manager.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

/// A reward window shown with this many push values, so that it shows a real amount.
constexpr double kSampleRewardPushValues = 100.0;

struct Target {
    const char* name;
    std::function<void(GUIManager&, LevelManager&)> open;
};

/// Opens a window through its toggle (its button's way), unless it is open already.
std::function<void(GUIManager&, LevelManager&)> Window(GuiWindow id) {
    return [id](GUIManager& gui, LevelManager&) {
        // Toggle would close a window that is open, hence the check: asking for the same name
        // twice leaves the window up.
        if (!gui.IsOpen(id)) gui.Toggle(id);
    };
}

BigNumber SampleReward() {
    // Without an active UpgradeManager the push value counts as 1, so the sample comes to 1 × 100
    // = 100 and the window still has an amount to show.
    const UpgradeManager* upgrades = UpgradeManager::Active();
    return (upgrades != nullptr ? upgrades->GetCurrentPushValue() : BigNumber(1.0)) *
           kSampleRewardPushValues;
}

/// Opens the prize wheel's screen; `turn`: and spins it, with a key given for it when the
/// player has none.
void OpenWheel(bool turn) {
    SpinManager* spin = SpinManager::Active();
    if (spin == nullptr || spin->wheelContainer == nullptr) return;
    // The wheel container is a child of the window, so the object to toggle is its parent.
    Object* window = spin->wheelContainer->transform().Parent()->gameObject();
    if (!window->ActiveSelf()) SpinWindow::Toggle(window);
    if (!turn) return;
    PlayerCurrency* currency = PlayerCurrency::Active();
    // The key has to be in the balance before Spin is called. A player who owns at least one gets
    // nothing added.
    if (currency != nullptr && currency->TotalPlayerKeys() <= 0) currency->AddKeys(1);
    spin->Spin();
}

const std::vector<Target>& Table() {
    // Built on the first call and const from then on, so the pointers into it that Find returns
    // stay valid.
    static const std::vector<Target> table{
        {"upgrades", Window(GuiWindow::Upgrades)},
        {"companions", Window(GuiWindow::Companions)},
        {"map", Window(GuiWindow::Maps)},
        {"shop", Window(GuiWindow::Store)},
        {"help", Window(GuiWindow::Help)},
        {"missions", Window(GuiWindow::Missions)},
        {"achievements", Window(GuiWindow::Achievements)},
        {"statistics", Window(GuiWindow::Statistics)},
        {"login", Window(GuiWindow::DailyLogin)},
        {"gifts", Window(GuiWindow::FreeGift)},
        {"collection", Window(GuiWindow::Collection)},
        {"settings", Window(GuiWindow::Settings)},
        {"settings_reset",
         [](GUIManager& gui, LevelManager& levels) {
             Window(GuiWindow::Settings)(gui, levels);
             SettingsManager* settings = SettingsManager::Active();
             if (settings == nullptr) return;
             settings->ResetAllProgress_ShowConfirmation();
             // The reset row stands at the bottom of the list.
             if (LayoutGroup* rows =
                     settings->rowsContent->gameObject()->GetComponent<LayoutGroup>())
                 rows->Apply();
             // The parent of the rows holds the scroll view. It is moved only after the rows have
             // been laid out, because a normalized position is relative to the content's height.
             if (ScrollView* list =
                     settings->rowsContent->Parent()->gameObject()->GetComponent<ScrollView>())
                 list->SetNormalizedPosition(0.0f);
         }},
        {"spin", [](GUIManager&, LevelManager&) { OpenWheel(false); }},
        {"spin_turn", [](GUIManager&, LevelManager&) { OpenWheel(true); }},
        {"piggy_reward",
         [](GUIManager& gui, LevelManager&) { gui.ShowPiggyRewardWindow(SampleReward()); }},
        {"bonus_reward",
         [](GUIManager& gui, LevelManager&) { gui.ShowBonusRewardWindow(SampleReward()); }},
        {"reward_claim",
         [](GUIManager& gui, LevelManager&) {
             // The piggy bank's reward, claimed at once: the coins burst to the balance.
             gui.ShowPiggyRewardWindow(SampleReward());
             // Fetched after ShowPiggyRewardWindow, so that what CollectReward claims is the
             // sample just handed to the window.
             if (auto* reward = gui.Window(GuiWindow::PiggyReward)->GetComponent<RankRewardUI>())
                 reward->CollectReward();
         }},
        {"offline_reward",
         // Three hours away: past the limit, so the window shows what was not counted too.
         [](GUIManager&, LevelManager&) {
             OfflineManager::Instance()->ShowFor(std::chrono::hours(3));
         }},
        {"mission_reward",
         [](GUIManager& gui, LevelManager&) { gui.ShowMissionRewardWindow(SampleReward()); }},
        {"arcade", [](GUIManager& gui, LevelManager&) { gui.ToggleArcadeWindow(); }},
        {"daily_bonus", [](GUIManager& gui, LevelManager&) { gui.ShowDailyBonusWindow(false); }},
        {"pig_invite", [](GUIManager& gui, LevelManager&) { gui.ShowPigWindow(); }},
        {"flappy_invite", [](GUIManager& gui, LevelManager&) { gui.ShowFlappyCoinWindow(false); }},
        {"pig", [](GUIManager&, LevelManager& levels) { levels.EnablePig(); }},
        {"hands", [](GUIManager&, LevelManager&) { HandTester::Build(); }},
        {"coin_tiers",
         [](GUIManager&, LevelManager&) {
             // One coin of every denomination of the ladder, from the pipe.
             if (SpawnManager* spawner = SpawnManager::Active())
                 spawner->SpawnSpecificRawAmount(BigNumber(1111111111111111.0));
         }},
        {"loading",
         [](GUIManager&, LevelManager&) {
             // The screen held up, without a load behind it.
             if (LoadingManager* loading = LoadingManager::Instance()) loading->ShowLoading();
         }},
        {"flappy",
         [](GUIManager&, LevelManager& levels) {
             // The area is enabled first and the manager looked up afterwards. If there is no
             // manager even then, the area stays enabled without a game started in it.
             levels.EnableFlappy();
             if (FlappyCoinManager* run = FlappyCoinManager::Instance()) run->StartGame();
         }},
        {"rhythm",
         [](GUIManager&, LevelManager& levels) {
             // Same order as for flappy: the area, then the lookup, then the start of the game.
             levels.EnableRhythm();
             if (RhythmManager* rhythm = RhythmManager::Instance()) rhythm->StartGame();
         }},
    };
    return table;
}

// Compares the text exactly, case included, and takes the first match, so a second entry with the
// same name could not be reached. Null means that the name is unknown.
const Target* Find(std::string_view name) {
    const std::vector<Target>& table = Table();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [name](const Target& t) { return name == t.name; });
    return found != table.end() ? &*found : nullptr;
}

/// Waits for the game scene, then runs what waits for it, once each, in the order given.
struct PendingShow {
    // In order of arrival. While it is empty Tick returns at once, so the hook can stay in place
    // after everything has run.
    std::vector<std::function<void()>> actions;
    // When the scene was first seen ready; negative while it is not.
    double sceneSince = -1.0;

    void Tick() {
        if (actions.empty()) return;
        const UpgradeManager* upgrades = UpgradeManager::Active();
        // An active game scene is not enough, the upgrades must be filled too. A lapse seen here
        // puts sceneSince back to -1, so the settle time starts over.
        if (SceneManager::ActiveSceneIndex() != GameScenes::kGame || upgrades == nullptr ||
            upgrades->allUpgrades.empty()) {
            sceneSince = -1.0;
            return;
        }
        const double now = Time::timeAsDouble();
        if (sceneSince < 0.0) sceneSince = now;
        // With the scene first seen ready at 12.0 s, ticks before 12.5 s return here and the first
        // one from 12.5 s on runs the queue.
        if (now - sceneSince < ShowTargets::kSettleSeconds) return;
        std::vector<std::function<void()>> due;
        // Swapped out before the loop because an action may itself call WhenSettled, and a push
        // into the vector being iterated could invalidate its iterators. Work added that way waits
        // for a later Tick.
        due.swap(actions);
        for (const std::function<void()>& action : due)
            action();
    }
};

}  // namespace

std::vector<std::string> ShowTargets::Names() {
    std::vector<std::string> names;
    for (const Target& target : Table())
        names.emplace_back(target.name);
    return names;
}

// Needs only the table, no world or scene, so a name can be checked before the game is up.
bool ShowTargets::Has(std::string_view name) {
    return Find(name) != nullptr;
}

bool ShowTargets::Open(std::string_view name) {
    const Target* target = Find(name);
    GUIManager* gui = Singleton<GUIManager>::Get();
    LevelManager* levels = LevelManager::Instance();
    // A missing manager gives false as well as an unknown name. True says that the entry was
    // called, not that something appeared: OpenWheel, for one, returns quietly without a
    // SpinManager.
    if (target == nullptr || gui == nullptr || levels == nullptr) return false;
    target->open(*gui, *levels);
    return true;
}

void ShowTargets::Attach(World& world, std::string name) {
    // The closure owns the string, since it runs after Attach has returned. Nobody is left to
    // receive Open's result by then, so a failure goes to the log.
    WhenSettled(world, [name = std::move(name)] {
        if (!Open(name)) Log::Error("--show {}: nothing to open", name);
    });
}

void ShowTargets::WhenSettled(World& world, std::function<void()> action) {
    // Has to be asked before Service creates the PendingShow. Asked afterwards, the answer would
    // be yes on the first call too, and the hook would never be added.
    const bool hooked = world.FindService<PendingShow>() != nullptr;
    PendingShow& pending = world.Service<PendingShow>();
    pending.actions.push_back(std::move(action));
    // One hook serves the whole queue, however many actions are added. It keeps a reference to the
    // service, which therefore has to live as long as the hook.
    if (!hooked) world.AddInputHook([&pending] { pending.Tick(); });
}
