#include "scenes/designer_data_reload.h"

#include "core/data_path.h"
#include "core/data_readers.h"
#include "core/game_data.h"
#include "goals/achievement.h"
#include "goals/collection_data.h"
#include "goals/mission_manager.h"
#include "goals/mission_settings.h"
#include "goals/task_data.h"
#include "goals/vault_data.h"
#include "monetisation/free_gift_reward_data.h"
#include "monetisation/repeat_ads.h"
#include "platform/engine/debug_console.h"
#include "platform/engine/object.h"
#include "platform/engine/run_summary.h"
#include "platform/engine/singleton.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/companion_manager.h"
#include "progression/progression_data.h"
#include "progression/upgrade_manager.h"
#include "rewards/boost_manager.h"
#include "rewards/boost_reward.h"
#include "rewards/daily_gift_ui.h"
#include "rewards/daily_login_manager.h"
#include "rewards/free_gift_ui.h"
#include "rewards/spin_manager.h"
#include "rewards/spin_wheel_data.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"
#include "ui/reward_window_data.h"
#include "ui/slider_multiplier.h"
#include "ui/window_builder.h"

#include <fmt/format.h>

#include <memory>

// [SECTION] Taking the new values
// [SECTION] The files
// [SECTION] DesignerDataReload

namespace {

using Effect = DesignerDataReload::Effect;
using Outcome = DesignerDataReload::Outcome;

// [SECTION] Taking the new values

/// The cost and reward curves and the level caps; every level stays.
void TakeUpgrades() {
    if (UpgradeManager* upgrades = UpgradeManager::Active())
        upgrades->TakeCurves(GameData::Upgrades());
}

/// The cost and reward curves of each companion by its name; its levels stay.
void TakeCompanions() {
    CompanionManager* companions = CompanionManager::Instance();
    if (companions == nullptr) return;
    for (CompanionEntry& entry : companions->allCompanions) {
        for (const CompanionData& record : ProgressionData::Companions()) {
            if (record.name_phrase != entry.data.name_phrase) continue;
            entry.data.costEquation = record.costEquation;
            entry.data.rewardEquation = record.rewardEquation;
        }
    }
    companions->RecalculateLowestCost();
}

void TakeMissions() {
    if (MissionManager* missions = MissionManager::Active())
        missions->TakeSettings(MissionSettings::Get());
}

/// The pool new offers are drawn from; offers shown and boosts running keep theirs.
void TakeBoosts() {
    BoostManager* boosts = BoostManager::Active();
    if (boosts == nullptr) return;
    boosts->allBoosts = BoostData::Get().allBoosts;
    boosts->coinRain = BoostData::Get().coinRain;
}

/// Both calendars' gifts. Each button held its gift in the tiers replaced here: it looks its
/// stored gift up again (a gift the new tiers no longer hold is drawn again), so what it shows
/// and pays is the new file's.
void TakeGifts() {
    const FreeGiftData& data = FreeGiftData::Get();
    if (DailyLoginManager* login = DailyLoginManager::Instance())
        login->freeGiftRewards = data.loginTiers;
    if (RepeatAds* series = RepeatAds::Instance()) series->freeGiftRewards = data.freeGiftTiers;
    if (DailyGiftUI* calendar = DailyGiftUI::Instance()) {
        for (const std::unique_ptr<DailyLoginButton>& day : calendar->buttons)
            day->Init(day->buttonId, false);
    }
    if (FreeGiftUI* gifts = FreeGiftUI::Instance()) {
        for (const std::unique_ptr<FreeGiftButton>& gift : gifts->buttons)
            gift->Init(gift->buttonId);
    }
}

/// The key drop chance and the spin's length; the segments are drawn into the wheel.
void TakeSpinWheel() {
    SpinManager* spin = SpinManager::Active();
    if (spin == nullptr) return;
    const SpinWheelData& data = SpinWheelData::Get();
    spin->keySpawnChance = data.keySpawnChance;
    spin->SpinDuration = data.spinDuration;
    spin->amountOfRotations = data.amountOfRotations;
}

/// The claim delay, the ad multipliers and the timing bar's speed of every reward window, open
/// or not; the bar's zones are drawn into it.
void TakeRewardWindows() {
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (gui == nullptr) return;
    const RewardWindowData& data = RewardWindowData::Get();
    for (int id = 0; id < GUIManager::kWindowCount; ++id) {
        Object* window = gui->Window(static_cast<GuiWindow>(id));
        RankRewardUI* reward = window != nullptr ? window->GetComponent<RankRewardUI>() : nullptr;
        if (reward == nullptr) continue;
        reward->normalClaimShowDelay = data.normalClaimShowDelay;
        reward->multipliers = data.multipliers;
        if (SliderMultiplier* bar = window->GetComponentInChildren<SliderMultiplier>(true)) {
            bar->speed = data.timingBarSpeed;
            bar->easeIntensity = data.timingBarEaseIntensity;
        }
    }
}

// [SECTION] The files

template <class Data>
FileReload ReloadFile(const std::filesystem::path& folder) {
    return DesignerFile<Data>().Reload(folder);
}

/// A designer file read again on a reload.
struct LiveFile {
    const char* file;
    FileReload (*reload)(const std::filesystem::path& folder);
    /// Hands the new values to the running game; nullptr when the game scene takes them as it
    /// is built.
    void (*take)();
    /// What of it waits for the next build of the game scene (nullptr: nothing).
    const char* later;
};

const LiveFile kLiveFiles[] = {
    {"upgrades.json", &GameData::ReloadUpgrades, &TakeUpgrades,
     "the upgrades' names, icons, sounds and unlocking worlds"},
    {"companions.json", &ProgressionData::ReloadCompanions, &TakeCompanions,
     "the companions' names, descriptions, icons and kinds"},
    {"missions.json", &ReloadFile<MissionSettings>, &TakeMissions, nullptr},
    {"boosts.json", &ReloadFile<BoostData>, &TakeBoosts, nullptr},
    {"daily_gifts.json", &ReloadFile<FreeGiftData>, &TakeGifts, nullptr},
    {"reward_windows.json", &ReloadFile<RewardWindowData>, &TakeRewardWindows,
     "the timing bar's zones, and which windows carry one"},
    {"spin_wheel.json", &ReloadFile<SpinWheelData>, &TakeSpinWheel, "the wheel's segments"},
    {"worlds.json", &ProgressionData::ReloadWorlds, nullptr, "the world list"},
    {"tasks.json", &ReloadFile<TasksData>, nullptr, "the task list"},
    {"vaults.json", &ReloadFile<VaultsData>, nullptr, "the vaults on the table"},
    {"achievements.json", &ReloadFile<AchievementsData>, nullptr, "the achievement list"},
    {"collection.json", &ReloadFile<CollectionData>, nullptr, "the figurines"},
};

/// A designer file the running game holds until the next start, and why.
struct StartFile {
    const char* file;
    const char* why;
};

const StartFile kStartFiles[] = {
    {"coins.json", "the coins on the table and the wallet hold its records"},
    {"settings.json", "the services are set up from it at start"},
    {"remote_defaults.json", "the remote values are settled at start"},
    {"localization/", "the texts are written as the screens are built at start"},
};

/// `why` without the file's name before each reason: the line names the file once.
std::string WithoutFileName(std::string why, const std::string& file) {
    for (const std::string& prefix : {file + ": ", file + "."}) {
        for (size_t at = why.find(prefix); at != std::string::npos; at = why.find(prefix, at))
            why.erase(at, prefix.size());
    }
    return why;
}

Outcome ReloadOne(const LiveFile& live, const std::filesystem::path& folder) {
    Outcome outcome;
    outcome.file = live.file;
    const FileReload read = live.reload(folder);
    if (!read.taken) {
        outcome.effect = Effect::Kept;
        outcome.why = WithoutFileName(read.why, live.file);
        return outcome;
    }
    if (live.take != nullptr) live.take();
    outcome.effect = live.take != nullptr ? Effect::Now : Effect::NextScene;
    if (live.later != nullptr) outcome.why = live.later;
    return outcome;
}

nlohmann::json SummaryOf(const std::vector<Outcome>& outcomes) {
    nlohmann::json files = nlohmann::json::object();
    for (const Outcome& outcome : outcomes)
        files[outcome.file] = outcome.Describe();
    return files;
}

}  // namespace

// [SECTION] DesignerDataReload

std::string DesignerDataReload::Outcome::Describe() const {
    switch (effect) {
        case Effect::Now:
            if (why.empty()) return "reloaded";
            return fmt::format("reloaded; {} from the next world travel", why);
        case Effect::NextScene:
            return fmt::format("reloaded; {} from the next world travel", why);
        case Effect::NextStart:
            return fmt::format("at the next start ({})", why);
        case Effect::Kept:
            return fmt::format("kept ({})", why);
    }
    return {};
}

void DesignerDataReload::Attach(World& world) {
    world.AddEndOfFrameHook([] {
        if (Input::GetKeyDown(Key::F5)) Reload(GameDataFolder());
    });
}

std::vector<DesignerDataReload::Outcome> DesignerDataReload::Reload(
    const std::filesystem::path& folder) {
    std::vector<Outcome> outcomes;
    for (const LiveFile& live : kLiveFiles)
        outcomes.push_back(ReloadOne(live, folder));
    for (const StartFile& start : kStartFiles)
        outcomes.push_back({start.file, Effect::NextStart, start.why});
    for (const Outcome& outcome : outcomes) {
        const std::string line =
            fmt::format("Designer data {}: {}", outcome.file, outcome.Describe());
        if (outcome.effect == Effect::Kept) {
            Log::Error("{}; the values loaded before stay", line);
        } else {
            Log::Info(line);
        }
    }
    RunSummary::Current().Set("data_reload", SummaryOf(outcomes));
    if (DesignerDataReload* shown = Singleton<DesignerDataReload>::Get()) shown->Show(outcomes);
    return outcomes;
}

std::string DesignerDataReload::ToastText(const std::vector<Outcome>& outcomes) {
    int now = 0;
    int nextScene = 0;
    int nextStart = 0;
    std::string kept;
    for (const Outcome& outcome : outcomes) {
        switch (outcome.effect) {
            case Effect::Now:
                ++now;
                break;
            case Effect::NextScene:
                ++nextScene;
                break;
            case Effect::NextStart:
                ++nextStart;
                break;
            case Effect::Kept:
                kept += fmt::format("\nKept {}: {}", outcome.file, outcome.why);
                break;
        }
    }
    return fmt::format(
        "Data reloaded: {} file(s) now, {} from the next world travel, {} at the next "
        "start{}",
        now, nextScene, nextStart, kept);
}

DesignerDataReload* DesignerDataReload::Build(Object* managers, Object* canvas) {
    DesignerDataReload* reload = managers->AddComponent<DesignerDataReload>();
    Image* panel = WindowBuilder::Panel(canvas, "Data Reload Toast", {0.5f, 1.0f}, {680.0f, 150.0f},
                                        {0.0f, -130.0f}, {0.02f, 0.03f, 0.06f, 0.85f}, 16.0f);
    panel->raycastTarget = false;
    // Shown over every window, and not hidden with the interface.
    panel->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    reload->toast = panel->gameObject();
    reload->toastText =
        WindowBuilder::Label(reload->toast, "Text", {0.5f, 0.5f}, {650.0f, 130.0f}, {0.0f, 0.0f},
                             "", 26.0f, {0.9f, 0.95f, 1.0f, 1.0f}, TextAlignment::Left);
    reload->toastText->autoSize = true;
    reload->toast->SetActive(false);
    return reload;
}

void DesignerDataReload::Awake() {
    Singleton<DesignerDataReload>::Register(this, SingletonPolicy::Overwrite);
}

void DesignerDataReload::Start() {
    DebugConsole::Register(this, kCommand, [] { Reload(GameDataFolder()); });
}

void DesignerDataReload::Update() {
    if (toast == nullptr || !toast->ActiveSelf()) return;
    toastLeft -= Time::unscaledDeltaTime();
    if (toastLeft <= 0.0f) toast->SetActive(false);
}

void DesignerDataReload::OnDestroy() {
    DebugConsole::UnregisterAll(this);
}

void DesignerDataReload::Show(const std::vector<Outcome>& outcomes) {
    if (toast == nullptr) return;
    toastText->text = ToastText(outcomes);
    toast->transform().SetAsLastSibling();
    toast->SetActive(true);
    toastLeft = kToastSeconds;
}
