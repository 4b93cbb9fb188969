/*
 * Runs the game's clocks: it keeps the dates of the last session, spin, chest and bonus, pays
 * passive income each second, and times ads, chests, runners and invitations. Start restores the
 * session date, initialises the managers it depends on and starts the repeating work, after which
 * PerSecondUpdates and the routines run side by side. Countdowns are stored as DateTime values
 * whose time of day is the time left. The ad routines count down the shared InterstitialTimer,
 * which ThrowInterstitial restarts for any caller. Stored dates are in UTC from FairClock.
 */
#include "time/time_manager.h"

#include <limits>

#include "bonus/flappy_coin_manager.h"
#include "bonus/pig_manager.h"
#include "bonus/rhythm_manager.h"
#include "core/ab_testing_manager.h"
#include "core/button_manager.h"
#include "core/fair_clock.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/material_manager.h"
#include "core/player_currency.h"
#include "core/ppfs.h"
#include "monetisation/ads_manager.h"
#include "monetisation/rewarded_inter_window.h"
#include "monetisation/shop_item_ui.h"
#include "monetisation/shop_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "playarea/flying_chest.h"
#include "playarea/tap_tap_reward.h"
#include "progression/companion_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"
#include "rewards/boost_manager.h"
#include "rewards/spin_manager.h"
#include "time/i_timer_notifications.h"
#include "ui/gui_manager.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace {

constexpr std::chrono::seconds kOneSecond{1};

// Drops the date part, which makes it the way to read a countdown: CountdownTo leaves the time
// left in these four fields.
std::chrono::milliseconds TimeOfDay(const DateTime& date) {
    return std::chrono::hours(date.hour) + std::chrono::minutes(date.minute) +
           std::chrono::seconds(date.second) + std::chrono::milliseconds(date.millisecond);
}

bool WatchingAd() {
    return AdsManager::WatchingAd;
}

/// The rewarded interstitial's reward: the boosts of that moment pour their rain.
void PayCoinRain() {
    // Looked up when the ad pays, since the boosts present when the offer opened may be gone by
    // then.
    if (BoostManager* boosts = BoostManager::Active()) boosts->CoinRain();
}

}  // namespace

void TimeManager::Awake() {
    const TimeManager* other = Instance();
    std::string duplicate;
    if (other != nullptr && other != this) {
        duplicate = "Multiple time managers exist! This: " + gameObject()->name +
                    " and this: " + other->gameObject()->name;
    }
    // The hooks follow only a successful registration, so a refused duplicate takes over none of
    // the four roles.
    if (Singleton<TimeManager>::Register(this, SingletonPolicy::LogError, duplicate)) {
        Hook<IShopTimers>::Register(this);
        Hook<IPassiveIncome>::Register(this);
        Hook<IBonusPromo>::Register(this);
        Hook<ISpinTimer>::Register(this);
    }
}

void TimeManager::Start() {
    // A count at the integer limit starts again rather than overflowing.
    Prefs::SetInt(SESSION_COUNT,
                  Prefs::GetIntIn(SESSION_COUNT, 0, std::numeric_limits<int>::max() - 1, 0) + 1);
    Services::Ads().OnInterstitialHidden.Subscribe(this, &TimeManager::OnInterstitialClosed);
    // The rhythm game's end is the day's bonus played.
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnBonusLevelPlayed.Subscribe(this, &TimeManager::UpdateDailyBonusDate);
    if (removeAdsPromo != nullptr) removeAdsPromo->SetActive(false);

    // Must be loaded before the first PerSecondUpdates, which compares its day with today's to
    // decide on a daily reset.
    lastLogoutDate = PPFS::GetDateTime(LAST_LOGIN_DATE);
    const DateTime logoutDay{lastLogoutDate.year, lastLogoutDate.month, lastLogoutDate.day};
    // Midnight after the last session's day, less the time of day now: at 18:30 the value reads
    // 05:30, the time left today, however old that session is.
    dailyResetTimer = CountdownTo(logoutDay + std::chrono::hours(24));

    // GetCPS below takes push values from the upgrade manager, so that manager is initialised
    // first.
    if (UpgradeManager* upgrades = UpgradeManager::Active()) upgrades->Initialize();
    if (MaterialManager* materials = MaterialManager::Instance()) materials->Initialize();
    if (ButtonManager* button = ButtonManager::Instance()) button->Initialize();
    if (RhythmManager* rhythm = RhythmManager::Instance()) rhythm->Initialize();

    cpsIncome = GetCPS(CurrentWorldId());
    InterstitialTimer = interEveryX_seconds;

    if (CheckForBonusPromo()) Invoke([this] { BonusLevelPopup(); }, bonusPromoDelay);
    if (CheckForPigPromo()) Invoke([this] { PigLevelPopup(); }, pigPromoDelay);
    if (CheckForFlappyPromo()) Invoke([this] { FlappyCoinPopup(); }, flappyCoinPromoDelay);

    // Called directly because the repeating call first fires after a second; this way the first
    // income is paid at once.
    PerSecondUpdates();
    InvokeRepeating([this] { PerSecondUpdates(); }, 1.0f, 1.0f);
    Invoke([this] { ShowBannerDelay(); }, 5.0f);

    if (rewardInterWindow != nullptr) rewardInterWindow->SetActive(false);
    // Comes before the routines start, as it sets the interval and restarts the countdown that
    // they use.
    UpdateTimerForAB(ABTestingManager::inter_time);
    // One ad routine or the other, never both: each would count down the same InterstitialTimer.
    StartRoutine(ABTestingManager::inter_rain == "1" ? RewardedInterLogic()
                                                     : ThrowInterstitialTimer());
    StartRoutine(FlyingChestLogic());
    StartRoutine(TapTapRunnerLogic());
    if (UpgradeManager* upgrades = UpgradeManager::Active()) {
        upgrades->StartRoutine(upgrades->UpgradeLogicTick(
            dynamiteEveryX_Seconds, hammerEveryX_Seconds, earthquakeEveryX_Seconds,
            moleEveryX_Seconds, bomberEveryX_Seconds, upgradeDelayOnLoopEnd_Seconds));
    }
}

void TimeManager::OnApplicationPause(bool paused) {
    // Only going into a pause counts; on return the stored date is left for PerSecondUpdates to
    // compare.
    if (paused) StoreLogout();
}

void TimeManager::OnApplicationQuit() {
    StoreLogout();
}

void TimeManager::OnDestroy() {
    Services::Ads().OnInterstitialHidden.UnsubscribeAll(this);
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnBonusLevelPlayed.Unsubscribe(this, &TimeManager::UpdateDailyBonusDate);
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Session and dates
// -----------------------------------------------------------------------------------------------

DateTime TimeManager::NowUtc() {
    DateTime now = FairClock::UtcNow();
    now.millisecond = 0;
    return now;
}

DateTime TimeManager::CountdownTo(const DateTime& date) {
    // Only the time of day of the result has a meaning. A wait of 4 hours begun at 15:20 is due at
    // 19:20; asked at 16:00 this gives 03:20, the time left.
    return date - TimeOfDay(NowUtc());
}

void TimeManager::StoreLogout() {
    // Field and stored value change together, since PerSecondUpdates compares the field and the
    // next Start reads the stored one.
    lastLogoutDate = NowUtc();
    PPFS::SetDateTime(LAST_LOGIN_DATE, lastLogoutDate);
}

void TimeManager::InitializeFreeSpinTimer() {
    // The date loaded here is also the one from which PerSecondUpdates works out the wheel's next
    // free spin.
    lastFreeSpinDate = PPFS::GetDateTime(LAST_SPIN_TIME_PREFIX);
    freeSpinTimer = CountdownTo(lastFreeSpinDate + std::chrono::hours(freeSpinEveryX_Hours));
}

void TimeManager::UpdateLastFreeSpinDate() {
    lastFreeSpinDate = NowUtc();
    PPFS::SetDateTime(LAST_SPIN_TIME_PREFIX, lastFreeSpinDate);
    freeSpinTimer = CountdownTo(lastFreeSpinDate + std::chrono::hours(freeSpinEveryX_Hours));
    if (ITimerNotifications* notifications = Hook<ITimerNotifications>::Get())
        notifications->ScheduleWheelNotificator(freeSpinEveryX_Hours);
}

DateTime TimeManager::SpinTimerTick() {
    // Does not look at the clock, so it stays right only when called once a second.
    freeSpinTimer -= kOneSecond;
    return freeSpinTimer;
}

void TimeManager::InitializeFreeChestTimer() {
    lastFreeChestDate = PPFS::GetDateTime(LAST_CHEST_TIME_PREFIX);
    freeChestTimer = CountdownTo(lastFreeChestDate + std::chrono::hours(freeChestEveryX_Hours));
}

void TimeManager::UpdateLastFreeChestDate() {
    lastFreeChestDate = NowUtc();
    PPFS::SetDateTime(LAST_CHEST_TIME_PREFIX, lastFreeChestDate);
    freeChestTimer = CountdownTo(lastFreeChestDate + std::chrono::hours(freeChestEveryX_Hours));
    // Comes after the new countdown is set, so that the refreshed shop can show it.
    if (ShopManager* shop = ShopManager::Active()) shop->UpdateUI();
    // With 04:00 left at 14:00 local time, the reminder is set for 18:00.
    if (ITimerNotifications* notifications = Hook<ITimerNotifications>::Get())
        // The reminder fires on the device's clock.
        notifications->ScheduleFreeChestNotification(Clock::LocalNow() + TimeOfDay(freeChestTimer));
}

DateTime TimeManager::FreeChestTimerTick() {
    freeChestTimer -= kOneSecond;
    return freeChestTimer;
}

void TimeManager::UpdateDailyBonusDate() {
    PPFS::SetDateTime(LAST_BONUS_DATE, NowUtc());
}

void TimeManager::PerSecondUpdates() {
    GameEventsManager* hub = GameEventsManager::Instance();
    dailyResetTimer -= kOneSecond;
    if (hub != nullptr) hub->OnDailyTimerTick.Raise(dailyResetTimer);

    // Only the day of the month counts: the 5th of one month and the 5th of the next are the
    // same day.
    if (lastLogoutDate.day != NowUtc().day) DailyReset();

    // The wheel and the chest get the moment they are due, worked out from the stored date, so a
    // countdown that drifted cannot change when they become free.
    if (SpinManager* wheel = SpinManager::Active())
        wheel->CheckForFreeSpin(lastFreeSpinDate + std::chrono::hours(freeSpinEveryX_Hours));
    if (ShopItemUI* freeChest = ShopItemUI::RewardAdUI())
        freeChest->CheckForFreeChest(lastFreeChestDate + std::chrono::hours(freeChestEveryX_Hours));

    if (!cpsIncome.IsZero()) {
        if (PlayerCurrency* currency = PlayerCurrency::Active())
            currency->AddMoney(cpsIncome, true);
    }
}

void TimeManager::DailyReset() {
    // Comes first for two reasons: it makes the stored day today's, so the next second does not
    // reset again even without a hub, and it makes the weekday tested below today's.
    StoreLogout();
    GameEventsManager* hub = GameEventsManager::Instance();
    if (hub == nullptr) return;
    if (lastLogoutDate.DayOfWeek() == weeklyResetDay) hub->OnWeeklyReset.Raise();
    hub->OnDailyReset.Raise();
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Passive income
// -----------------------------------------------------------------------------------------------

BigNumber TimeManager::IncomeOfWorld(const BigNumber& pushValue,
                                     std::span<const CompanionWork> companions) {
    // The slower of the two sets the pay. At a push value of 10, 2 pushes and 0.5 sweeps a second
    // give 10 * 0.5 = 5 a second. A kind that is absent keeps its 0, which makes the whole income
    // 0.
    float pusher = 0.0f;
    float collector = 0.0f;
    for (const CompanionWork& companion : companions) {
        // One companion without a level is enough for the world to earn nothing.
        if (companion.level <= 0) return BigNumber::Zero();
        if (companion.type == CompanionType::CoinCollector) {
            collector = companion.speedPerSec;
        } else {
            pusher = companion.speedPerSec;
        }
    }
    return pushValue * static_cast<double>(std::min(pusher, collector));
}

BigNumber TimeManager::GetCPS(int currentWorld) const {
    // An id outside 0 to lastWorld, such as -1, leaves no world out of the sum.
    const int lastWorld = WorldManager::LastWorldId();
    BigNumber sum;
    for (int world = 0; world <= lastWorld; ++world) {
        if (world != currentWorld) sum += GetCPSForWorld(world);
    }
    return sum;
}

BigNumber TimeManager::GetCPSForWorld(int worldId) const {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    const CompanionManager* companions = CompanionManager::Instance();
    if (upgrades == nullptr || companions == nullptr) return BigNumber::Zero();
    std::vector<CompanionWork> work;
    for (CompanionData* companion : companions->AllCompanionData()) {
        work.push_back({companion->Type, companion->GetLevelForWorld(worldId),
                        companion->SpeedPerSec_ForWorld(worldId)});
    }
    return IncomeOfWorld(upgrades->GetPushValueForWorld(worldId), work);
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Schedules
// -----------------------------------------------------------------------------------------------

void TimeManager::UpdateTimerForAB(const std::string& key) {
    // A key that matches none of these keeps the interval as it was, but the countdown still
    // restarts.
    if (key == "none") {
        // About 27.8 hours, longer than a usual session, so in practice no interstitial comes due.
        interEveryX_seconds = 99999.0f;
    } else if (key == "30s") {
        interEveryX_seconds = 30.0f;
    } else if (key == "60s") {
        interEveryX_seconds = 60.0f;
    } else if (key == "90s") {
        interEveryX_seconds = 90.0f;
    }
    InterstitialTimer = interEveryX_seconds;
}

void TimeManager::ThrowInterstitial() {
    // Asking for an interstitial restarts the schedule, whether or not one is shown.
    InterstitialTimer = interEveryX_seconds;
    if (AdsManager* ads = AdsManager::Active()) ads->ShowInter(nullptr, "");
}

Routine TimeManager::ThrowInterstitialTimer() {
    for (;;) {
        // The count is a field and not a local, so a ThrowInterstitial from elsewhere also puts
        // off the one due here.
        while (InterstitialTimer > 0.0f) {
            InterstitialTimer -= Time::deltaTime();
            co_await NextFrame{};
        }
        // A countdown that ends away from the table holds its ad until the table is back.
        co_await WaitUntil(CoreAreaActive);
        ThrowInterstitial();
        co_await NextFrame{};
        InterstitialTimer = interEveryX_seconds;
    }
}

Routine TimeManager::RewardedInterLogic() {
    for (;;) {
        // On a first login the first round waits for the time since the app started, not for
        // InterstitialTimer. The flag lets that happen once; later rounds use the countdown.
        if (IsFirstLogin() && !waitedFirstLoginDelay) {
            co_await WaitUntil(
                [] { return Time::realtimeSinceStartup() >= kFirstLoginInterDelay; });
            waitedFirstLoginDelay = true;
        } else {
            while (InterstitialTimer > 0.0f) {
                // Time spent watching an ad does not count towards the next one.
                if (!WatchingAd()) InterstitialTimer -= Time::deltaTime();
                co_await NextFrame{};
            }
        }
        co_await WaitUntil(CoreAreaActive);
        // FIXME(2026-12-23): wait, frame by frame, for a network connection once the platform
        // reports one; the device counts as connected until then.
        if (!showCoinRain) {
            // Rounds alternate: after this plain interstitial comes a coin rain offer, and after
            // the offer a plain one again.
            ThrowInterstitial();
            showCoinRain = true;
        } else {
            // The offer announces the rain; once the player has closed it, an interstitial pays
            // it. Without the boosts or the offer window the turn is a plain one.
            RewardedInterWindow* offer =
                rewardInterWindow != nullptr
                    ? rewardInterWindow->GetComponent<RewardedInterWindow>()
                    : nullptr;
            const BoostManager* boosts = BoostManager::Active();
            // This turn still ends with showCoinRain false, so a plain round follows just as after
            // a real offer.
            if (offer == nullptr || boosts == nullptr) {
                ThrowInterstitial();
            } else {
                offer->ShowWindow(boosts->GetCoinRainReward());
                co_await WaitWhile([offer] { return offer->IsShown(); });
                if (AdsManager* ads = AdsManager::Active())
                    ads->ShowInter(PayCoinRain, BoostManager::kRainPlacement);
                // This path calls ShowInter itself, so ThrowInterstitial has not restarted the
                // countdown. Left at or below 0, it would let the next round start without a wait.
                InterstitialTimer = interEveryX_seconds;
            }
            showCoinRain = false;
        }
        co_await WaitWhile(WatchingAd);
        // Never two rounds in one frame, even when nothing above had to wait.
        co_await NextFrame{};
    }
}

Routine TimeManager::FlyingChestLogic() {
    // SpawnFlyingChest draws an index from both lists, so an empty one would leave it no valid
    // index.
    if (!flyingChestPrefab.IsSet() || leftPoints.empty() || rightPoints.empty()) {
        Log::Error(
            "TimeManager: the flying chest has no template or no flight points; none "
            "will fly");
        co_return;
    }
    for (;;) {
        // The ad flag is checked on both sides of the delay: the wait does not begin during an ad,
        // and a chest that falls due during one is held until it ends.
        co_await WaitWhile(WatchingAd);
        co_await WaitForSeconds(flyingChestEveryX_Seconds);
        co_await WaitWhile(WatchingAd);
        SpawnFlyingChest();
    }
}

void TimeManager::SpawnFlyingChest() {
    // Draws 0 or 1, the upper bound being left out; the index draws below rely on the same rule.
    const bool leftToRight = Random::Range(0, 2) == 0;
    const std::vector<glm::vec3>& from = leftToRight ? leftPoints : rightPoints;
    const std::vector<glm::vec3>& to = leftToRight ? rightPoints : leftPoints;
    glm::vec3 start = from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
    // Only the start height varies; the target is a listed point as it stands.
    start.y += Random::Range(-minMaxYoffset, minMaxYoffset);
    Object* chest =
        Pool::Spawn(flyingChestPrefab, start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), CoreAreaRoot());
    if (chest == nullptr) return;
    const glm::vec3 target = to[static_cast<size_t>(Random::Range(0, static_cast<int>(to.size())))];
    if (FlyingChest* flying = chest->GetComponentInChildren<FlyingChest>()) {
        flying->Initialize(target);
    }
}

Routine TimeManager::TapTapRunnerLogic() {
    if (tapTapRunners.empty() || tapTapRunner_SpawnPoints.empty()) {
        Log::Error("TimeManager: no tap-tap runner templates or spawn points; none will run");
        co_return;
    }
    for (;;) {
        co_await WaitWhile(WatchingAd);
        co_await WaitForSeconds(tapTapRunnerEveryX_Seconds);
        co_await WaitWhile(WatchingAd);
        SpawnTapTapRunner();
    }
}

void TimeManager::SpawnTapTapRunner() {
    const Pool::Factory& build = tapTapRunners[static_cast<size_t>(
        Random::Range(0, static_cast<int>(tapTapRunners.size())))];
    const glm::vec3 point = tapTapRunner_SpawnPoints[static_cast<size_t>(
        Random::Range(0, static_cast<int>(tapTapRunner_SpawnPoints.size())))];
    // An empty factory and one that returns null end in the same error, and the routine goes on to
    // its next turn.
    Object* runner = build ? build() : nullptr;
    if (runner == nullptr) {
        Log::Error("TimeManager: a tap-tap runner template built nothing");
        return;
    }
    runner->transform().SetParent(CoreAreaRoot());
    runner->transform().SetPositionAndRotation(point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (TapTapReward* tapTap = runner->GetComponent<TapTapReward>()) tapTap->Init();
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Promotions
// -----------------------------------------------------------------------------------------------

bool TimeManager::CheckForBonusPromo() {
    // Compares days of the month only, like the daily reset. It does more than answer: when the
    // bonus was played today it also hides the window and turns off the button. A true result
    // leaves the button to BonusLevelPopup.
    if (PPFS::GetDateTime(LAST_BONUS_DATE).day != NowUtc().day) return true;
    if (GUIManager* gui = Singleton<GUIManager>::Get()) {
        gui->HideDailyBonusWindow();
        gui->DisableBonusButton();
    }
    return false;
}

namespace {

/// Whether the last unlocked world has reached `availableAtWorld` (a level that is not there is
/// never offered).
bool Unlocked(std::optional<int> availableAtWorld) {
    // Equality is enough: a level for world 2 opens as soon as the last unlocked id is 2. The
    // optional is tested before it is read.
    const WorldManager* worlds = WorldManager::Active();
    return availableAtWorld && worlds != nullptr &&
           worlds->GetLastUnlockedWorldId() >= *availableAtWorld;
}

std::optional<int> PigAvailableAtWorld() {
    const PigManager* pig = PigManager::Instance();
    return pig != nullptr ? std::optional<int>(pig->AvailableAtWorld()) : std::nullopt;
}

std::optional<int> FlappyAvailableAtWorld() {
    const FlappyCoinManager* flappy = FlappyCoinManager::Instance();
    return flappy != nullptr ? std::optional<int>(flappy->AvailableAtWorld()) : std::nullopt;
}

bool RhythmPlaying() {
    const RhythmManager* rhythm = RhythmManager::Instance();
    return rhythm != nullptr && rhythm->IsPlaying();
}

}  // namespace

bool TimeManager::CheckForPigPromo() {
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (!Unlocked(PigAvailableAtWorld())) {
        if (gui != nullptr) {
            gui->HidePigWindow();
            gui->DisablePigButton();
        }
        return false;
    }
    if (gui != nullptr) gui->EnablePigButton();
    return true;
}

bool TimeManager::CheckForFlappyPromo() {
    GUIManager* gui = Singleton<GUIManager>::Get();
    if (!Unlocked(FlappyAvailableAtWorld())) {
        if (gui != nullptr) {
            gui->HideFlappyCoinWindow();
            gui->DisableFlappyCoinButton();
        }
        return false;
    }
    if (gui != nullptr) gui->EnableFlappyCoinButton();
    return true;
}

// The invitations open over the table only, never over a bonus level being played.

void TimeManager::BonusLevelPopup() {
    // The bonus is checked again because the delay leaves time to play it after Start asked.
    if (RhythmPlaying() || !CoreAreaActive() || !CheckForBonusPromo()) return;
    if (GUIManager* gui = Singleton<GUIManager>::Get()) {
        gui->EnableBonusButton();
        gui->ShowDailyBonusWindow(false);
    }
}

void TimeManager::PigLevelPopup() {
    // When Start schedules this, the world check has already passed, so only the place is tested.
    if (PigAreaActive() || !CoreAreaActive()) return;
    if (GUIManager* gui = Singleton<GUIManager>::Get()) {
        gui->EnablePigButton();
        gui->ShowPigWindow();
    }
}

void TimeManager::FlappyCoinPopup() {
    if (!CoreAreaActive()) return;
    if (GUIManager* gui = Singleton<GUIManager>::Get()) {
        gui->EnableFlappyCoinButton();
        gui->ShowFlappyCoinWindow(false);
    }
}

void TimeManager::OnInterstitialClosed(const AdInfo&) {
    const AdsManager* ads = AdsManager::Active();
    // An exact match, not a minimum: with interBeforePromo at 3, a count of 4 no longer brings the
    // promo.
    if (ads == nullptr || ads->InterWatched != interBeforePromo) return;
    Invoke([this] { ShowRemoveAdsPromo(); }, removeAdsPromoDelay);
}

void TimeManager::ShowRemoveAdsPromo() {
    // Asked after the delay, during which the player may have bought the removal.
    if (AdsManager::IsAdsRemoved()) return;
    if (removeAdsPromo != nullptr) removeAdsPromo->SetActive(true);
}

void TimeManager::ShowBannerDelay() {
    if (AdsManager* ads = AdsManager::Active()) ads->ShowBaner();
}
