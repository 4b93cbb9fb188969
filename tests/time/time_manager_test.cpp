/*
 * Runs a time manager frame by frame in a bare scene and checks its days and sessions, countdowns,
 * passive income and schedules. TimeScene builds the scene but steps no frame, so a test can fill
 * in preferences and fields before the manager's start reads them. TimeAdsScene adds an ads
 * manager and a scripted ad service, ticked by an input hook. Two kinds of time are moved apart:
 * StepSeconds runs frames for the countdowns, and Clock::Advance moves the date that decides days
 * and readiness. Clock and services are shared by the whole process, so TearDown puts them back.
 */
#include "time/time_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ab_testing_manager.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "core/ppfs.h"
#include "monetisation/ads_manager.h"
#include "monetisation/rewarded_inter_window.h"
#include "monetisation/shop_item_ui.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/pool/pool.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "progression/companion_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"
#include "rewards/boost_manager.h"
#include "support/services/scripted_ad_service.h"
#include "support/services/scripted_analytics_service.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"
#include "ui/gui_manager.h"

using namespace std::chrono;

namespace {

// Wednesday 23 December 2026, 10:53:09 UTC.
constexpr DateTime kNow{2026, 12, 23, 10, 53, 9};

// Drops the date and leaves the seconds since midnight. The manager's countdowns are DateTime
// values whose clock fields hold the time left, so 03:00:00 becomes 10800 s; a full 24 hours would
// read as 0.
seconds TimeOfDay(const DateTime& date) {
    return hours(date.hour) + minutes(date.minute) + seconds(date.second);
}

// Writes down the hub's daily notices in the order they come.
class DayListener : public Behaviour {
public:
    std::vector<std::string> notices;
    std::vector<DateTime> ticks;
    void Daily() { notices.push_back("daily"); }
    void Weekly() { notices.push_back("weekly"); }
    void Tick(DateTime countdown) { ticks.push_back(countdown); }
};

// The hub, the currency and a time manager whose fields a test sets before its first frame.
class TimeScene : public WorldFixture {
protected:
    TimeScene() {
        // No frame runs in here. The listener subscribes before the manager's first frame, which
        // may already raise a reset, and a test still has time to store a logout or set fields.
        Clock::SetOverride(kNow);
        Object* managers = Object::Create("Managers");
        hub = managers->AddComponent<GameEventsManager>();
        currency = managers->AddComponent<PlayerCurrency>();
        listener = managers->AddComponent<DayListener>();
        hub->OnDailyReset.Subscribe(listener, &DayListener::Daily);
        hub->OnWeeklyReset.Subscribe(listener, &DayListener::Weekly);
        hub->OnDailyTimerTick.Subscribe(listener, &DayListener::Tick);
        time = AddTimeManager("Time");
    }
    void SetUp() override {
        Pool::RegisterTemplate("FlyingChest", [] { return Object::Create("FlyingChest"); });
    }
    void TearDown() override {
        // The world goes first, so components being destroyed still reach the services and the
        // fixed clock. The temporary folder of TimeAdsScene lasts longer still: it is a member,
        // and goes with the fixture object after TearDown.
        WorldFixture::TearDown();
        Clock::SetOverride(std::nullopt);
        Services::Reset();
    }

    /// A time manager with a flight for the chest and one tap-tap runner.
    static TimeManager* AddTimeManager(const char* name) {
        auto* manager = Object::Create(name)->AddComponent<TimeManager>();
        // With one point a side, a chest starts at x = -6 or 6 whichever side is picked, and a
        // runner has just one place to appear.
        manager->leftPoints = {{-6.0f, 3.0f, 0.0f}};
        manager->rightPoints = {{6.0f, 3.0f, 0.0f}};
        manager->tapTapRunners = {[] { return Object::Create("TapTapRunner"); }};
        manager->tapTapRunner_SpawnPoints = {{1.0f, 0.0f, -4.0f}};
        return manager;
    }
    /// The logout stored on an earlier run.
    static void StoreLogout(const DateTime& date) {
        // The key's name says login, but the manager writes it when the app is paused and when a
        // day is reset, and compares its day with today's at the next start.
        PPFS::SetDateTime(TimeManager::LAST_LOGIN_DATE, date);
    }
    /// The table and the piggy-bank lane under a level manager.
    LevelManager* AddLevels() {
        auto* levels = Object::Create("Levels")->AddComponent<LevelManager>();
        levels->core = Object::Create("Core");
        levels->pig = Object::Create("Pig");
        return levels;
    }

    GameEventsManager* hub = nullptr;
    PlayerCurrency* currency = nullptr;
    DayListener* listener = nullptr;
    TimeManager* time = nullptr;
};

// The same with the game's services, a scripted ad service ticked every frame and the ads
// manager. No scheduled interstitial unless a test sets the interval.
class TimeAdsScene : public TimeScene {
protected:
    TimeAdsScene() {
        ServicesSetup setup;
        setup.dataFolder = dir.Path();
        Services::Configure(setup);
        auto service = std::make_unique<ScriptedAdService>();
        adService = service.get();
        Services::SetAds(std::move(service));
        world.AddInputHook([] { Services::Tick(1.0 / 60.0); });
        ads = Object::Create("Ads")->AddComponent<AdsManager>();
        // Turns the schedule off in effect (99999 s), so that no unasked interstitial joins the
        // counts. A test that wants one sets its own interval before StartWithAds.
        ABTestingManager::inter_time = "none";
    }
    /// Starts the scene until the ad service is up and its first ads are loaded.
    void StartWithAds() {
        StepFrames(3);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and its later checks may fail too.
        ASSERT_TRUE(ads->AdsInit);
    }
    /// A plain interstitial, shown and closed.
    void WatchInterstitial() {
        ads->ShowInter(nullptr, "");
        StepFrames(3);
    }

    TempDir dir;
    ScriptedAdService* adService = nullptr;
    AdsManager* ads = nullptr;
};

// [SECTION] Session and days

TEST_F(TimeScene, EachStartCountsOneSession) {
    EXPECT_EQ(TimeManager::SessionNumber(), 1) << "absent reads as 1";
    Step();
    EXPECT_EQ(Prefs::GetInt("SESSION_COUNT"), 1);
    EXPECT_TRUE(TimeManager::IsFirstLogin());

    // The old manager must be gone before the next one is added, or the new one counts as a second
    // manager. The stored count outlives it, which is how the next start arrives at 2.
    Object::Destroy(time->gameObject());
    Step();
    AddTimeManager("Time again");
    Step();
    EXPECT_EQ(TimeManager::SessionNumber(), 2);
    EXPECT_FALSE(TimeManager::IsFirstLogin());
}

TEST_F(TimeScene, ASecondTimeManagerLogsAnErrorAndTheFirstStays) {
    Log::SetMuted(true);
    // Muting stops the output but not the capture. No frame is needed: the error is logged while
    // the component is being added.
    LogCapture log;
    AddTimeManager("Clock2");
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("Multiple time managers exist! This: Clock2 and this: Time"));
    EXPECT_EQ(TimeManager::Instance(), time);
}

// Only the number of the day is compared. The 22nd against the 23rd is a new day, while 23
// November, or 23 December of the year before, counts as today and brings no reset.
TEST_F(TimeScene, ANewDayIsTheDayOfTheMonthChanging) {
    struct Case {
        const char* name;
        std::optional<DateTime> storedLogout;
        bool reset;
    };
    const Case cases[] = {
        {"fresh install", std::nullopt, true},
        {"earlier today", DateTime{2026, 12, 23, 0, 0, 1}, false},
        {"late yesterday", DateTime{2026, 12, 22, 23, 59, 59}, true},
        {"same day number a month ago", DateTime{2026, 11, 23, 18, 0, 0}, false},
        {"same day number a year ago", DateTime{2025, 12, 23, 9, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        if (c.storedLogout) StoreLogout(*c.storedLogout);
        listener->notices.clear();
        Object::Destroy(time->gameObject());
        Step();
        time = AddTimeManager("Time");
        Step();
        // One notice in all means no weekly one either, so this holds while the default
        // weeklyResetDay is not 3, the Wednesday of kNow.
        EXPECT_EQ(listener->notices.size(), c.reset ? 1u : 0u);
        if (c.reset) {
            EXPECT_EQ(PPFS::GetDateTime(TimeManager::LAST_LOGIN_DATE), kNow)
                << "a reset stores now as the last logout";
        }
        StepSeconds(3.0);
        EXPECT_EQ(listener->notices.size(), c.reset ? 1u : 0u) << "once per day";
    }
}

TEST_F(TimeScene, TheWeeklyResetDayRaisesTheWeeklyResetBeforeTheDailyOne) {
    ASSERT_EQ(kNow.DayOfWeek(), 3);
    // Yesterday's logout forces a daily reset in both rounds. With weeklyResetDay 3, equal to
    // kNow's Wednesday, the weekly notice comes first; with 0 it does not come.
    for (int day : {3, 0}) {
        SCOPED_TRACE(day);
        StoreLogout(kNow - hours(24));
        listener->notices.clear();
        Object::Destroy(time->gameObject());
        Step();
        time = AddTimeManager("Time");
        time->weeklyResetDay = day;
        Step();
        const std::vector<std::string> expected = day == 3
                                                      ? std::vector<std::string>{"weekly", "daily"}
                                                      : std::vector<std::string>{"daily"};
        EXPECT_EQ(listener->notices, expected);
    }
}

TEST_F(TimeScene, TheDailyCountdownTicksEverySecondAndRunsOnThroughMidnight) {
    // A logout earlier on the same day keeps the start from raising a reset, so the one daily
    // notice found further down can only come from midnight.
    StoreLogout(DateTime{2026, 12, 23, 8, 0, 0});
    Step();
    // 24:00:00 less 10:53:09 is 13:06:51. The start ticks at once to 13:06:50, and the ticks after
    // one and two seconds bring 13:06:48; the extra half second keeps the check clear of a tick.
    const seconds toMidnight = hours(24) - TimeOfDay(kNow);
    ASSERT_EQ(listener->ticks.size(), 1u) << "the first tick comes at start";
    EXPECT_EQ(TimeOfDay(listener->ticks[0]), toMidnight - seconds(1));
    EXPECT_EQ(time->DailyTimer(), listener->ticks[0]);
    StepSeconds(2.5);
    ASSERT_EQ(listener->ticks.size(), 3u);
    EXPECT_EQ(TimeOfDay(listener->ticks[2]), toMidnight - seconds(3));

    // Midnight passes: one reset, and the countdown is not restarted by it.
    Clock::Advance(toMidnight);
    listener->ticks.clear();
    StepSeconds(1.0);
    EXPECT_EQ(listener->notices, std::vector<std::string>{"daily"});
    ASSERT_EQ(listener->ticks.size(), 1u);
    // One more tick gives 13:06:47. The jump of the clock left the countdown alone, since it goes
    // by frames.
    EXPECT_EQ(TimeOfDay(listener->ticks[0]), toMidnight - seconds(4));
    EXPECT_EQ(time->LastLogoutDate().day, 24);
}

TEST_F(TimeScene, LeavingStoresNowAsTheLastLogout) {
    StoreLogout(DateTime{2026, 12, 23, 8, 0, 0});
    Step();
    Clock::Advance(minutes(5));
    world.SetPaused(true);
    EXPECT_EQ(PPFS::GetDateTime(TimeManager::LAST_LOGIN_DATE), kNow + minutes(5));
    Clock::Advance(minutes(5));
    world.Quit();
    EXPECT_EQ(time->LastLogoutDate(), kNow + minutes(10));
}

TEST_F(TimeScene, FreeSpinAndChestCountdownsShowTheTimeLeft) {
    time->freeSpinEveryX_Hours = 4;
    time->freeChestEveryX_Hours = 6;
    PPFS::SetDateTime(TimeManager::LAST_SPIN_TIME_PREFIX, kNow - hours(1));
    Step();
    // The last spin at 09:53:09 plus 4 hours is 13:53:09, so 3 hours are left. SpinTimerTick both
    // takes off a second and returns the result, hence 02:59:59.
    time->InitializeFreeSpinTimer();
    EXPECT_EQ(TimeOfDay(time->FreeSpinTimer()), hours(3));
    EXPECT_EQ(TimeOfDay(time->SpinTimerTick()), hours(3) - seconds(1));

    time->UpdateLastFreeSpinDate();
    EXPECT_EQ(PPFS::GetDateTime(TimeManager::LAST_SPIN_TIME_PREFIX), kNow);
    EXPECT_EQ(TimeOfDay(time->FreeSpinTimer()), hours(4));

    time->InitializeFreeChestTimer();  // never taken: a day ago, so long ready
    // With no stored date the last chest counts as 24 hours ago: 6 - 24 is -18 hours, which on a
    // 24-hour dial reads 06:00:00, the same as for a chest just taken.
    EXPECT_EQ(TimeOfDay(time->FreeChestTimer()), hours(6)) << "modulo 24 hours";
    time->UpdateLastFreeChestDate();
    EXPECT_EQ(TimeOfDay(time->FreeChestTimerTick()), hours(6) - seconds(1));
}

TEST_F(TimeScene, TheDailyBonusIsOfferedUntilPlayedToday) {
    auto* gui = Object::Create("GUI")->AddComponent<GUIManager>();
    gui->dailyBonusWindow = Object::Create("Daily Bonus");
    gui->dailyBonusButton_ComeBack = Object::Create("Come Back");
    // Starts hidden so that the check below can tell that CheckForBonusPromo showed it. The call
    // does more than answer: it also closes the window once the bonus is played.
    gui->dailyBonusButton_ComeBack->SetActive(false);
    Step();
    EXPECT_TRUE(time->CheckForBonusPromo()) << "never played";
    time->UpdateDailyBonusDate();
    gui->dailyBonusWindow->SetActive(true);
    EXPECT_FALSE(time->CheckForBonusPromo());
    EXPECT_FALSE(gui->IsOpen(GuiWindow::DailyBonus)) << "played today: the invitation goes";
    EXPECT_TRUE(gui->dailyBonusButton_ComeBack->ActiveSelf()) << "and the button says come back";
    // 10:53:09 plus 14 hours is 00:53:09 on the 24th: a new date is enough, a full day need not
    // pass.
    Clock::Advance(hours(14));
    EXPECT_TRUE(time->CheckForBonusPromo());
}

TEST_F(TimeScene, TheShopsFreeChestIsHandedItsTimeEverySecond) {
    time->freeChestEveryX_Hours = 4;
    PPFS::SetDateTime(TimeManager::LAST_CHEST_TIME_PREFIX, kNow - hours(1));
    Step();
    auto* chest = Object::Create("0 Coin Pack")->AddComponent<ShopItemUI>();
    chest->priceDisplay = Object::Create("Price")->AddComponent<Text>();
    // What the shop does at its start and at its first drawing.
    time->InitializeFreeChestTimer();
    chest->UpdatePriceUI(nullptr);
    ASSERT_EQ(ShopItemUI::RewardAdUI(), chest);
    EXPECT_EQ(chest->priceDisplay->text, "03:00:00");
    StepSeconds(2.5);
    EXPECT_EQ(chest->priceDisplay->text, "02:59:58");

    // Ready at the last chest plus four hours, not before.
    Clock::Advance(hours(3) - seconds(5));
    // Readiness goes by the clock, not by the countdown on show. Due at 13:53:09, the chest is not
    // ready at 13:53:04 and is ready five seconds later, although the frames have counted down
    // only a few seconds.
    StepSeconds(1.0);
    EXPECT_FALSE(chest->adReady);
    Clock::Advance(seconds(5));
    StepSeconds(1.0);
    EXPECT_TRUE(chest->adReady);
    EXPECT_EQ(chest->priceDisplay->text, "CLAIM");
}

// [SECTION] Passive income

TEST(IncomeOfWorldTest, AWorldEarnsAtTheSlowerCompanionOnceBothAreBought) {
    using Work = TimeManager::CompanionWork;
    constexpr CompanionType kCollector = CompanionType::CoinCollector;
    constexpr CompanionType kPusher = CompanionType::ButtonPusher;
    struct Case {
        const char* name;
        std::vector<Work> companions;
        double expected;
    };
    // A companion is given as type, level and speed. The income is the push value times the lower
    // speed, so 100 x min(2, 4) = 200 and 100 x 0.5 = 50. Level 0 means not bought, and one
    // missing companion makes the income zero.
    const Case cases[] = {
        {"both bought", {{kCollector, 3, 2.0f}, {kPusher, 5, 4.0f}}, 200.0},
        {"pusher slower", {{kCollector, 9, 8.0f}, {kPusher, 1, 0.5f}}, 50.0},
        {"pusher not bought", {{kCollector, 4, 3.0f}, {kPusher, 0, 4.0f}}, 0.0},
        {"collector not bought", {{kCollector, 0, 3.0f}, {kPusher, 2, 4.0f}}, 0.0},
        {"no companions", {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TimeManager::IncomeOfWorld(BigNumber(100.0), c.companions).ToDouble(),
                         c.expected);
    }
    const BigNumber huge(2.0, 40);
    EXPECT_EQ(TimeManager::IncomeOfWorld(huge, cases[0].companions), BigNumber(4.0, 40))
        << "far past a double's range";
}

TEST_F(TimeScene, PassiveIncomeIsPaidOnceASecondWithTheBalanceShownAtOnce) {
    Step();
    EXPECT_TRUE(time->cpsIncome.IsZero()) << "no companions, no income";
    // Set after the first frame, in which the manager works out its own income. Payment is by
    // whole seconds: 2.5 s pay 7 twice, which is 14 and not 17.5.
    time->cpsIncome = BigNumber(7.0);
    const BigNumber before = currency->TotalCoinRawValueBalance();
    StepSeconds(2.5);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), before + BigNumber(14.0));
}

TEST_F(TimeScene, OtherUnlockedWorldsEarnFromTheirOwnCompanions) {
    Services::SetAnalytics(std::make_unique<ScriptedAnalyticsService>());
    auto* upgrades = Object::Create("Upgrades")->AddComponent<UpgradeManager>();
    auto* companions = Object::Create("Companions")->AddComponent<CompanionManager>();
    ASSERT_EQ(companions->AllCompanionData().size(), 2u);
    // Worlds 0 and 1 are open and 1 is played; world 2 is locked.
    Prefs::SetInt(WorldManager::LAST_LOADED_WORLD_INDEX, 1);
    Object* worldsObject = Object::Create("Worlds");
    worldsObject->SetActive(false);
    auto* worlds = worldsObject->AddComponent<WorldManager>();
    worlds->allWorldData.assign(3, WorldData{});
    for (int i = 0; i < 3; ++i) {
        worlds->allWorldData[i].worldOrder = i;
        worlds->allWorldData[i].requiredLevelToUnlock = i < 2 ? 0 : 999;
    }
    worldsObject->SetActive(true);
    // Both companions bought everywhere, at different levels per world.
    for (CompanionData* companion : companions->AllCompanionData()) {
        // Levels 2, 5 and 8 for worlds 0, 1 and 2. They differ so that income taken from the wrong
        // world's key would not match the level 2 used below.
        for (int world = 0; world < 3; ++world)
            Prefs::SetInt(companion->LevelKey(world), 2 + 3 * world);
    }
    Step();

    // The expected income is built from the same parts: world 0's push value times the lower of
    // the two companions' values at level 2. The large start value only has to exceed both.
    float slower = 1e9f;
    for (CompanionData* companion : companions->AllCompanionData())
        slower = std::min(slower, companion->rewardEquation.GetFloatValue(2.0f));
    const BigNumber world0 = upgrades->GetPushValueForWorld(0) * static_cast<double>(slower);
    ASSERT_FALSE(world0.IsZero());
    EXPECT_EQ(time->cpsIncome, world0) << "world 1 is played, world 2 is locked";
    // With -1 no world is left out as the played one, so world 1 joins the sum; the locked world 2
    // stays out although its companions are bought.
    EXPECT_EQ(time->GetCPS(-1), world0 + time->GetCPSForWorld(1));

    const BigNumber before = currency->TotalCoinRawValueBalance();
    StepSeconds(1.5);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), before + world0) << "paid once a second";

    // A world whose pusher is not bought earns nothing.
    CompanionData* pusher = companions->Find(CompanionType::ButtonPusher);
    ASSERT_NE(pusher, nullptr);
    Prefs::SetInt(pusher->LevelKey(0), 0);
    EXPECT_TRUE(time->GetCPSForWorld(0).IsZero());
}

// [SECTION] Schedules

TEST_F(TimeScene, TheIntervalComesFromTheABValue) {
    struct Case {
        const char* value;
        float seconds;
    };
    const Case cases[] = {{"none", 99999.0f}, {"30s", 30.0f}, {"60s", 60.0f},
                          {"90s", 90.0f},     {"45s", 90.0f}, {"", 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Differs from the expected intervals, to show that the call refills the running timer as
        // well as setting the interval. An unknown value such as 45s falls back to 90.
        time->InterstitialTimer = 1.0f;
        time->UpdateTimerForAB(c.value);
        EXPECT_EQ(time->InterstitialEveryX(), c.seconds);
        EXPECT_EQ(time->InterstitialTimer, c.seconds);
    }
}

TEST_F(TimeScene, TheScheduledInterstitialWaitsForTheTableThenStartsOver) {
    ABTestingManager::inter_time = "30s";
    LevelManager* levels = AddLevels();
    Step();
    EXPECT_EQ(time->InterstitialEveryX(), 30.0f);
    levels->EnablePig();
    StepSeconds(20.0);
    // 30 - 20 leaves 10, so the countdown runs on under the pig lane; 15 s more take it below
    // zero. The turn is held until the table is back, and then the timer refills to 30.
    EXPECT_NEAR(time->InterstitialTimer, 10.0f, 0.1f);
    StepSeconds(15.0);
    EXPECT_LE(time->InterstitialTimer, 0.0f) << "due, but the pig lane is shown";
    levels->EnableCore();
    StepFrames(3);
    EXPECT_NEAR(time->InterstitialTimer, 30.0f, 0.1f);
}

TEST_F(TimeAdsScene, TheScheduledInterstitialShowsThroughTheAdsManagerButNotOnceAdsAreRemoved) {
    ABTestingManager::inter_time = "30s";
    AddLevels();
    StartWithAds();
    StepSeconds(29.0);
    EXPECT_TRUE(adService->showRequests.empty());
    StepSeconds(2.0);
    ASSERT_EQ(adService->showRequests.size(), 1u);
    EXPECT_EQ(adService->showRequests[0].adUnitId, ads->interstitialAdUnit);
    EXPECT_EQ(adService->showRequests[0].placement, "") << "a plain interstitial";
    EXPECT_EQ(ads->InterWatched, 1);

    AdsManager::SetAdsRemoved(true);
    // The next turn falls about 60 s after the start and the check below at about 62 s, so the
    // timer has refilled and stands near 28.
    StepSeconds(31.0);
    EXPECT_EQ(adService->showRequests.size(), 1u);
    EXPECT_GT(time->InterstitialTimer, 25.0f) << "the schedule started over all the same";
}

// The variant's turns alternate: a plain interstitial, then the coin-rain offer, whose close
// brings the rewarded interstitial that pours the rain. Without the boosts that turn is plain.
TEST_F(TimeAdsScene, TheCoinRainVariantAlternatesPlainInterstitialsWithThePaidRain) {
    // The start raises this to 2. In a first session the schedule would be held for 180 s, and no
    // turn would come within the times below.
    Prefs::SetInt(TimeManager::SESSION_COUNT, 1);
    ABTestingManager::inter_rain = "1";
    ABTestingManager::inter_time = "30s";
    AddLevels();
    RewardedInterWindow* offer =
        Object::Create("Coin Rain Offer")->AddComponent<RewardedInterWindow>();
    offer->rewardDisplay = offer->gameObject()->AddComponent<Text>();
    time->rewardInterWindow = offer->gameObject();
    BoostManager* boosts = Object::Create("Boosts")->AddComponent<BoostManager>();
    boosts->delayBetweenBoosts = 1e6f;
    StartWithAds();
    ASSERT_FALSE(TimeManager::IsFirstLogin());
    StepSeconds(31.0);
    ASSERT_EQ(adService->showRequests.size(), 1u);
    EXPECT_EQ(adService->showRequests[0].placement, "");
    EXPECT_FALSE(offer->IsShown());

    StepSeconds(31.0);
    ASSERT_TRUE(offer->IsShown()) << "the coin-rain turn announces the rain";
    EXPECT_EQ(offer->rewardDisplay->text, "<sprite=0> " + boosts->GetCoinRainReward().ToString());
    StepSeconds(5.0);
    EXPECT_EQ(adService->showRequests.size(), 1u) << "nothing until the player closes the offer";
    offer->HideWindow();
    // Closing the offer brings the ad, and the ad's closing brings the rain: the request is there
    // after two frames and the routine runs after three more.
    StepFrames(2);
    ASSERT_EQ(adService->showRequests.size(), 2u);
    EXPECT_EQ(adService->showRequests[1].placement, "rewarded inter coin rain");
    StepFrames(3);
    EXPECT_TRUE(boosts->IsRoutineRunning(boosts->coinRainRoutine)) << "the closed ad pays the rain";

    Object::Destroy(boosts->gameObject());
    // 62 s hold two turns of 30 s. The third request is the plain turn; the fourth would be the
    // coin rain's, and falls back to plain.
    StepSeconds(62.0);
    ASSERT_EQ(adService->showRequests.size(), 4u);
    EXPECT_EQ(adService->showRequests[3].placement, "") << "no boosts: a plain turn";
    EXPECT_FALSE(offer->IsShown());
}

TEST_F(TimeAdsScene, TheBannerIsAskedForAgainFiveSecondsAfterStart) {
    StartWithAds();
    ASSERT_TRUE(adService->IsBannerShowing(ads->bannerAdUnit));
    // Hidden by hand just after the start, so its return can only come from the repeated request:
    // not yet at about 4.55 s, there at 5.55 s.
    adService->HideBanner(ads->bannerAdUnit);
    StepSeconds(4.5);
    EXPECT_FALSE(adService->IsBannerShowing(ads->bannerAdUnit));
    StepSeconds(1.0);
    EXPECT_TRUE(adService->IsBannerShowing(ads->bannerAdUnit));
}

TEST_F(TimeAdsScene, TheRemoveAdsOfferComesFifteenSecondsAfterTheSecondInterstitialOnly) {
    Object* offer = Object::Create("Remove Ads Offer");
    time->removeAdsPromo = offer;
    StartWithAds();
    EXPECT_FALSE(offer->ActiveSelf()) << "hidden at start";
    WatchInterstitial();
    StepSeconds(20.0);
    EXPECT_FALSE(offer->ActiveSelf()) << "not after the first";

    // The wait starts at the second interstitial: hidden after 14.5 s, shown after 15.5 s. The
    // fixture's interval of none keeps scheduled interstitials from adding to InterWatched.
    WatchInterstitial();
    ASSERT_EQ(ads->InterWatched, 2);
    StepSeconds(14.5);
    EXPECT_FALSE(offer->ActiveSelf());
    StepSeconds(1.0);
    EXPECT_TRUE(offer->ActiveSelf());

    offer->SetActive(false);
    WatchInterstitial();
    StepSeconds(20.0);
    EXPECT_FALSE(offer->ActiveSelf()) << "once per session";
}

TEST_F(TimeAdsScene, NoRemoveAdsOfferWhenAdsWereRemovedMeanwhile) {
    Object* offer = Object::Create("Remove Ads Offer");
    time->removeAdsPromo = offer;
    StartWithAds();
    WatchInterstitial();
    WatchInterstitial();
    // The wait is already running here, so the removal has to be noticed when it ends, not only
    // when it begins.
    AdsManager::RemoveAds();
    StepSeconds(16.0);
    EXPECT_FALSE(offer->ActiveSelf());
}

TEST_F(TimeScene, TheCoinRainVariantHoldsAFirstSessionsScheduleForThreeMinutes) {
    ABTestingManager::inter_rain = "1";
    ABTestingManager::inter_time = "30s";
    Step();
    ASSERT_TRUE(TimeManager::IsFirstLogin());
    StepSeconds(170.0);
    EXPECT_EQ(time->InterstitialTimer, 30.0f) << "nothing counts before 180 s";
    // 170 + 20 is 190 s, ten past the hold, so the timer stands at 30 - 10 = 20.
    StepSeconds(20.0);
    EXPECT_NEAR(time->InterstitialTimer, 20.0f, 0.2f);

    AdsManager::WatchingAd = true;
    StepSeconds(5.0);
    EXPECT_NEAR(time->InterstitialTimer, 20.0f, 0.2f) << "the countdown stands while an ad plays";
}

TEST_F(TimeScene, FlyingChestsAndTapTapRunnersComeOnTheirIntervalsOverTheTable) {
    LevelManager* levels = AddLevels();
    int runnersBuilt = 0;
    std::vector<Object*> runners;
    time->tapTapRunners = {[&] {
        ++runnersBuilt;
        runners.push_back(Object::Create("TapTapRunner"));
        return runners.back();
    }};
    time->tapTapRunnerEveryX_Seconds = 90.0f;
    Step();

    StepSeconds(89.0);
    EXPECT_EQ(runnersBuilt, 0);
    StepSeconds(2.0);
    ASSERT_EQ(runnersBuilt, 1);
    EXPECT_EQ(runners[0]->transform().Parent(), &levels->core->transform());
    EXPECT_EQ(runners[0]->transform().Position(), glm::vec3(1.0f, 0.0f, -4.0f));
    EXPECT_FALSE(Pool::IsSpawned(runners[0])) << "runners are built fresh";

    AdsManager::WatchingAd = true;  // from 91 s to 150 s
    // The chest falls due somewhere in this stretch and is held, not dropped: it comes in the
    // first frame after the ad. The next runner would be due at 180 s, after the test ends.
    StepSeconds(59.0);
    EXPECT_EQ(Pool::SpawnedCount("FlyingChest"), 0) << "nothing appears over an ad";
    AdsManager::WatchingAd = false;
    Step();
    ASSERT_EQ(Pool::SpawnedCount("FlyingChest"), 1);
    const Object* chest = Object::Find("FlyingChest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->transform().Parent(), &levels->core->transform());
    const glm::vec3 start = chest->transform().Position();
    EXPECT_EQ(std::abs(start.x), 6.0f);
    EXPECT_NEAR(start.y, 3.0f, 0.5f);
}

TEST_F(TimeScene, WithoutFlightPointsOrRunnersNothingIsSentAndEachSaysSoOnce) {
    // The left points stay, so one empty side is enough to stop the flight. Each message is
    // counted over 250 s and must come exactly once, so repeating it at a later turn would fail.
    time->rightPoints.clear();
    time->tapTapRunner_SpawnPoints.clear();
    Log::SetMuted(true);
    LogCapture log;
    Step();
    StepSeconds(250.0);
    Log::SetMuted(false);
    EXPECT_EQ(log.Count(LogLevel::Error, "the flying chest has no template or no flight points"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no tap-tap runner templates"), 1);
    EXPECT_EQ(Pool::SpawnedCount("FlyingChest"), 0);
}

TEST_F(TimeScene, StartInitialisesTheUpgradesAndRunsTheirLoopAtItsIntervals) {
    AddLevels();
    auto* upgrades = Object::Create("Upgrades")->AddComponent<UpgradeManager>();
    // The name forms the key of the stored level, Dynamite_UPGRADE_LEVEL, so both have to be in
    // place before the first frame initialises the upgrades.
    upgrades->dynamite_upgrade.nameStrEn = "Dynamite";
    Prefs::SetInt("Dynamite_UPGRADE_LEVEL", 1);
    Pool::RegisterTemplate("DynamiteRunner", [] { return Object::Create("DynamiteRunner"); });
    time->dynamiteEveryX_Seconds = 3.0f;
    Step();
    EXPECT_EQ(upgrades->allUpgrades.size(), 7u) << "initialised by the time manager";
    EXPECT_EQ(upgrades->dynamite_upgrade.level(), 1);
    StepSeconds(2.5);
    EXPECT_EQ(Pool::SpawnedCount("DynamiteRunner"), 0);
    StepSeconds(1.0);
    EXPECT_EQ(Pool::SpawnedCount("DynamiteRunner"), 1);
}

}  // namespace
