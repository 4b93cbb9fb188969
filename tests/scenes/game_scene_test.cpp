// The real game, end to end: booted from the bootstrap scene with the local services, played
// with scripted fingers, restarted on the same data folder, moved to another world.
#include "game_fixture.h"

#include "core/button_anim_manager.h"
#include "core/device_recognizer.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/loading_manager.h"
#include "core/lootable_currency.h"
#include "core/player_balance_ui.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "core/ppfs.h"
#include "core/sessions.h"
#include "core/spawn_manager.h"
#include "core/tarrik_internal_behaviour.h"
#include "goals/achievements_window.h"
#include "goals/collectible.h"
#include "goals/collection_manager.h"
#include "goals/stat_manager.h"
#include "goals/stats_window.h"
#include "goals/task_manager.h"
#include "liveops/bootstrapper.h"
#include "monetisation/ads_manager.h"
#include "monetisation/shop_item_ui.h"
#include "monetisation/shop_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/input/scripted_input.h"
#include "platform/log/log.h"
#include "platform/pool/pool.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "playarea/play_area_templates.h"
#include "playarea/runner.h"
#include "playarea/special_chest_reward.h"
#include "progression/companion_manager.h"
#include "progression/companion_ui.h"
#include "progression/world_manager.h"
#include "scenes/bootstrap_scene.h"
#include "scenes/game_scene.h"
#include "scenes/hud.h"
#include "scenes/loading_scene.h"
#include "scenes/table_builder.h"
#include "time/offline_manager.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"
#include "ui/upgrade_ui.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFinger = 1;

class GameSceneTest : public GameFixture {
protected:
    static PlayerCurrency& Currency() { return *PlayerCurrency::Active(); }
    static BigNumber Gold() { return Currency().TotalCoinRawValueBalance(); }

    /// Lootable coins on the table and their value.
    static BigNumber ValueOnTable() {
        BigNumber total;
        for (const LootableCurrency* coin : SpawnManager::Active()->spawnedCoinData)
            total += coin->Data()->rawValue;
        return total;
    }
    static bool CoinsLanded() {
        for (const LootableCurrency* coin : SpawnManager::Active()->spawnedCoinData) {
            if (coin->transform().Position().y > 0.6f) return false;
        }
        return true;
    }

    /// One real tap on the button, and the frames its coins take to land.
    void TapButton() {
        ScriptedInput::Tap(ButtonScreenPoint(), kFinger);
        StepSeconds(0.1);
    }
    /// Sweeps the table row by row with one finger, then lets the looted coins fly home.
    void SweepTable() {
        constexpr float kX = TableBuilder::kTableHalfWidth - 0.3f;
        for (float z = -3.0f; z <= 6.9f; z += 1.4f) {
            ScriptedInput::Drag(ScreenPoint({-kX, 0.0f, z}), ScreenPoint({kX, 0.0f, z}), 0.4f,
                                kFinger);
            StepSeconds(0.45);
        }
        StepSeconds(0.5);
    }

    /// Buys one level of a companion the way a player does: the window, the row's buy button.
    void BuyCompanion(CompanionType type) {
        GUIManager* gui = GUIManager::Active();
        gui->ToggleCompanionsWindow();
        world->Step();
        std::vector<CompanionUI*> rows;
        gui->companionsWindow->GetComponentsInChildren(rows);
        for (CompanionUI* row : rows) {
            if (row->companionToDisplay->Type == type) {
                ASSERT_TRUE(row->buyUpgradeButton->Click()) << "the buy button is not enabled";
            }
        }
        gui->ToggleCompanionsWindow();
        world->Step();
    }
    static CompanionData& Companion(CompanionType type) {
        return *CompanionManager::Instance()->Find(type);
    }
    /// Gold for the next level of both companions of the current world.
    static void FundCompanions() {
        Currency().AddMoney(Companion(CompanionType::ButtonPusher).GetCostWithButtonValue() +
                                Companion(CompanionType::CoinCollector).GetCostWithButtonValue(),
                            true);
    }

    /// Takes the figurines off the table and stops them dropping: the few coins of a first world
    /// bounce off them and out of the collector's ring.
    static void NoFigurines() {
        CollectionManager* collection = CollectionManager::Instance();
        for (Collectible* entry : collection->collectibles)
            entry->spawnChance = 0.0f;
        collection->UpdateCollectibleSpawnChances();
        std::vector<Collectible*> pieces;
        Object::FindObjectsOfType(pieces);
        for (Collectible* piece : pieces) {
            if (!piece->IsUIItem) Pool::Despawn(piece->gameObject());
        }
    }

    /// Counts the hub's notices from now on.
    void CountPushesAndLoot() {
        GameEventsManager* hub = GameEventsManager::Instance();
        hub->OnButtonPressed.Subscribe(this, std::function<void()>([this] { ++pushes; }));
        hub->OnAmountReceived.Subscribe(
            this, std::function<void(BigNumber)>([this](BigNumber) { ++looted; }));
    }
    int pushes = 0;
    int looted = 0;
};

TEST_F(GameSceneTest, BootsThroughTheBootstrapSceneIntoAPlayableTable) {
    Boot();
    // What the boot leaves behind for the whole run.
    EXPECT_NE(TarrikInternalBehaviour::Instance(), nullptr);
    ASSERT_NE(ButtonAnimManager::Instance(), nullptr);
    ASSERT_NE(ButtonAnimManager::Instance()->ActivePair(), nullptr);
    EXPECT_EQ(ButtonAnimManager::Instance()->ActivePair()->name, "wiggle");
    ASSERT_NE(LoadingManager::Instance(), nullptr);
    EXPECT_FALSE(LoadingManager::IsLoading());
    EXPECT_FALSE(LoadingManager::Instance()->loadingScreen->ActiveSelf());
    // The first coins come from the preloaded pools.
    const CoinData* smallest = GameData::SortedCoins().front();
    EXPECT_GE(Pool::DespawnedCount(smallest->prefab.name), BootstrapScene::kPreloadAmount);

    // The table is the shown area, with the phone walls of a portrait screen, the world's skin
    // on the felt and every window closed.
    const LevelManager* levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->CoreActive());
    EXPECT_FALSE(levels->PigActive() || levels->RhythmActive() || levels->FlappyActive());
    EXPECT_TRUE(Object::Find("Phone Walls") != nullptr);
    EXPECT_TRUE(Object::Find("Tablet Walls") == nullptr);
    const WorldManager* worlds = WorldManager::Active();
    ASSERT_NE(worlds, nullptr);
    const MeshRenderer* felt = Object::Find("Table")->GetComponent<MeshRenderer>();
    EXPECT_EQ(felt->sharedMaterial()->color(), worlds->allWorldData[0].groundColor);
    GUIManager* gui = GUIManager::Active();
    for (int slot = 0; slot < GUIManager::kWindowCount; ++slot)
        EXPECT_FALSE(gui->IsOpen(static_cast<GuiWindow>(slot)))
            << GUIManager::WindowName(static_cast<GuiWindow>(slot));
    // The main screen shows both balances and the menu buttons open their windows.
    EXPECT_EQ(Object::Find("Balance")->GetComponent<Text>()->text,
              PlayerBalanceUI::GoldText(BigNumber::Zero()));
    // A first start is owed its free key at once.
    EXPECT_EQ(Object::Find("Keys")->GetComponentInChildren<Text>()->text,
              std::to_string(PlayerCurrency::Active()->TotalPlayerKeys()));
    // The main screen's pieces lie in the HUD, under every window.
    for (const char* piece : {"Task Panel", StatsWindow::kButton, AchievementsWindow::kButton}) {
        const Transform* up = &Object::Find(piece)->transform();
        while (up != nullptr && up->gameObject()->name != "HUD")
            up = up->Parent();
        EXPECT_NE(up, nullptr) << piece << " draws over the windows";
    }
    // A player who has met every feature.
    RevealEveryFeature();
    const std::pair<const char*, GuiWindow> menu[] = {
        {Hud::kCompanionsButton, GuiWindow::Companions},
        {Hud::kUpgradesButton, GuiWindow::Upgrades},
        {Hud::kMapButton, GuiWindow::Maps},
        {Hud::kStoreButton, GuiWindow::Store},
        {StatsWindow::kButton, GuiWindow::Statistics},
        {AchievementsWindow::kButton, GuiWindow::Achievements}};
    for (const auto& [name, slot] : menu) {
        ASSERT_TRUE(Object::Find(name)->GetComponent<Button>()->Click()) << name;
        EXPECT_TRUE(gui->IsOpen(slot)) << name;
        gui->Toggle(slot);
    }
}

/// The buttons shown on the main screen's groups of controls (on the overlay, under the windows)
/// and on `more` groups, with where they lie.
std::vector<std::pair<std::string, UiRect>> ShownButtons(std::set<std::string> more = {}) {
    std::set<std::string> screens = {"HUD", "Menu Buttons", "Pig Menu", "Rewards HUD",
                                     "Daily Gifts HUD"};
    screens.merge(more);
    std::vector<Button*> all;
    Object::FindObjectsOfType(all);
    std::vector<std::pair<std::string, UiRect>> shown;
    for (Button* button : all) {
        Object* object = button->gameObject();
        if (!object->ActiveInHierarchy()) continue;
        const Transform* up = object->transform().Parent();
        if (up == nullptr || !screens.contains(up->gameObject()->name)) continue;
        shown.emplace_back(object->name, RectTransform::Of(object)->ScreenRect());
    }
    return shown;
}

void ExpectNoneOnAnother(const std::vector<std::pair<std::string, UiRect>>& shown) {
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_TRUE(shown[i].second.Intersect(shown[j].second).IsEmpty())
                << shown[i].first << " lies on " << shown[j].first;
}

// A veteran's main screen: every button can be seen and tapped, none lies on another.
TEST_F(GameSceneTest, NoTwoMainScreenButtonsLieOnEachOther) {
    Boot();
    RevealEveryFeature();
    StepSeconds(1.0);
    const std::vector<std::pair<std::string, UiRect>> shown = ShownButtons();
    EXPECT_GE(shown.size(), 15u);
    ExpectNoneOnAnother(shown);
}

// The bonus levels keep the main screen's columns of buttons up: the levels' own headers and
// buttons lie clear of them, and the coin-task panel, which stands where the headers are, shows
// over the table only.
TEST_F(GameSceneTest, TheBonusLevelsLieClearOfTheMainScreensPieces) {
    Boot();
    RevealEveryFeature();
    StepSeconds(1.0);
    LevelManager* levels = LevelManager::Instance();
    const Object* tasks = TaskManager::Active()->panel;
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(tasks->ActiveInHierarchy());
    for (void (LevelManager::*enter)() :
         {&LevelManager::EnablePig, &LevelManager::EnableRhythm, &LevelManager::EnableFlappy}) {
        (levels->*enter)();
        world->StepFrames(2);
        EXPECT_FALSE(tasks->ActiveInHierarchy());
        levels->EnableCore();
        world->StepFrames(2);
        EXPECT_TRUE(tasks->ActiveInHierarchy());
    }

    levels->EnablePig();
    world->StepFrames(2);
    std::vector<std::pair<std::string, UiRect>> shown = ShownButtons({"Pig Screen"});
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const auto& button) { return button.first == "Back To Table"; }));
    Object* bar = Object::Find("Deposit Progress")->transform().Find("Bar")->gameObject();
    shown.emplace_back("the pig's bar", RectTransform::Of(bar)->ScreenRect());
    ExpectNoneOnAnother(shown);
}

TEST_F(GameSceneTest, ASquareScreenPutsUpTheTabletWalls) {
    // The device type is worked out once per run, and each run is a new world.
    struct TabletScreen {
        TabletScreen() { Screen::SetSize(1536, 2048); }
        ~TabletScreen() { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    } tablet;
    Boot();
    EXPECT_EQ(DeviceRecognizer::GetDeviceType(), DeviceType::Tablet);
    EXPECT_TRUE(Object::Find("Tablet Walls") != nullptr);
    EXPECT_TRUE(Object::Find("Phone Walls") == nullptr);
}

TEST_F(GameSceneTest, ATapDropsAPushWorthOfCoinsAndSweepingCreditsThem) {
    Boot();
    CountPushesAndLoot();
    // A button far enough along that a push is made of several denominations.
    Upgrade& button = *UpgradeManager::Active()->ButtonValueUpgrade();
    const auto coinsOf = [](const BigNumber& value) {
        return PlayerWallet::Active()->ValueToCoins(value).CoinToSpawnData;
    };
    while (coinsOf(UpgradeManager::Active()->GetCurrentPushValue()).size() < 2 &&
           button.level() < button.GetMaxLevelForWorld(0)) {
        ++button.level();
    }
    BigNumber inCoins;
    for (const auto& [coin, count] : coinsOf(UpgradeManager::Active()->GetCurrentPushValue()))
        inCoins += coin->rawValue * static_cast<double>(count);
    ASSERT_GE(coinsOf(inCoins).size(), 2u);

    TapButton();
    EXPECT_EQ(pushes, 1);
    ASSERT_TRUE(StepUntil(CoinsLanded, 5.0));
    EXPECT_EQ(ValueOnTable(), inCoins);
    const int coins = SpawnManager::Active()->CoinsOnTable();

    SweepTable();
    EXPECT_EQ(SpawnManager::Active()->CoinsOnTable(), 0);
    EXPECT_EQ(looted, coins);
    EXPECT_EQ(Gold(), inCoins);
    EXPECT_EQ(PPFS::GetAlphaN(PlayerCurrency::PLAYER_GOLD_BALANCE), inCoins);
}

TEST_F(GameSceneTest, TheBalanceAndTheButtonsProgressSurviveARestart) {
    Boot();
    for (int i = 0; i < 3; ++i)
        TapButton();
    ASSERT_TRUE(StepUntil(CoinsLanded, 5.0));
    SweepTable();
    const BigNumber gold = Gold();
    const BigNumber presses = Currency().TotalButtonPresses();
    ASSERT_GT(gold, BigNumber::Zero());

    Restart();
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Currency().TotalButtonPresses(), presses);
    EXPECT_EQ(Object::Find("Balance")->GetComponent<Text>()->text, PlayerBalanceUI::GoldText(gold));
}

// A store damaged between two runs: every value outside its range reads as the game's default,
// with one error line naming its key, and the game still boots into a playable table.
TEST_F(GameSceneTest, DamagedStoredValuesReadAsTheirDefaultsWithOneLineEach) {
    Boot();
    UpgradeManager& upgrades = *UpgradeManager::Active();
    const std::string buttonLevel = upgrades.buttonValue_upgrade.titleEn() + "_UPGRADE_LEVEL";
    CompanionData& companion = CompanionManager::Instance()->allCompanions.front().data;
    const std::string companionLevel = companion.LevelKey(CurrentWorldId());
    constexpr int kLimit = std::numeric_limits<int>::max();
    struct Case {
        std::string key;
        std::function<void()> damage;
        std::function<bool()> readsDefault;
    };
    const std::vector<Case> cases = {
        {"PLAYER_GOLD_BALANCE_coeff",
         [] {
             PPFS::SetAlphaN(PlayerCurrency::PLAYER_GOLD_BALANCE, BigNumber(5.0));
             Prefs::SetFloat("PLAYER_GOLD_BALANCE_coeff", std::nanf(""));
         },
         [] { return PlayerCurrency::Active()->TotalCoinRawValueBalance().IsZero(); }},
        {"TOTAL_MONEY_SPENT",
         [] { PPFS::SetAlphaN(StatManager::TOTAL_MONEY_SPENT_KEY, BigNumber(-40.0)); },
         [] { return StatManager::Instance()->TotalMoneySpent().IsZero(); }},
        {buttonLevel, [&] { Prefs::SetInt(buttonLevel, -3); },
         [] { return UpgradeManager::Active()->buttonValue_upgrade.level() == 0; }},
        {companionLevel, [&] { Prefs::SetInt(companionLevel, kLimit); },
         [] {
             return CompanionManager::Instance()->allCompanions.front().data.CurrentLevel() == 0;
         }},
        {"SESSION_COUNT", [] { Prefs::SetInt(Sessions::SESSION_COUNT, kLimit); },
         [] { return Sessions::SessionNumber() == 1; }},
        {"TOTAL_PUSH_BUTTON_TAPS",
         [] { Prefs::SetInt(StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY, kLimit); },
         [] { return StatManager::TotalPushButtonTaps() == 0; }},
        {"ADS_REMOVED", [] { Prefs::SetInt(AdsManager::ADS_REMOVED, 7); },
         [] { return !AdsManager::IsAdsRemoved(); }},
    };
    for (const Case& c : cases)
        c.damage();
    Shutdown();

    Log::SetMuted(true);
    LogCapture log;
    Boot();
    Log::SetMuted(false);
    for (const Case& c : cases) {
        EXPECT_TRUE(c.readsDefault()) << c.key;
        EXPECT_EQ(log.Count(LogLevel::Error, "Store: " + c.key), 1) << c.key;
    }
    TapButton();
    EXPECT_TRUE(StepUntil(CoinsLanded, 5.0)) << "the damaged store stops the play";
}

TEST_F(GameSceneTest, TheButtonLevelsUpOnceItsPushesAreCounted) {
    Boot();
    Upgrade& button = *UpgradeManager::Active()->ButtonValueUpgrade();
    const int startLevel = button.level();
    const BigNumber startValue = UpgradeManager::Active()->GetCurrentPushValue();
    const int needed = static_cast<int>(button.CurrentCost().ToDouble());
    int taps = 0;
    while (button.level() == startLevel && taps < needed + 3) {
        TapButton();
        ++taps;
    }
    // The push that reaches the cost shows the ready look; the next one takes the level.
    EXPECT_EQ(button.level(), startLevel + 1);
    EXPECT_EQ(taps, needed + 1);
    EXPECT_GT(UpgradeManager::Active()->GetCurrentPushValue(), startValue);
    EXPECT_EQ(Currency().TotalButtonPresses(), BigNumber::Zero());
}

TEST_F(GameSceneTest, BoughtCompanionsPushAndCollectOnTheirOwn) {
    Boot();
    CountPushesAndLoot();
    FundCompanions();
    const Object* pusher = Object::Find("Button Pusher");
    EXPECT_TRUE(pusher == nullptr) << "shown before it was bought";

    BuyCompanion(CompanionType::ButtonPusher);
    EXPECT_EQ(Companion(CompanionType::ButtonPusher).level, 1);
    EXPECT_TRUE(Object::Find("Button Pusher") != nullptr);
    StepSeconds(6.0);
    EXPECT_GE(pushes, 2) << "the pusher does not push";
    EXPECT_EQ(looted, 0) << "nobody sweeps yet";

    BuyCompanion(CompanionType::CoinCollector);
    EXPECT_TRUE(Object::Find("Coin Collector") != nullptr);
    const BigNumber before = Gold();
    StepSeconds(20.0);
    EXPECT_GT(looted, 0) << "the collector does not collect";
    EXPECT_GT(Gold(), before);
}

TEST_F(GameSceneTest, CompanionsAndFallingCoinsCarryOnThroughABonusAreaAndBack) {
    Boot();
    NoFigurines();
    FundCompanions();
    BuyCompanion(CompanionType::ButtonPusher);
    FundCompanions();
    BuyCompanion(CompanionType::CoinCollector);
    CountPushesAndLoot();
    ScriptedInput::Tap(ButtonScreenPoint(), kFinger);
    world->Step();
    world->Step();
    ASSERT_GT(SpawnManager::Active()->CoinsOnTable(), 0) << "no coins in the air";

    // Away while the coins still fall with their colliders off, then back to the table.
    LevelManager* levels = LevelManager::Instance();
    levels->EnablePig();
    StepSeconds(1.0);
    levels->EnableCore();
    world->Step();
    ASSERT_TRUE(levels->CoreActive());

    StepSeconds(3.0);
    for (const LootableCurrency* coin : SpawnManager::Active()->spawnedCoinData) {
        EXPECT_GT(coin->transform().Position().y, 0.0f) << "a coin fell through the table";
    }
    pushes = 0;
    looted = 0;
    StepSeconds(10.0);
    EXPECT_GE(pushes, 2) << "the pusher stopped";
    EXPECT_GT(looted, 0) << "the collector stopped";
}

TEST_F(GameSceneTest, ANewWorldReloadsThroughTheLoadingSceneAndTheOldOnePaysPassively) {
    Boot();
    WorldManager* worlds = WorldManager::Active();
    const int required = worlds->allWorldData[1].requiredLevelToUnlock;
    Upgrade& button = *UpgradeManager::Active()->ButtonValueUpgrade();
    button.level() = required;
    button.Save();
    FundCompanions();
    BuyCompanion(CompanionType::ButtonPusher);
    FundCompanions();
    BuyCompanion(CompanionType::CoinCollector);
    const BigNumber income = TimeManager::Instance()->GetCPSForWorld(0);
    ASSERT_GT(income, BigNumber::Zero());

    worlds->LoadLastUnlockedWorld();
    world->Step();
    EXPECT_TRUE(LoadingManager::IsLoading());
    EXPECT_TRUE(LoadingManager::Instance()->loadingScreen->ActiveSelf());
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), GameScenes::kLoading);
    StepSeconds(0.4);
    EXPECT_GT(Pool::SpawnedCount(LoadingScene::kCoinTemplate), 0) << "the pipe spits no coins";
    ASSERT_TRUE(StepUntil([] { return !LoadingManager::IsLoading() && Playable(); }, 5.0));

    EXPECT_EQ(CurrentWorldId(), 1);
    const MeshRenderer* felt = Object::Find("Table")->GetComponent<MeshRenderer>();
    EXPECT_EQ(felt->sharedMaterial()->color(), WorldManager::Active()->allWorldData[1].groundColor);
    // The companions of the new world are not bought: only world 0 earns, every second.
    EXPECT_EQ(Companion(CompanionType::ButtonPusher).level, 0);
    EXPECT_TRUE(Object::Find("Button Pusher") == nullptr);
    EXPECT_EQ(TimeManager::Instance()->cpsIncome, income);
    world->Step();
    const BigNumber before = Gold();
    StepSeconds(3.0);
    EXPECT_EQ(Gold(), before + income * 3.0);
}

TEST_F(GameSceneTest, EachBoughtRunnerComesAndActsWithinItsInterval) {
    Boot();
    UpgradeManager* upgrades = UpgradeManager::Active();
    for (Upgrade* upgrade : {upgrades->Dynamite_upgrade(), upgrades->Hammer_upgrade(),
                             upgrades->Mole_upgrade(), upgrades->Bomber_upgrade()}) {
        upgrade->level() = 1;
        upgrade->Save();
    }
    Restart();
    std::vector<std::pair<std::string, double>> acts;
    Runner::OnActed.Subscribe(
        this, [&acts](const char* kind) { acts.emplace_back(kind, Time::timeAsDouble()); });
    const double start = Time::timeAsDouble();

    // The schedule: dynamite after 10 s, hammer 10 s later, mole 10 s later, bomber 15 s later;
    // each act follows its runner's arrival within a few seconds.
    StepSeconds(48.0);
    Runner::OnActed.UnsubscribeAll(this);

    const std::pair<const char*, double> expected[] = {
        {"dynamite", 10.0}, {"hammer", 20.0}, {"mole", 30.0}, {"bomber", 45.0}};
    ASSERT_EQ(acts.size(), 4u);
    for (size_t i = 0; i < acts.size(); ++i) {
        EXPECT_EQ(acts[i].first, expected[i].first);
        const double after = acts[i].second - start - expected[i].second;
        EXPECT_GE(after, 0.0) << acts[i].first;
        EXPECT_LE(after, 3.0) << acts[i].first;
    }
    EXPECT_EQ(Pool::SpawnedCount(PlayAreaTemplates::kDynamiteRunner), 0);
}

TEST_F(GameSceneTest, ATappedChestPaysItsCoinsIntoTheBalance) {
    Boot();
    UpgradeManager* upgrades = UpgradeManager::Active();
    upgrades->Specialchest_upgrade()->level() = 1;
    upgrades->SpawnSpecialChest(SpawnManager::Active()->GetSpawnTarget()->Position());
    StepSeconds(2.0);  // down on the felt, grown, its collider on
    const auto* chest = Object::FindObjectOfType<SpecialChestReward>();
    ASSERT_NE(chest, nullptr);
    const BigNumber payout = upgrades->GetCurrentPushValue() * chest->multiplier;
    ASSERT_GE(payout, BigNumber(1.0));
    const BigNumber before = Gold();

    ScriptedInput::Tap(ScreenPoint(chest->transform().Position()), kFinger);
    StepSeconds(1.5);
    // Coins worth the payout (what a fraction of the smallest coin leaves out) lie on the table.
    const BigNumber dropped = ValueOnTable();
    EXPECT_GT(dropped, payout - BigNumber(1.0));
    EXPECT_LE(dropped, payout);
    SweepTable();
    EXPECT_EQ(Gold(), before + dropped);
}

}  // namespace

// The game's windows end to end: the upgrades window bought with gold and with a rewarded video,
// and the offline reward offered on the next launch after a long time away.
namespace {

class GameWindowsTest : public GameFixture {
protected:
    void TearDown() override {
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnUpgradesWindowOpened.UnsubscribeAll(this);
        GameFixture::TearDown();
        Clock::SetOverride(std::nullopt);
    }

    static PlayerCurrency& Currency() { return *PlayerCurrency::Active(); }
    static BigNumber Gold() { return Currency().TotalCoinRawValueBalance(); }

    /// Opens the upgrades window with its HUD button and returns its cost rows.
    std::vector<UpgradeUI*> OpenUpgrades() {
        EXPECT_TRUE(Object::Find(Hud::kUpgradesButton)->GetComponent<Button>()->Click());
        world->Step();
        std::vector<UpgradeUI*> all;
        GUIManager::Active()->upgradesWindow->GetComponentsInChildren(all);
        std::vector<UpgradeUI*> rows;
        for (UpgradeUI* row : all) {
            if (row->upgradeUIType == UpgradeUIType::DisplayCost &&
                row->upgradeToDisplay != nullptr)
                rows.push_back(row);
        }
        return rows;
    }
    static UpgradeUI* RowOf(const std::vector<UpgradeUI*>& rows, const Upgrade* upgrade) {
        for (UpgradeUI* row : rows) {
            if (row->upgradeToDisplay == upgrade) return row;
        }
        return nullptr;
    }

    /// The value of the lootable coins on the table.
    static BigNumber ValueOnTable() {
        BigNumber total;
        for (const LootableCurrency* coin : SpawnManager::Active()->spawnedCoinData)
            total += coin->Data()->rawValue;
        return total;
    }
    static bool CoinsLanded() {
        for (const LootableCurrency* coin : SpawnManager::Active()->spawnedCoinData) {
            if (coin->transform().Position().y > 0.6f) return false;
        }
        return true;
    }
    /// What `value` comes to once split into coins.
    static BigNumber InCoins(const BigNumber& value) {
        BigNumber total;
        for (const auto& [coin, count] :
             PlayerWallet::Active()->ValueToCoins(value).CoinToSpawnData)
            total += coin->rawValue * static_cast<double>(count);
        return total;
    }
    /// Sweeps the table row by row with one finger until nothing is left on it.
    void SweepTable() {
        constexpr float kX = TableBuilder::kTableHalfWidth - 0.3f;
        for (int pass = 0; pass < 4 && SpawnManager::Active()->CoinsOnTable() > 0; ++pass) {
            for (float z = -3.0f; z <= 6.9f; z += 1.4f) {
                ScriptedInput::Drag(ScreenPoint({-kX, 0.0f, z}), ScreenPoint({kX, 0.0f, z}), 0.4f,
                                    kFinger);
                StepSeconds(0.45);
            }
            StepSeconds(0.5);
        }
    }

    /// Plays a few pushes, quits, lets 20 minutes pass and launches again.
    void LeaveFor20Minutes() {
        Boot();
        for (int i = 0; i < 3; ++i) {
            ScriptedInput::Tap(ButtonScreenPoint(), kFinger);
            StepSeconds(0.1);
        }
        StepSeconds(1.0);
        Shutdown();
        Clock::Advance(std::chrono::minutes(20));
        Boot();
        // A later launch opens the login calendar over the table too: this player shuts it.
        GUIManager::Active()->HideDailyLoginWindow();
    }
    static RankRewardUI* OfflineWindow() {
        GUIManager* gui = GUIManager::Active();
        if (!gui->IsOpen(GuiWindow::OfflineReward)) return nullptr;
        return gui->Window(GuiWindow::OfflineReward)->GetComponent<RankRewardUI>();
    }
    static Button* AdButton(const RankRewardUI& window) {
        std::vector<Button*> buttons;
        window.gameObject()->GetComponentsInChildren(buttons);
        for (Button* button : buttons) {
            if (button->gameObject()->name == RankRewardUI::kClaimWithAdPlacement) return button;
        }
        return nullptr;
    }
    /// Lands and sweeps the reward's coins; what they added to the balance.
    BigNumber LootTheReward(const BigNumber& before) {
        EXPECT_TRUE(StepUntil(CoinsLanded, 10.0));
        SweepTable();
        EXPECT_EQ(SpawnManager::Active()->CoinsOnTable(), 0);
        return Gold() - before;
    }

    int windowsOpened = 0;
};

TEST_F(GameWindowsTest, TheUpgradesWindowBuysALevelForItsPrice) {
    Boot();
    RevealEveryFeature();
    GameEventsManager::Instance()->OnUpgradesWindowOpened.Subscribe(
        this, std::function<void()>([this] { ++windowsOpened; }));
    Currency().AddMoney(BigNumber(1e6), true);
    world->Step();

    const std::vector<UpgradeUI*> rows = OpenUpgrades();
    EXPECT_TRUE(GUIManager::Active()->UpgradesWindowOn());
    EXPECT_EQ(windowsOpened, 1);
    UpgradeUI* row = nullptr;
    for (UpgradeUI* candidate : rows) {
        if (candidate->upgradeToDisplay->GetUpgradeStatus() == UpgradeStatus::Available &&
            UpgradeManager::Active()->FreeBuyUpgrade() != candidate->upgradeToDisplay) {
            row = candidate;
            break;
        }
    }
    ASSERT_NE(row, nullptr) << "no upgrade on sale";
    Upgrade& upgrade = *row->upgradeToDisplay;
    const int level = upgrade.level();
    const BigNumber price = upgrade.GetCostWithButtonValue();
    const BigNumber gold = Gold();
    ASSERT_GE(gold, price);

    ASSERT_TRUE(row->buyUpgradeButton->Click()) << "the buy button is not enabled";
    EXPECT_EQ(upgrade.level(), level + 1);
    EXPECT_EQ(Gold(), gold - price);
}

TEST_F(GameWindowsTest, TheFreeUpgradeCostsAVideoAndNoGold) {
    Boot();
    RevealEveryFeature();
    Prefs::SetInt("UPGRADES_OB", 1);
    // Gold enough to pay, so a level charged for would show.
    Currency().AddMoney(BigNumber(1e6), true);
    UpgradeManager* upgrades = UpgradeManager::Active();
    upgrades->RollNextFreeUpgrade();
    Upgrade* offered = upgrades->FreeBuyUpgrade();
    ASSERT_NE(offered, nullptr) << "no free upgrade offered";
    StepSeconds(1.0);  // the rewarded video loads

    const std::vector<UpgradeUI*> rows = OpenUpgrades();
    UpgradeUI* row = RowOf(rows, offered);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->freeBuyButton->ActiveSelf()) << "the free button is hidden";
    const int level = offered->level();
    const BigNumber gold = Gold();

    ASSERT_TRUE(row->freeBuyButton->GetComponent<Button>()->Click());
    EXPECT_TRUE(AdsManager::WatchingAd);
    EXPECT_EQ(offered->level(), level) << "paid before the video ended";
    ASSERT_TRUE(StepUntil([&] { return offered->level() != level; }, 20.0))
        << "the video never paid";
    EXPECT_EQ(offered->level(), level + 1);
    EXPECT_EQ(Gold(), gold);
    EXPECT_FALSE(AdsManager::WatchingAd);
}

TEST_F(GameWindowsTest, TwentyMinutesAwayOffersTheOfflineRewardPlainOrMultiplied) {
    for (const bool withAd : {false, true}) {
        SCOPED_TRACE(withAd ? "claimed with the ad" : "claimed plainly");
        LeaveFor20Minutes();
        RankRewardUI* window = OfflineWindow();
        ASSERT_NE(window, nullptr) << "no offline reward offered";
        const BigNumber reward = window->reward;
        ASSERT_GT(reward, BigNumber::Zero());
        const BigNumber before = Gold();

        BigNumber paid = reward;
        if (withAd) {
            // The ad pays the multiplier its label shows.
            const float multiplier = window->AdMultiplier();
            ASSERT_GT(multiplier, 1.0f);
            paid = reward * static_cast<double>(multiplier);
            EXPECT_NE(window->adClaimText->text.find(paid.ToString()), std::string::npos)
                << window->adClaimText->text;
            StepSeconds(1.0);  // the rewarded video loads
            ASSERT_TRUE(AdButton(*window)->Click());
            ASSERT_TRUE(StepUntil([] { return OfflineWindow() == nullptr; }, 20.0))
                << "the video never paid";
        } else {
            Button* claim = window->normalClaimButton->GetComponent<Button>();
            EXPECT_FALSE(window->normalClaimButton->ActiveSelf()) << "shown before its delay";
            StepSeconds(window->normalClaimShowDelay + 0.1);
            ASSERT_TRUE(window->normalClaimButton->ActiveSelf());
            ASSERT_TRUE(claim->Click());
            EXPECT_EQ(OfflineWindow(), nullptr);
        }
        // Coin values are summed in floating point: equal up to rounding of the last digit.
        const BigNumber looted = LootTheReward(before);
        const BigNumber expected = InCoins(paid);
        EXPECT_NEAR((looted / expected).ToDouble(), 1.0, 1e-9) << looted << " vs " << expected;
        // The next run starts on the same folder: one more launch, one more time away.
        Shutdown();
    }
}

TEST_F(GameWindowsTest, TheOfflineOfferReadsTheStoredButtonLevel) {
    // The offer is made while the scene's first frames still run: the stored level must be in
    // by then, and so must the passive income that is worked out from it.
    Boot();
    Upgrade& button = UpgradeManager::Active()->buttonValue_upgrade;
    button.level() = 20;
    button.Save();
    Shutdown();
    Clock::Advance(std::chrono::minutes(20));
    Boot();
    const UpgradeManager& upgrades = *UpgradeManager::Active();
    ASSERT_EQ(upgrades.buttonValue_upgrade.level(), 20);
    RankRewardUI* window = OfflineWindow();
    ASSERT_NE(window, nullptr) << "no offline reward offered";
    const BigNumber perSecond = upgrades.GetButtonValueRewardForLevel(20) *
                                static_cast<double>(OfflineManager::kButtonValueRatePerSecond);
    EXPECT_NEAR((window->reward / (perSecond * 1200.0)).ToDouble(), 1.0, 1e-3) << window->reward;
}

TEST_F(GameWindowsTest, TheShopShowsThePacksAtTheStoredButtonLevelFromTheStart) {
    Boot();
    Upgrade& button = UpgradeManager::Active()->buttonValue_upgrade;
    button.level() = 20;
    button.Save();
    Restart();
    StepSeconds(1.0);  // the purchase service is ready
    const ShopManager& shop = *ShopManager::Active();
    const BigNumber buttonValue = UpgradeManager::Active()->GetCurrentButtonValueReward();
    ASSERT_GT(shop.coinPackItems.size(), 1u);
    for (size_t pack = 1; pack < shop.coinPackItems.size(); ++pack) {
        const Text* reward = shop.coinPackItems[pack]->rewardDisplay;
        ASSERT_NE(reward, nullptr);
        const BigNumber amount =
            buttonValue * std::floor(shop.chestButtonValueMultipleToReward[pack]);
        EXPECT_EQ(reward->text, "x " + amount.ToString("F1")) << "pack " << pack;
    }
}

}  // namespace
