// The designer's reload: a changed value in a copy of the data folder reaches the running game
// (or the next build of the game scene) and the player's progress stays; a broken file keeps
// the values loaded before, with one line naming it and why.
#include "scenes/designer_data_reload.h"

#include "game_fixture.h"

#include "core/data_path.h"
#include "core/data_readers.h"
#include "core/game_data.h"
#include "core/loading_manager.h"
#include "core/player_currency.h"
#include "goals/achievement.h"
#include "goals/collection_data.h"
#include "goals/mission_manager.h"
#include "goals/mission_settings.h"
#include "goals/task_data.h"
#include "goals/task_manager.h"
#include "goals/vault_data.h"
#include "monetisation/free_gift_reward_data.h"
#include "platform/engine/debug_console.h"
#include "platform/engine/run_summary.h"
#include "platform/log/log.h"
#include "platform/store/design_folder.h"
#include "progression/companion_manager.h"
#include "progression/progression_data.h"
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

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <utility>

namespace {

using Effect = DesignerDataReload::Effect;
using Outcome = DesignerDataReload::Outcome;

/// One value of a data file, and where the game holds it after a reload.
struct Case {
    const char* file;
    /// The value's JSON pointers in the file, and the value written at each.
    std::vector<const char*> pointers;
    double value;
    Effect effect;
    /// The value as the game holds it (the running manager's, or the data's for the files
    /// that the next build of the game scene takes).
    std::function<double()> held;
    /// What is written instead of the value, when it is not the value itself.
    nlohmann::json written = nullptr;
};

/// A tier of `count` gifts of `amount` coins.
nlohmann::json Gifts(int amount, int count) {
    nlohmann::json tier = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        tier.push_back({{"kind", "Coin"}, {"amount", amount}});
    return tier;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"upgrades.json",
         {"/buttonValue_upgrade/gradualUnlock/cost_startValue"},
         777.0,
         Effect::Now,
         [] {
             return UpgradeManager::Active()
                 ->buttonValue_upgrade.gradualUnlock.cost_startValue.ToDouble();
         }},
        {"companions.json",
         {"/companions/0/costEquation/xValue"},
         1.5,
         Effect::Now,
         [] {
             return static_cast<double>(
                 CompanionManager::Instance()->allCompanions[0].data.costEquation.xValue);
         }},
        {"missions.json",
         {"/buttonValueMultiplier"},
         12.0,
         Effect::Now,
         [] { return static_cast<double>(MissionManager::Active()->buttonValueMultiplier); }},
        {"boosts.json",
         {"/boosts/0/boostValue"},
         33.0,
         Effect::Now,
         [] { return static_cast<double>(BoostManager::Active()->allBoosts[0].boostValue); }},
        // The gift a calendar's button shows and pays, whichever of its tier it drew.
        // The gift a calendar's button shows and pays, whichever of its tier it drew; the tier
        // grows, so the tiers the buttons held are freed.
        {"daily_gifts.json",
         {"/login/0"},
         77.0,
         Effect::Now,
         [] { return DailyGiftUI::Instance()->buttons[0]->reward->amountToSpawn.ToDouble(); },
         Gifts(77, 3)},
        {"daily_gifts.json",
         {"/freeGifts/0"},
         3.0,
         Effect::Now,
         [] { return FreeGiftUI::Instance()->buttons[0]->reward->amountToSpawn.ToDouble(); },
         Gifts(3, 4)},
        {"reward_windows.json",
         {"/normalClaimShowDelay"},
         4.0,
         Effect::Now,
         [] {
             return static_cast<double>(GUIManager::Active()
                                            ->Window(GuiWindow::PiggyReward)
                                            ->GetComponent<RankRewardUI>()
                                            ->normalClaimShowDelay);
         }},
        {"spin_wheel.json",
         {"/spinDuration"},
         7.0,
         Effect::Now,
         [] { return static_cast<double>(SpinManager::Active()->SpinDuration); }},
        {"worlds.json",
         {"/worlds/1/requiredLevelToUnlock"},
         31.0,
         Effect::NextScene,
         [] { return static_cast<double>(ProgressionData::Worlds()[1].requiredLevelToUnlock); }},
        {"tasks.json",
         {"/tasks/0/required"},
         25.0,
         Effect::NextScene,
         [] { return TasksData::Get().tasks[0].rawAmountRequired.ToDouble(); }},
        {"vaults.json",
         {"/vaults/0/required"},
         2500.0,
         Effect::NextScene,
         [] { return VaultsData::Get().vaults[0].requiredAmount.ToDouble(); }},
        {"achievements.json",
         {"/collectibleValueInPushValues"},
         12.0,
         Effect::NextScene,
         [] { return AchievementsData::Get().collectibleValueInPushValues; }},
        {"collection.json",
         {"/flySpeed"},
         0.9,
         Effect::NextScene,
         [] { return static_cast<double>(CollectionData::Get().flySpeed); }},
    };
    return cases;
}

const Case& CaseOf(const std::string& file) {
    return *std::find_if(Cases().begin(), Cases().end(),
                         [&file](const Case& c) { return c.file == file; });
}

/// What the player has: levels, balance and missions.
struct Progress {
    int buttonLevel = 0;
    int companionLevel = 0;
    std::string balance;
    std::vector<std::string> missions;
    /// The ad mission's target and multiplier.
    std::pair<int, float> adMission;

    static Progress Now() {
        Progress progress;
        progress.buttonLevel = UpgradeManager::Active()->buttonValue_upgrade.level();
        progress.companionLevel = CompanionManager::Instance()->allCompanions[0].data.level;
        progress.balance = PlayerCurrency::Active()->TotalCoinRawValueBalance().ToString();
        for (const auto& mission : MissionManager::Active()->ActiveMissions()) {
            const MissionData& m = mission->missionData;
            progress.missions.push_back(fmt::format(
                "{} {} {}/{} {}/{} {}", static_cast<int>(m.missionType), m.missionDescription,
                m.pressTimes, m.timesToPress, m.currentCollected.ToString(),
                m.amountToCollect.ToString(), m.missionRewardMultiplier));
        }
        const MissionData& ad = MissionManager::Active()->adMission.missionData;
        progress.adMission = {ad.adsToWatch, ad.missionRewardMultiplier};
        return progress;
    }
    bool operator==(const Progress&) const = default;
};

class DesignerDataReloadTest : public GameFixture {
protected:
    void SetUp() override {
        std::filesystem::copy(GameDataFolder(), designer.Path(),
                              std::filesystem::copy_options::recursive);
    }

    void TearDown() override {
        GameFixture::TearDown();
        const std::filesystem::path shipped = GameDataFolder();
        GameData::Load(shipped);
        ProgressionData::Load(shipped);
        DesignerFile<MissionSettings>().Load(shipped);
        DesignerFile<BoostData>().Load(shipped);
        DesignerFile<FreeGiftData>().Load(shipped);
        DesignerFile<RewardWindowData>().Load(shipped);
        DesignerFile<SpinWheelData>().Load(shipped);
        DesignerFile<TasksData>().Load(shipped);
        DesignerFile<VaultsData>().Load(shipped);
        DesignerFile<AchievementsData>().Load(shipped);
        DesignerFile<CollectionData>().Load(shipped);
    }

    /// Boots a player with some progress: button and companion levels, gold and missions.
    void BootWithProgress() {
        Boot();
        RevealEveryFeature();
        Upgrade& button = UpgradeManager::Active()->buttonValue_upgrade;
        button.level() = 7;
        button.Save();
        CompanionManager::Instance()->allCompanions[0].data.level = 3;
        PlayerCurrency::Active()->AddMoney(BigNumber(12345.0), false);
        ASSERT_TRUE(StepUntil([] { return MissionManager::Active()->IsSetUp(); }, 5.0));
        ASSERT_FALSE(MissionManager::Active()->ActiveMissions().empty());
    }

    void Change(const char* fileName, const std::vector<const char*>& pointers,
                const nlohmann::json& value) {
        const std::filesystem::path file = designer.Path() / fileName;
        nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
        for (const char* pointer : pointers)
            json[nlohmann::json::json_pointer(pointer)] = value;
        std::ofstream(file) << json.dump(2);
    }
    void Change(const Case& c) {
        Change(c.file, c.pointers, c.written.is_null() ? Whole(c.value) : c.written);
    }

    /// Puts the shipped file back.
    void Restore(const char* file) {
        std::filesystem::copy_file(GameDataFolder() / file, designer.Path() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    /// A whole number as the data writes one (30, not 30.0).
    static nlohmann::json Whole(double value) {
        if (value == std::floor(value)) return static_cast<int64_t>(value);
        return value;
    }

    static const Outcome& Of(const std::vector<Outcome>& outcomes, const std::string& file) {
        const auto it = std::find_if(outcomes.begin(), outcomes.end(),
                                     [&file](const Outcome& o) { return o.file == file; });
        EXPECT_NE(it, outcomes.end()) << file;
        return *it;
    }

    TempDir designer;
};

TEST_F(DesignerDataReloadTest, EachFileReloadsAndTheProgressStays) {
    BootWithProgress();
    const Progress before = Progress::Now();
    for (const Case& c : Cases()) {
        ASSERT_NE(c.held(), c.value) << c.file << ": pick a value the shipped data does not hold";
        Change(c);
    }
    // The ad mission under way keeps its target.
    Change("missions.json", {"/adMission/adsToWatch"}, 9);
    LogCapture log;
    const std::vector<Outcome> outcomes = DesignerDataReload::Reload(designer.Path());
    EXPECT_EQ(log.ErrorCount(), 0);
    for (const Case& c : Cases()) {
        EXPECT_EQ(Of(outcomes, c.file).effect, c.effect) << c.file;
        EXPECT_NEAR(c.held(), c.value, 1e-6) << c.file;
        EXPECT_TRUE(log.HasInfo(fmt::format("Designer data {}: reloaded", c.file))) << c.file;
    }
    EXPECT_EQ(Of(outcomes, "coins.json").effect, Effect::NextStart);
    EXPECT_EQ(Progress::Now(), before) << "levels, balance and missions stay";
    EXPECT_EQ(RunSummary::Current().Build()["data_reload"]["missions.json"], "reloaded");

    // A few seconds of play on the new values break nothing, and the gift a button held in
    // the tiers replaced is paid from the new ones.
    StepSeconds(3.0);
    EXPECT_TRUE(Playable());
    DailyGiftUI::Instance()->buttons[0]->ClaimReward();
    FreeGiftUI::Instance()->buttons[0]->ReceiveReward();
    StepSeconds(1.0);
}

/// A way a designer's file goes wrong, and what the kept line says of it.
struct Breakage {
    const char* what;
    std::function<void(const std::filesystem::path& file, const Case& c)> breakIt;
    /// What the kept line's reason says (nullptr: the field, as the file names it).
    const char* why;
};

/// A JSON pointer as the data's error lines name the field: "/tasks/0/required" is
/// "tasks[0].required".
std::string Named(const std::string& pointer) {
    std::string name;
    size_t at = 1;
    while (at <= pointer.size()) {
        const size_t end = std::min(pointer.find('/', at), pointer.size());
        const std::string part = pointer.substr(at, end - at);
        const bool index = !part.empty() && std::all_of(part.begin(), part.end(), ::isdigit);
        name += index ? "[" + part + "]" : (name.empty() ? "" : ".") + part;
        at = end + 1;
    }
    return name;
}

const std::vector<Breakage>& Breakages() {
    static const std::vector<Breakage> breakages = {
        {"cut short", [](const auto& file, const Case&) { std::ofstream(file) << "{\"oops\": "; },
         "not valid JSON"},
        {"not an object", [](const auto& file, const Case&) { std::ofstream(file) << "[1, 2]"; },
         "expected an object"},
        {"missing", [](const auto& file, const Case&) { std::filesystem::remove(file); },
         "cannot be read"},
        {"a field of the wrong type",
         [](const auto& file, const Case& c) {
             nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
             json[nlohmann::json::json_pointer(c.pointers[0])] = "seven";
             std::ofstream(file) << json.dump(2);
         },
         nullptr},
    };
    return breakages;
}

TEST_F(DesignerDataReloadTest, ABrokenFileKeepsTheValuesLoadedBeforeWithOneLine) {
    BootWithProgress();
    const Progress before = Progress::Now();
    for (const Breakage& breakage : Breakages()) {
        for (const Case& c : Cases()) {
            const double held = c.held();
            breakage.breakIt(designer.Path() / c.file, c);
            LogCapture log;
            Log::SetMuted(true);
            const std::vector<Outcome> outcomes = DesignerDataReload::Reload(designer.Path());
            Log::SetMuted(false);
            const std::string where = fmt::format("{} {}", c.file, breakage.what);
            EXPECT_EQ(Of(outcomes, c.file).effect, Effect::Kept) << where;
            EXPECT_EQ(log.ErrorCount(), 1) << where;
            EXPECT_TRUE(log.HasError(fmt::format("Designer data {}: kept (", c.file))) << where;
            const std::string why = breakage.why != nullptr ? breakage.why : Named(c.pointers[0]);
            EXPECT_NE(Of(outcomes, c.file).why.find(why), std::string::npos)
                << where << ": " << Of(outcomes, c.file).why;
            EXPECT_EQ(c.held(), held) << where;
            Restore(c.file);
        }
    }
    EXPECT_EQ(Progress::Now(), before);
}

TEST_F(DesignerDataReloadTest, AValueOutOfRangeKeepsTheWholeFile) {
    struct OutOfRange {
        const char* file;
        const char* pointer;
        double value;
    };
    const OutOfRange cases[] = {
        {"upgrades.json", "/buttonValue_upgrade/gradualUnlock/maxLevel", -1.0},
        {"missions.json", "/missionCount", 11.0},
        {"spin_wheel.json", "/keySpawnChance", 7.0},
    };
    BootWithProgress();
    for (const OutOfRange& bad : cases) {
        // A good change beside the bad value does not get in either.
        const Case& good = CaseOf(bad.file);
        const double held = good.held();
        Change(good);
        Change(bad.file, {bad.pointer}, Whole(bad.value));
        LogCapture log;
        Log::SetMuted(true);
        const std::vector<Outcome> outcomes = DesignerDataReload::Reload(designer.Path());
        Log::SetMuted(false);
        const std::string field =
            std::string(bad.pointer).substr(std::string(bad.pointer).rfind('/') + 1);
        EXPECT_EQ(Of(outcomes, bad.file).effect, Effect::Kept) << bad.file;
        EXPECT_NE(Of(outcomes, bad.file).why.find(field), std::string::npos)
            << Of(outcomes, bad.file).why;
        EXPECT_EQ(log.ErrorCount(), 1) << bad.file;
        EXPECT_EQ(good.held(), held) << bad.file;
        Restore(bad.file);
    }
}

TEST_F(DesignerDataReloadTest, TheNextWorldIsBuiltFromTheReloadedFiles) {
    BootWithProgress();
    const Case& tasks = CaseOf("tasks.json");
    Change(tasks);
    // The debug command reloads the game's data folder, headless too.
    const std::filesystem::path shipped = DesignFolder::Get();
    std::string why;
    ASSERT_TRUE(DesignFolder::Use(designer.Path(), why)) << why;
    EXPECT_TRUE(DebugConsole::Run("reload data"));
    ASSERT_TRUE(DesignFolder::Use(shipped, why)) << why;
    EXPECT_NE(TaskManager::Active()->taskData_sorted[0].rawAmountRequired.ToDouble(), tasks.value)
        << "the task list on the table waits for the next world";

    LoadingManager::Instance()->ReloadScene();
    world->Step();
    ASSERT_TRUE(StepUntil(Playable, 10.0));
    EXPECT_EQ(TaskManager::Active()->taskData_sorted[0].rawAmountRequired.ToDouble(), tasks.value);
    EXPECT_EQ(UpgradeManager::Active()->buttonValue_upgrade.level(), 7);
}

}  // namespace
