// The lifetime statistics: every total raised by its hub event, stored at once and announced
// with its new value; the level relays; the onboarding told before the count; the one-time
// conversions of older saves.
#include "goals/stat_manager.h"

#include <gtest/gtest.h>

#include "core/ppfs.h"
#include "goals/i_stat_onboarding.h"
#include "platform/engine/hook.h"
#include "progression/companion_data.h"
#include "progression/upgrade_scene.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Adds one StatManager to the upgrades and the hub of the scene. It is not created in a SetUp, so
// that a test can first store the totals and levels its start should find.
class StatsTest : public UpgradeScene {
protected:
    StatManager* StartStats() {
        stats = Object::Create("Stats")->AddComponent<StatManager>();
        Step();
        return stats;
    }
    /// The current value of the total stored under `key`, as the window and summary read it.
    BigNumber Shown(const char* key) const {
        for (const StatTotal& total : StatManager::AllTotals()) {
            // The keys are compared as text, because equal keys need not be the same pointer. A
            // key that is not listed fails the test and gives zero.
            if (std::string(total.key) == key) return total.read(*stats);
        }
        ADD_FAILURE() << key << " is not among the totals";
        return {};
    }

    StatManager* stats = nullptr;
};

/// Counts announcements of one notice while alive.
template <class T>
struct Heard {
    // The notices are static members of StatManager and outlive a test, so the destructor has to
    // take the callback off again; otherwise a later announcement would write into a vector that
    // is gone. Subscribing under its own address lets several of these listen side by side.
    explicit Heard(WorldEvent<T>& notice) : notice(notice) {
        notice.Subscribe(this, [this](T value) { values.push_back(value); });
    }
    ~Heard() { notice.UnsubscribeAll(this); }
    WorldEvent<T>& notice;
    std::vector<T> values;
};

struct CountCase {
    const char* key;
    WorldEvent<int>& notice;
    // A plain function pointer: the lambdas in the table capture nothing and get the hub passed
    // in.
    void (*raise)(GameEventsManager& hub);
};

// Each case first expects 0, so an event that leaked into a total further down the table is caught
// when that total's turn comes. The mission and collectible events carry null here, so counting
// them must not depend on what they point to.
TEST_F(StatsTest, EachTotalCountsItsEventStoresAndAnnouncesTheNewTotal) {
    const CountCase cases[] = {
        {StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY, StatManager::OnTotalPushButtonTapsUpdated,
         [](GameEventsManager& h) { h.OnButtonPressed.Raise(); }},
        {StatManager::TOTAL_PIGS_BOWLED_KEY, StatManager::OnTotalPigsBowledUpdated,
         [](GameEventsManager& h) { h.OnPigBowled.Raise(); }},
        {StatManager::TOTAL_PERFECT_PIGS_BOWLED_KEY, StatManager::OnTotalPerfectPigsBowledUpdated,
         [](GameEventsManager& h) { h.OnPerfectPigBowled.Raise(); }},
        {StatManager::TOTAL_BONUS_LEVELS_PLAYED_KEY, StatManager::OnTotalBonusLevelsPlayedUpdated,
         [](GameEventsManager& h) { h.OnBonusLevelPlayed.Raise(); }},
        {StatManager::TOTAL_PERFECT_BONUS_LEVELS_PLAYED_KEY,
         StatManager::OnTotalPerfectBonusLevelsPlayedUpdated,
         [](GameEventsManager& h) { h.OnPerfectBonusLevelPlayed.Raise(); }},
        {StatManager::TOTAL_ADS_WATCHED_KEY, StatManager::OnTotalAdsWatchedUpdated,
         [](GameEventsManager& h) { h.OnRewardAdWatched.Raise(); }},
        {StatManager::TOTAL_MISSIONS_COMPLETED_KEY, StatManager::OnTotalMissionsCompletedUpdated,
         [](GameEventsManager& h) { h.OnMissionCompleted.Raise(nullptr); }},
        {StatManager::TOTAL_SPECIAL_MISSIONS_COMPLETED_KEY,
         StatManager::OnTotalSpecialMissionsCompletedUpdated,
         [](GameEventsManager& h) { h.OnSpecialMissionCompleted.Raise(); }},
        {StatManager::TOTAL_DIAMONDS_COLLECTED_KEY, StatManager::OnTotalDiamondsLootedUpdated,
         [](GameEventsManager& h) { h.OnDiamondCollected.Raise(); }},
        {StatManager::TOTAL_CHESTS_COLLECTED_KEY, StatManager::OnTotalChestsLootedUpdated,
         [](GameEventsManager& h) { h.OnChestCollected.Raise(); }},
        {StatManager::TOTAL_COLLECTIBLES_LOOTED_KEY, StatManager::OnTotalCollectiblesLootedUpdated,
         [](GameEventsManager& h) { h.OnCollectibleLooted.Raise(nullptr); }},
        {StatManager::TOTAL_COLLECTIBLES_COMPLETED_KEY,
         StatManager::OnTotalCollectiblesCompletedUpdated,
         [](GameEventsManager& h) { h.OnCollectibleComplete.Raise(nullptr); }},
    };
    StartStats();
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh installation starts from nothing.
        EXPECT_EQ(Prefs::GetInt(c.key), 0);
        EXPECT_EQ(Shown(c.key), BigNumber::Zero());
        Heard<int> heard(c.notice);
        c.raise(*hub);
        c.raise(*hub);
        // The notices carry the new total, 1 and then 2, not the increase of 1 each time.
        EXPECT_EQ(heard.values, (std::vector<int>{1, 2}));
        // No step has run since the events, so each count has to be written as it happens.
        EXPECT_EQ(Prefs::GetInt(c.key), 2);
        EXPECT_EQ(Shown(c.key), BigNumber(2));
    }
    // Each event raised one total only.
    EXPECT_EQ(StatManager::TotalPushButtonTaps(), 2);
    EXPECT_EQ(stats->TotalAdsWatched(), 2);
    EXPECT_EQ(StatManager::TotalFlappyCoinsPlayed(), 0);
    EXPECT_EQ(stats->TotalMoneyCollected(), BigNumber::Zero());
}

TEST_F(StatsTest, MoneyTotalsAddTheAmountsAsBigNumbers) {
    StartStats();
    Heard<BigNumber> collected(StatManager::OnTotalMoneyCollectedUpdated);
    Heard<BigNumber> spent(StatManager::OnTotalMoneySpentUpdated);
    hub->OnAmountReceived.Raise(BigNumber(5));
    hub->OnAmountReceived.Raise(BigNumber(2.5, 4));  // 2.5T
    hub->OnAmountSpent.Raise(BigNumber(1.5, 1));
    ASSERT_EQ(collected.values.size(), 2u);
    // The 5 is far too small beside 2.5 x 1000^4 to show in the two decimals of 2.50T, so this
    // comparison is the one that would miss it.
    EXPECT_EQ(collected.values.back(), BigNumber(2.5, 4) + BigNumber(5));
    EXPECT_EQ(PPFS::GetAlphaN(StatManager::TOTAL_MONEY_COLLECTED_KEY).ToString(), "2.50T");
    // BigNumber(1.5, 1) is 1.5 x 1000, the same value as BigNumber(1500).
    EXPECT_EQ(spent.values, (std::vector<BigNumber>{BigNumber(1500)}));
    EXPECT_EQ(PPFS::GetAlphaN(StatManager::TOTAL_MONEY_SPENT_KEY), BigNumber(1500));
}

TEST_F(StatsTest, AFlappyGameAddsItsScoreThenOneGameEvenAtZero) {
    StartStats();
    std::vector<std::string> order;
    StatManager::OnTotalFlappyCoinScoreUpdated.Subscribe(
        this, [&](int total) { order.push_back("score " + std::to_string(total)); });
    StatManager::OnTotalFlappyCoinsPlayedUpdated.Subscribe(
        this, [&](int total) { order.push_back("games " + std::to_string(total)); });
    // Each game announces the score total first and the number of games second. The second game
    // scores 0, so the score stays at 12 but is announced again, and the game still counts.
    hub->OnFlappyCoinPlayed.Raise(12);
    hub->OnFlappyCoinPlayed.Raise(0);
    // The callbacks write to a local and the notices outlive the test, so they are taken off here.
    StatManager::OnTotalFlappyCoinScoreUpdated.UnsubscribeAll(this);
    StatManager::OnTotalFlappyCoinsPlayedUpdated.UnsubscribeAll(this);
    EXPECT_EQ(order, (std::vector<std::string>{"score 12", "games 1", "score 12", "games 2"}));
    EXPECT_EQ(Prefs::GetInt(StatManager::TOTAL_FLAPPY_COIN_SCORE_KEY), 12);
    EXPECT_EQ(Prefs::GetInt(StatManager::TOTAL_FLAPPY_COINS_PLAYED_KEY), 2);
}

TEST_F(StatsTest, TotalsStoredEarlierAreThereAtCreation) {
    Prefs::SetInt(StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY, 41);
    PPFS::SetAlphaN(StatManager::TOTAL_MONEY_SPENT_KEY, BigNumber(7.5, 2));
    // Marks the conversion of the button's past levels as done, so that it cannot add pushes to
    // the 41.
    Prefs::SetInt(StatManager::BUTTON_PUSHES_TRANSFERRED_KEY, 1);
    // Created without StartStats, whose step would hide a total that is loaded only in the first
    // frame.
    stats = Object::Create("Stats")->AddComponent<StatManager>();
    // Read before any first frame, so the achievements' set-up sees them.
    EXPECT_EQ(StatManager::TotalPushButtonTaps(), 41);
    EXPECT_EQ(stats->TotalMoneySpent(), BigNumber(7.5, 2));
    Step();
    hub->OnButtonPressed.Raise();
    EXPECT_EQ(Prefs::GetInt(StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY), 42);
}

TEST_F(StatsTest, LevelUpsAreRelayedForTheSevenUpgradesAndTwoCompanionsOnly) {
    CompanionData pusher;
    CompanionData collector;
    pusher.level = 4;
    collector.level = 9;
    stats = Object::Create("Stats")->AddComponent<StatManager>();
    // Set between creation and the step, so the manager has both companions before its first
    // frame.
    stats->buttonPusherCompanion = &pusher;
    stats->coinCollectorCompanion = &collector;
    Step();
    std::vector<std::string> relayed;
    const std::pair<const char*, WorldEvent<int>*> relays[] = {
        {"diamond", &StatManager::OnDiamondUpgradeLevelUp},
        {"hammer", &StatManager::OnHammerUpgradeLevelUp},
        {"dynamite", &StatManager::OnDynamiteUpgradeLevelUp},
        {"chest", &StatManager::OnSpecialChestUpgradeLevelUp},
        {"mole", &StatManager::OnMoleUpgradeLevelUp},
        {"earthquake", &StatManager::OnEarthquakeUpgradeLevelUp},
        {"bomber", &StatManager::OnBomberUpgradeLevelUp},
        {"pusher", &StatManager::OnButtonPusherCompanionLevelUp},
        {"collector", &StatManager::OnCoinCollectorCompanionLevelUp},
    };
    for (const auto& [name, relay] : relays) {
        relay->Subscribe(this, [&relayed, name = std::string(name)](int level) {
            relayed.push_back(name + " " + std::to_string(level));
        });
    }
    manager->mole_upgrade.level() = 7;
    // The button's own upgrade has no relay: its level-up must leave no entry in the list, though
    // its level can still be asked for below.
    manager->buttonValue_upgrade.level() = 30;
    hub->OnUpgradeLevelUp.Raise(&manager->mole_upgrade);
    hub->OnUpgradeLevelUp.Raise(&manager->buttonValue_upgrade);
    // Both companions are of the same type, so the relay has to be chosen by which object is
    // passed. Raising the collector first makes a mix-up show in the order as well.
    hub->OnCompanionLevelUp.Raise(&collector);
    hub->OnCompanionLevelUp.Raise(&pusher);
    for (const auto& [name, relay] : relays)
        relay->UnsubscribeAll(this);
    EXPECT_EQ(relayed, (std::vector<std::string>{"mole 7", "collector 9", "pusher 4"}));
    EXPECT_EQ(stats->GetMoleUpgradeLevel(), 7);
    EXPECT_EQ(stats->GetButtonUpgradeLevel(), 30);
}

/// An onboarding that notes what it is told, with the push total it saw at that moment.
class NotingOnboarding : public Behaviour, public IStatOnboarding {
public:
    // Registered in Awake, so the manager can find it once the component is added; the test takes
    // no step between creating it and raising the first event.
    void Awake() override { Hook<IStatOnboarding>::Register(this); }
    void PushButtonDone() override { Note("push"); }
    void LootDone() override { Note("loot"); }
    void UpgradesDone() override { Note("upgrade"); }
    void CompanionsDone() override { Note("companion"); }
    std::vector<std::string> told;

private:
    // The push total seen at this moment reveals the order: had a press been counted first, the
    // number would be one higher.
    void Note(const char* step) {
        told.push_back(std::string(step) + " at " +
                       std::to_string(StatManager::TotalPushButtonTaps()));
    }
};

TEST_F(StatsTest, FirstTimeActionsReachTheOnboardingBeforeTheyAreCounted) {
    StartStats();
    // Without an onboarding nothing is told and the counting goes on.
    hub->OnButtonPressed.Raise();
    auto* onboarding = Object::Create("Onboarding")->AddComponent<NotingOnboarding>();
    CompanionData companion;
    hub->OnButtonPressed.Raise();
    hub->OnAmountReceived.Raise(BigNumber(3));
    hub->OnUpgradeLevelUp.Raise(&manager->hammer_upgrade);
    hub->OnCompanionLevelUp.Raise(&companion);
    // One press came before the onboarding existed. The second is told at 1 and only then counted,
    // so the three steps after it see 2.
    EXPECT_EQ(onboarding->told, (std::vector<std::string>{"push at 1", "loot at 2", "upgrade at 2",
                                                          "companion at 2"}));
}

TEST_F(StatsTest, TheButtonsPastLevelsBecomePushesOncePerInstallation) {
    Prefs::SetInt(StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY, 5);
    manager->buttonValue_upgrade.level() = 12;
    const double cost = manager->buttonValue_upgrade.GetTotalCostUntilCurrent().ToDouble();
    // With a cost of zero, a missing conversion could not be told from a working one.
    ASSERT_GT(cost, 0.0);
    StartStats();
    // What the levels have cost so far is rounded up to whole pushes and added to the 5 already
    // stored: a cost of 99.2 would add 100 and make 105.
    const int converted = 5 + static_cast<int>(std::ceil(cost));
    EXPECT_EQ(StatManager::TotalPushButtonTaps(), converted);
    EXPECT_EQ(Prefs::GetInt(StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY), converted);
    EXPECT_EQ(Prefs::GetInt(StatManager::BUTTON_PUSHES_TRANSFERRED_KEY), 1);

    // The next start (a higher level by then) finds the mark and converts nothing.
    Object::Destroy(stats->gameObject());
    Step();
    // More levels than before, so a second conversion would show as a larger total.
    manager->buttonValue_upgrade.level() = 20;
    StartStats();
    EXPECT_EQ(StatManager::TotalPushButtonTaps(), converted);
}

TEST_F(StatsTest, OwnedCollectiblesBecomeTotalsOncePerInstallation) {
    StartStats();
    // Under, over and at the maximum: 25 pieces, two kinds complete.
    const CollectibleCount owned[] = {{3, 10}, {12, 10}, {10, 10}, {0, 10}};
    // Pieces past the maximum count in full: 3 + 12 + 10 + 0 = 25. A kind is complete at its
    // maximum or above, which holds for 12 of 10 and 10 of 10.
    stats->TransferCollectibleLegacyToNew(owned);
    EXPECT_EQ(stats->TotalCollectiblesLooted(), 25);
    EXPECT_EQ(stats->TotalCollectiblesCompleted(), 2);
    EXPECT_EQ(Prefs::GetInt(StatManager::TOTAL_COLLECTIBLES_LOOTED_KEY), 25);
    EXPECT_EQ(Prefs::GetInt(StatManager::TOTAL_COLLECTIBLES_COMPLETED_KEY), 2);
    // The same pieces again must add nothing; a repeated conversion would make 50 pieces and 4
    // complete kinds.
    stats->TransferCollectibleLegacyToNew(owned);
    EXPECT_EQ(stats->TotalCollectiblesLooted(), 25);
    EXPECT_EQ(stats->TotalCollectiblesCompleted(), 2);
}

}  // namespace
