// The scene's clock. At start it counts the session and initialises the upgrades, the material
// style, the button (and through it the worlds) and the rhythm level; then, for the rest of the
// scene, it runs the once-a-second update (daily countdown, daily and weekly resets, free spin
// and free chest, passive income), the interstitial schedule, the flying chest, the tap-tap
// runner, the upgrades' runner loop and the one-off promotions. It also keeps the dates behind
// the free spin, the free chest and the daily bonus, and the moment the player last left.
//
// Dates are UTC to the second, stored through PPFS; a missing date reads as a day ago. A
// countdown is a date-time whose time of day is the time left.
//
// Index: [Session and dates] [Passive income] [Schedules] [Promotions]
#pragma once

#include "bonus/i_bonus_promo.h"
#include "core/big_number.h"
#include "core/sessions.h"
#include "monetisation/i_shop_timers.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/date_time.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"
#include "progression/companion_data.h"
#include "progression/i_passive_income.h"
#include "rewards/i_spin_timer.h"

#include <glm/vec3.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

class Object;
struct AdInfo;

class TimeManager : public Behaviour,
                    public Sessions,
                    public IShopTimers,
                    public IPassiveIncome,
                    public IBonusPromo,
                    public ISpinTimer {
public:
    static TimeManager* Instance() { return Singleton<TimeManager>::Get(); }

    static constexpr std::string_view LAST_BONUS_DATE = "LAST_BONUS_DATE";
    static constexpr std::string_view LAST_SPIN_TIME_PREFIX = "LAST_SPIN_TIME_PREFIX";
    static constexpr std::string_view LAST_CHEST_TIME_PREFIX = "LAST_CHEST_TIME_PREFIX";
    /// Real seconds from start-up before the first interstitial of a first session with the
    /// coin-rain variant.
    static constexpr float kFirstLoginInterDelay = 180.0f;

    /// Seconds left until the next scheduled interstitial.
    float InterstitialTimer = 120.0f;
    /// Seconds between scheduled interstitials (the A/B value "inter_time" can replace it).
    float interEveryX_seconds = 120.0f;
    /// Intervals of the upgrades' runner loop, and its pause at the end of each round (seconds).
    float upgradeDelayOnLoopEnd_Seconds = 60.0f;
    float dynamiteEveryX_Seconds = 10.0f;
    float hammerEveryX_Seconds = 10.0f;
    float earthquakeEveryX_Seconds = 10.0f;
    float moleEveryX_Seconds = 10.0f;
    float bomberEveryX_Seconds = 15.0f;
    /// Hours between free spins and between free chests.
    int freeSpinEveryX_Hours = 4;
    int freeChestEveryX_Hours = 4;

    /// The flying chest, its interval (seconds), the start and end points of its flight (world
    /// positions) and the random height offset of its start (world units, either way).
    ObjectTemplate flyingChestPrefab{"FlyingChest"};
    float flyingChestEveryX_Seconds = 120.0f;
    std::vector<glm::vec3> leftPoints;
    std::vector<glm::vec3> rightPoints;
    float minMaxYoffset = 0.5f;
    /// The tap-tap runner variants (built fresh, not pooled: a runner leaves for good), where
    /// they are placed (world positions) and their interval (seconds).
    std::vector<Pool::Factory> tapTapRunners;
    std::vector<glm::vec3> tapTapRunner_SpawnPoints;
    float tapTapRunnerEveryX_Seconds = 120.0f;

    /// The coin-rain offer window and the remove-ads offer.
    Object* rewardInterWindow = nullptr;
    Object* removeAdsPromo = nullptr;
    /// The day whose daily reset is also the weekly reset (Sunday = 0 … Saturday = 6).
    int weeklyResetDay = 0;
    /// The remove-ads offer follows the close of this session's interstitial of this count,
    /// after removeAdsPromoDelay seconds.
    int interBeforePromo = 2;
    float removeAdsPromoDelay = 15.0f;
    /// Seconds from start to the pig, daily-bonus and flappy pop-ups.
    float pigPromoDelay = 20.0f;
    float bonusPromoDelay = 45.0f;
    float flappyCoinPromoDelay = 60.0f;

    /// Passive income per second, worked out at start.
    BigNumber cpsIncome;
    /// The daily-reset countdown: its time of day is the time left to the next midnight UTC.
    DateTime dailyResetTimer;

    /// Logs an error for a second time manager (the first stays registered).
    void Awake() override;
    /// The start of the scene's clock, in the order the scene relies on.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    /// Stops following the ad service's interstitial closes.
    void OnDestroy() override;

    DateTime LastLogoutDate() const { return lastLogoutDate; }
    DateTime FreeSpinTimer() const { return freeSpinTimer; }
    DateTime DailyTimer() const { return dailyResetTimer; }
    DateTime FreeChestTimer() const override { return freeChestTimer; }
    float InterstitialEveryX() const { return interEveryX_seconds; }
    int FreeSpinEveryX_Hours() const override { return freeSpinEveryX_Hours; }

    // [SECTION] Session and dates

    /// The free spin (called by the spin wheel): loads the last one and recomputes its
    /// countdown; stores now as the last one and schedules the wheel reminder; one second off
    /// the countdown, returning it.
    void InitializeFreeSpinTimer() override;
    void UpdateLastFreeSpinDate() override;
    DateTime SpinTimerTick() override;
    /// The shop's free chest, likewise (the reminder is set for when the next one is ready).
    void InitializeFreeChestTimer() override;
    void UpdateLastFreeChestDate() override;
    DateTime FreeChestTimerTick() override;
    void RestartInterstitialTimer() override { InterstitialTimer = InterstitialEveryX(); }
    /// The daily bonus level paid out today.
    void UpdateDailyBonusDate();
    /// The once-a-second update: daily countdown, new-day check, free spin and chest, income.
    void PerSecondUpdates();

    // [SECTION] Passive income

    /// What one companion does in one world.
    struct CompanionWork {
        CompanionType type = CompanionType::ButtonPusher;
        int level = 0;
        /// Pushes (pusher) or collections (collector) per second at that level.
        float speedPerSec = 0.0f;
    };
    /// One world's income per second: `pushValue` times the slower of its pusher and its
    /// collector; zero while any of its companions is at level 0.
    static BigNumber IncomeOfWorld(const BigNumber& pushValue,
                                   std::span<const CompanionWork> companions);
    /// The income per second of every unlocked world but `currentWorld` (-1: all of them).
    BigNumber GetCPS(int currentWorld) const override;
    BigNumber GetCPSForWorld(int worldId) const override;

    // [SECTION] Schedules

    /// Sets the interstitial interval from the A/B value ("none", "30s", "60s", "90s"; anything
    /// else keeps it) and restarts the countdown.
    void UpdateTimerForAB(const std::string& key);
    /// Plain interstitials every interEveryX_seconds, each shown once the table is in view.
    Routine ThrowInterstitialTimer();
    /// Interstitials alternating between plain ones and ones announced by the coin-rain offer
    /// and paid with a coin rain; a first session waits kFirstLoginInterDelay for the first.
    Routine RewardedInterLogic();
    Routine FlyingChestLogic();
    Routine TapTapRunnerLogic();

    // [SECTION] Promotions

    /// Whether the daily bonus level can be offered today (else its window and button go).
    bool CheckForBonusPromo() override;
    bool CheckForPigPromo();
    bool CheckForFlappyPromo();
    void BonusLevelPopup();
    void PigLevelPopup();
    void FlappyCoinPopup();
    /// Shows the remove-ads offer, unless ads are already removed.
    void ShowRemoveAdsPromo();
    /// Asks the ads manager for the banner (called 5 s after start).
    void ShowBannerDelay();

private:
    /// Now in UTC, to the second.
    static DateTime NowUtc();
    /// `date` minus the current UTC time of day: the countdown to `date`'s time of day.
    static DateTime CountdownTo(const DateTime& date);
    void DailyReset();
    void StoreLogout();
    /// Asks for a plain interstitial; the schedule restarts from here.
    void ThrowInterstitial();
    /// The remove-ads offer follows the close of this session's interBeforePromo-th interstitial.
    void OnInterstitialClosed(const AdInfo& info);
    void SpawnFlyingChest();
    void SpawnTapTapRunner();

    DateTime lastFreeSpinDate;
    DateTime lastFreeChestDate;
    DateTime freeSpinTimer;
    DateTime freeChestTimer;
    DateTime lastLogoutDate;
    bool showCoinRain = false;
    bool waitedFirstLoginDelay = false;
};
