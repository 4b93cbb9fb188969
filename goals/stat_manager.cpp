/*
 * Keeps the lifetime totals in memory and in step with the saved store: hub events call the
 * private handlers, which pass the total, its key and its notice to Count, and Count adds, stores
 * and announces in that order. Awake loads the saved values, Start runs the one-time push
 * conversion and only then subscribes to the hub, and OnDestroy lets go again. Level-up events
 * take another path: the upgrade or companion is looked up by address in a relay table and its new
 * level is raised on the matching notice. The notices are static, so subscriptions outlive any one
 * manager and have to be removed explicitly.
 */
#include "goals/stat_manager.h"

#include "core/game_events_manager.h"
#include "core/ppfs.h"
#include "core/upgrade.h"
#include "goals/achievement.h"
#include "goals/i_stat_onboarding.h"
#include "platform/engine/hook.h"
#include "platform/store/prefs.h"
#include "progression/companion_data.h"
#include "progression/companion_manager.h"
#include "progression/upgrade_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// `total` plus a step of at least 0, held at the integer limit instead of wrapping round.
int CountOn(int total, int step) {
    // The comparison subtracts from the limit instead of adding first, because signed overflow is
    // undefined in C++. It relies on step being at least 0; a negative step would overflow the
    // subtraction itself. With total 2147483640 and step 10 the bound is 2147483637, so the result
    // is held at 2147483647.
    return total > std::numeric_limits<int>::max() - step ? std::numeric_limits<int>::max()
                                                          : total + step;
}

/// Adds `step` to an integer total, stores it under `key` and announces the new total.
void Count(int& total, const char* key, WorldEvent<int>& notice, int step = 1) {
    // The field is updated through the reference first, then the store, then the listeners, so a
    // listener that reads the total or the store during the notice finds the new value. A total
    // already at the limit is still stored and announced, unchanged.
    total = CountOn(total, step);
    Prefs::SetInt(key, total);
    notice.Raise(total);
}

// Overload for the money totals. It has no default step and applies no limit or sign check of its
// own. The value goes through PPFS rather than Prefs, matching the way Awake reads these two keys.
void Count(BigNumber& total, const char* key, WorldEvent<BigNumber>& notice,
           const BigNumber& amount) {
    total = total + amount;
    PPFS::SetAlphaN(key, total);
    notice.Raise(total);
}

/// Tells the onboarding about a first-time action, when one listens.
void Onboard(void (IStatOnboarding::*step)()) {
    // Without a registered onboarding the call does nothing. No record is kept here of steps
    // already told, so the handlers pass on each event, not just the first.
    if (IStatOnboarding* onboarding = Hook<IStatOnboarding>::Get()) (onboarding->*step)();
}

// Lets integer totals share the BigNumber signature of StatTotal::read. A double holds each 32-bit
// int exactly, so nothing is lost on the way.
BigNumber Whole(int total) {
    return BigNumber(static_cast<double>(total));
}

// A missing upgrade and one at level 0 give the same answer, so callers cannot tell them apart by
// this value.
int LevelOf(const Upgrade* upgrade) {
    return upgrade != nullptr ? upgrade->level() : 0;
}

}  // namespace

// Loading raises no notice, so a listener that needs the starting value has to read the total
// itself. Running this before anything else touches the totals matters: they start at 0, and a
// count made earlier would write that low value over the saved one.
void StatManager::Awake() {
    Singleton<StatManager>::Register(this, SingletonPolicy::Overwrite);
    totalPushButtonTaps = Prefs::GetCount(TOTAL_PUSH_BUTTON_TAPS_KEY);
    totalPigsBowled = Prefs::GetCount(TOTAL_PIGS_BOWLED_KEY);
    totalPerfectPigsBowled = Prefs::GetCount(TOTAL_PERFECT_PIGS_BOWLED_KEY);
    totalBonusLevelsPlayed = Prefs::GetCount(TOTAL_BONUS_LEVELS_PLAYED_KEY);
    totalPerfectBonusLevelsPlayed = Prefs::GetCount(TOTAL_PERFECT_BONUS_LEVELS_PLAYED_KEY);
    // The two money totals live in PPFS as BigNumber; reading them through Prefs would miss what
    // Count writes.
    totalMoneyCollected = PPFS::GetAmount(TOTAL_MONEY_COLLECTED_KEY);
    totalMoneySpent = PPFS::GetAmount(TOTAL_MONEY_SPENT_KEY);
    totalAdsWatched = Prefs::GetCount(TOTAL_ADS_WATCHED_KEY);
    totalMissionsCompleted = Prefs::GetCount(TOTAL_MISSIONS_COMPLETED_KEY);
    totalSpecialMissionsCompleted = Prefs::GetCount(TOTAL_SPECIAL_MISSIONS_COMPLETED_KEY);
    totalDiamondsCollected = Prefs::GetCount(TOTAL_DIAMONDS_COLLECTED_KEY);
    totalChestsCollected = Prefs::GetCount(TOTAL_CHESTS_COLLECTED_KEY);
    totalCollectiblesLooted = Prefs::GetCount(TOTAL_COLLECTIBLES_LOOTED_KEY);
    totalCollectiblesCompleted = Prefs::GetCount(TOTAL_COLLECTIBLES_COMPLETED_KEY);
    totalFlappyCoinScore = Prefs::GetCount(TOTAL_FLAPPY_COIN_SCORE_KEY);
    totalFlappyCoinsPlayed = Prefs::GetCount(TOTAL_FLAPPY_COINS_PLAYED_KEY);
    FindReferences();
}

void StatManager::Start() {
    // Repeats the search made in Awake, to pick up managers that were not available at that point.
    // References already set are left alone.
    FindReferences();
    // The upgrades load their levels at creation, so the button's are known by now.
    TransferButtonPushesLegacyToNew();
    // Comes last so that the converted pushes are in the total before this instance counts its
    // first button press.
    FollowHub(true);
}

// Leaves the hub before giving up the instance slot, so no hub event reaches this object once it
// is gone. If the hub has already disappeared, FollowHub returns at once and only the slot is
// released.
void StatManager::OnDestroy() {
    FollowHub(false);
    Singleton<StatManager>::Unregister(this);
}

void StatManager::FollowHub(bool follow) {
    GameEventsManager* hub = GameEventsManager::Instance();
    // The flag prevents a second subscription, which would count each event twice, and an
    // unsubscription without a prior one. With no hub the flag stays as it was, so a later call
    // can still succeed.
    if (hub == nullptr || follow == following) return;
    following = follow;
    // Generic because the hub's events carry different argument types. One list serves both
    // directions, so an event added below is both followed and left without a second list to
    // maintain.
    const auto on = [this, follow](auto& slot, auto handler) {
        if (follow) {
            slot.Subscribe(this, handler);
        } else {
            slot.Unsubscribe(this, handler);
        }
    };
    on(hub->OnButtonPressed, &StatManager::ButtonPressed);
    on(hub->OnUpgradeLevelUp, &StatManager::UpgradeLevelUp);
    on(hub->OnCompanionLevelUp, &StatManager::CompanionLevelUp);
    on(hub->OnPigBowled, &StatManager::PigBowled);
    on(hub->OnPerfectPigBowled, &StatManager::PerfectPigBowled);
    on(hub->OnBonusLevelPlayed, &StatManager::BonusLevelPlayed);
    on(hub->OnPerfectBonusLevelPlayed, &StatManager::PerfectBonusLevelPlayed);
    on(hub->OnAmountReceived, &StatManager::AmountReceived);
    on(hub->OnAmountSpent, &StatManager::AmountSpent);
    on(hub->OnRewardAdWatched, &StatManager::RewardAdWatched);
    on(hub->OnMissionCompleted, &StatManager::MissionCompleted);
    on(hub->OnSpecialMissionCompleted, &StatManager::SpecialMissionCompleted);
    on(hub->OnDiamondCollected, &StatManager::DiamondCollected);
    on(hub->OnChestCollected, &StatManager::ChestCollected);
    on(hub->OnCollectibleLooted, &StatManager::CollectibleLooted);
    on(hub->OnCollectibleComplete, &StatManager::CollectibleComplete);
    on(hub->OnFlappyCoinPlayed, &StatManager::FlappyCoinPlayed);
}

void StatManager::FindReferences() {
    if (UpgradeManager* upgrades = UpgradeManager::Active()) {
        // Fills a field only while it is null, so a reference assigned beforehand wins and
        // repeated calls change nothing. It stores the address of the manager's own member, so the
        // pointer is valid only as long as that manager lives.
        const auto take = [](Upgrade*& field, Upgrade& upgrade) {
            if (field == nullptr) field = &upgrade;
        };
        take(buttonUpgrade, upgrades->buttonValue_upgrade);
        take(diamondUpgrade, upgrades->diamond_upgrade);
        take(hammerUpgrade, upgrades->hammer_upgrade);
        take(dynamiteUpgrade, upgrades->dynamite_upgrade);
        take(specialChestUpgrade, upgrades->specialchest_upgrade);
        take(moleUpgrade, upgrades->mole_upgrade);
        take(earthquakeUpgrade, upgrades->earthquake_upgrade);
        take(bomberUpgrade, upgrades->bomber_upgrade);
    }
    if (CompanionManager* companions = CompanionManager::Instance()) {
        // The first entry found for each field is kept. Any type other than ButtonPusher falls to
        // the coin collector field, so a third companion type would need its own branch here. The
        // stored addresses point into the entries, which therefore have to stay in place while
        // they are referenced.
        for (CompanionEntry& entry : companions->allCompanions) {
            CompanionData*& field = entry.data.Type == CompanionType::ButtonPusher
                                        ? buttonPusherCompanion
                                        : coinCollectorCompanion;
            if (field == nullptr) field = &entry.data;
        }
    }
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Totals
//-------------------------------------------------------------------------------------------------

int StatManager::TotalPushButtonTaps() {
    // Instance() is null until a manager has registered in Awake, and the fallback lets callers
    // ask at any time. The static getters below follow the same pattern; a 0 from them can mean an
    // empty total or no manager.
    const StatManager* stats = Instance();
    return stats != nullptr ? stats->totalPushButtonTaps : 0;
}

int StatManager::TotalPigsBowled() {
    const StatManager* stats = Instance();
    return stats != nullptr ? stats->totalPigsBowled : 0;
}

int StatManager::TotalPerfectPigsBowled() {
    const StatManager* stats = Instance();
    return stats != nullptr ? stats->totalPerfectPigsBowled : 0;
}

int StatManager::TotalBonusLevelsPlayed() {
    const StatManager* stats = Instance();
    return stats != nullptr ? stats->totalBonusLevelsPlayed : 0;
}

int StatManager::TotalPerfectBonusLevelsPlayed() {
    const StatManager* stats = Instance();
    return stats != nullptr ? stats->totalPerfectBonusLevelsPlayed : 0;
}

int StatManager::TotalFlappyCoinsPlayed() {
    const StatManager* stats = Instance();
    return stats != nullptr ? stats->totalFlappyCoinsPlayed : 0;
}

int StatManager::TotalFlappyCoinScore() {
    const StatManager* stats = Instance();
    return stats != nullptr ? stats->totalFlappyCoinScore : 0;
}

std::span<const StatTotal> StatManager::AllTotals() {
    using S = const StatManager&;
    // Built once, on the first call, and kept for the rest of the program, so the returned span
    // stays valid. The lambdas capture nothing, which lets them convert to the plain function
    // pointer in StatTotal; being written inside a member function, they can read the private
    // fields. They take the manager as an argument, so the table holds no values and depends on no
    // instance.
    static const StatTotal totals[] = {
        {TOTAL_PUSH_BUTTON_TAPS_KEY, "stats_push_button_taps",
         [](S s) { return Whole(s.totalPushButtonTaps); }},
        {TOTAL_MONEY_COLLECTED_KEY, "stats_money_collected",
         [](S s) { return s.totalMoneyCollected; }},
        {TOTAL_MONEY_SPENT_KEY, "stats_money_spent", [](S s) { return s.totalMoneySpent; }},
        {TOTAL_ADS_WATCHED_KEY, "stats_ads_watched", [](S s) { return Whole(s.totalAdsWatched); }},
        {TOTAL_MISSIONS_COMPLETED_KEY, "stats_missions_completed",
         [](S s) { return Whole(s.totalMissionsCompleted); }},
        {TOTAL_SPECIAL_MISSIONS_COMPLETED_KEY, "stats_special_missions_completed",
         [](S s) { return Whole(s.totalSpecialMissionsCompleted); }},
        {TOTAL_DIAMONDS_COLLECTED_KEY, "stats_diamonds_collected",
         [](S s) { return Whole(s.totalDiamondsCollected); }},
        {TOTAL_CHESTS_COLLECTED_KEY, "stats_chests_collected",
         [](S s) { return Whole(s.totalChestsCollected); }},
        {TOTAL_COLLECTIBLES_LOOTED_KEY, "stats_collectibles_looted",
         [](S s) { return Whole(s.totalCollectiblesLooted); }},
        {TOTAL_COLLECTIBLES_COMPLETED_KEY, "stats_collectibles_completed",
         [](S s) { return Whole(s.totalCollectiblesCompleted); }},
        {TOTAL_PIGS_BOWLED_KEY, "stats_pigs_bowled", [](S s) { return Whole(s.totalPigsBowled); }},
        {TOTAL_PERFECT_PIGS_BOWLED_KEY, "stats_perfect_pigs_bowled",
         [](S s) { return Whole(s.totalPerfectPigsBowled); }},
        {TOTAL_BONUS_LEVELS_PLAYED_KEY, "stats_bonus_levels_played",
         [](S s) { return Whole(s.totalBonusLevelsPlayed); }},
        {TOTAL_PERFECT_BONUS_LEVELS_PLAYED_KEY, "stats_perfect_bonus_levels_played",
         [](S s) { return Whole(s.totalPerfectBonusLevelsPlayed); }},
        {TOTAL_FLAPPY_COINS_PLAYED_KEY, "stats_flappy_coins_played",
         [](S s) { return Whole(s.totalFlappyCoinsPlayed); }},
        {TOTAL_FLAPPY_COIN_SCORE_KEY, "stats_flappy_coin_score",
         [](S s) { return Whole(s.totalFlappyCoinScore); }},
    };
    return totals;
}

// This and the level getters below ask the upgrade at each call instead of keeping a copy, so they
// need no update when a level changes.
int StatManager::GetButtonUpgradeLevel() const {
    return LevelOf(buttonUpgrade);
}
int StatManager::GetDiamondUpgradeLevel() const {
    return LevelOf(diamondUpgrade);
}
int StatManager::GetHammerUpgradeLevel() const {
    return LevelOf(hammerUpgrade);
}
int StatManager::GetDynamiteUpgradeLevel() const {
    return LevelOf(dynamiteUpgrade);
}
int StatManager::GetSpecialChestUpgradeLevel() const {
    return LevelOf(specialChestUpgrade);
}
int StatManager::GetMoleUpgradeLevel() const {
    return LevelOf(moleUpgrade);
}
int StatManager::GetEarthquakeUpgradeLevel() const {
    return LevelOf(earthquakeUpgrade);
}
int StatManager::GetBomberUpgradeLevel() const {
    return LevelOf(bomberUpgrade);
}

//-------------------------------------------------------------------------------------------------
// Hub handlers
//-------------------------------------------------------------------------------------------------

void StatManager::ButtonPressed() {
    // The onboarding hears of the press before the total changes and its notice goes out.
    Onboard(&IStatOnboarding::PushButtonDone);
    Count(totalPushButtonTaps, TOTAL_PUSH_BUTTON_TAPS_KEY, OnTotalPushButtonTapsUpdated);
}

void StatManager::UpgradeLevelUp(Upgrade* upgrade) {
    // Told before the null check, so even an event without an upgrade completes this onboarding
    // step.
    Onboard(&IStatOnboarding::UpgradesDone);
    if (upgrade == nullptr) return;
    // Matching is by address, not by name. The button's upgrade is not in the table, so its
    // level-ups end here without a notice. The search stops at the first match, so an upgrade
    // referenced by two fields raises just the earlier notice.
    for (const auto& [relayed, relay] : UpgradeRelays()) {
        if (relayed == upgrade) {
            relay->Raise(upgrade->level());
            return;
        }
    }
}

void StatManager::CompanionLevelUp(CompanionData* companion) {
    Onboard(&IStatOnboarding::CompanionsDone);
    if (companion == nullptr) return;
    // Works like the upgrade relay: compared by address, first match only, and a companion that
    // neither field references is ignored.
    for (const auto& [relayed, relay] : CompanionRelays()) {
        if (relayed == companion) {
            relay->Raise(companion->level);
            return;
        }
    }
}

void StatManager::PigBowled() {
    Count(totalPigsBowled, TOTAL_PIGS_BOWLED_KEY, OnTotalPigsBowledUpdated);
}

void StatManager::PerfectPigBowled() {
    Count(totalPerfectPigsBowled, TOTAL_PERFECT_PIGS_BOWLED_KEY, OnTotalPerfectPigsBowledUpdated);
}

void StatManager::BonusLevelPlayed() {
    Count(totalBonusLevelsPlayed, TOTAL_BONUS_LEVELS_PLAYED_KEY, OnTotalBonusLevelsPlayedUpdated);
}

void StatManager::PerfectBonusLevelPlayed() {
    Count(totalPerfectBonusLevelsPlayed, TOTAL_PERFECT_BONUS_LEVELS_PLAYED_KEY,
          OnTotalPerfectBonusLevelsPlayedUpdated);
}

// The BigNumber total selects the money overload of Count, which stores through PPFS.
void StatManager::AmountReceived(const BigNumber& amount) {
    Onboard(&IStatOnboarding::LootDone);
    Count(totalMoneyCollected, TOTAL_MONEY_COLLECTED_KEY, OnTotalMoneyCollectedUpdated, amount);
}

void StatManager::AmountSpent(const BigNumber& amount) {
    Count(totalMoneySpent, TOTAL_MONEY_SPENT_KEY, OnTotalMoneySpentUpdated, amount);
}

void StatManager::RewardAdWatched() {
    Count(totalAdsWatched, TOTAL_ADS_WATCHED_KEY, OnTotalAdsWatchedUpdated);
}

// Only the fact of completion counts; the mission itself is not looked at, so a null one is
// counted too.
void StatManager::MissionCompleted(MissionData*) {
    Count(totalMissionsCompleted, TOTAL_MISSIONS_COMPLETED_KEY, OnTotalMissionsCompletedUpdated);
}

void StatManager::SpecialMissionCompleted() {
    Count(totalSpecialMissionsCompleted, TOTAL_SPECIAL_MISSIONS_COMPLETED_KEY,
          OnTotalSpecialMissionsCompletedUpdated);
}

void StatManager::DiamondCollected() {
    // The notice speaks of looted diamonds, but it carries this same collected total; the chest
    // handler below pairs its names the same way.
    Count(totalDiamondsCollected, TOTAL_DIAMONDS_COLLECTED_KEY, OnTotalDiamondsLootedUpdated);
}

void StatManager::ChestCollected() {
    Count(totalChestsCollected, TOTAL_CHESTS_COLLECTED_KEY, OnTotalChestsLootedUpdated);
}

void StatManager::CollectibleLooted(ICollectible*) {
    Count(totalCollectiblesLooted, TOTAL_COLLECTIBLES_LOOTED_KEY, OnTotalCollectiblesLootedUpdated);
}

void StatManager::CollectibleComplete(ICollectible*) {
    Count(totalCollectiblesCompleted, TOTAL_COLLECTIBLES_COMPLETED_KEY,
          OnTotalCollectiblesCompletedUpdated);
}

void StatManager::FlappyCoinPlayed(int score) {
    // A negative score is taken as 0, which keeps CountOn's requirement and stops the total from
    // falling. A play with score -3 adds nothing to the score but still counts as one play.
    totalFlappyCoinScore = CountOn(totalFlappyCoinScore, std::max(score, 0));
    totalFlappyCoinsPlayed = CountOn(totalFlappyCoinsPlayed, 1);
    // Written out instead of calling Count twice, so that both totals are updated and stored
    // before either notice is raised. A listener to the score notice that also reads the number of
    // plays therefore sees the current play included.
    Prefs::SetInt(TOTAL_FLAPPY_COIN_SCORE_KEY, totalFlappyCoinScore);
    Prefs::SetInt(TOTAL_FLAPPY_COINS_PLAYED_KEY, totalFlappyCoinsPlayed);
    OnTotalFlappyCoinScoreUpdated.Raise(totalFlappyCoinScore);
    OnTotalFlappyCoinsPlayedUpdated.Raise(totalFlappyCoinsPlayed);
}

//-------------------------------------------------------------------------------------------------
// Level relays
//-------------------------------------------------------------------------------------------------

std::vector<std::pair<Upgrade*, WorldEvent<int>*>> StatManager::UpgradeRelays() const {
    // A reference that was not found appears here as a null entry, so users of the table have to
    // rule out null before they compare. The table is built anew at each call and so reflects
    // references filled in since the last one.
    return {
        {diamondUpgrade, &OnDiamondUpgradeLevelUp},
        {hammerUpgrade, &OnHammerUpgradeLevelUp},
        {dynamiteUpgrade, &OnDynamiteUpgradeLevelUp},
        {specialChestUpgrade, &OnSpecialChestUpgradeLevelUp},
        {moleUpgrade, &OnMoleUpgradeLevelUp},
        {earthquakeUpgrade, &OnEarthquakeUpgradeLevelUp},
        {bomberUpgrade, &OnBomberUpgradeLevelUp},
    };
}

// Same form as the upgrade table, null entries included.
std::vector<std::pair<CompanionData*, WorldEvent<int>*>> StatManager::CompanionRelays() const {
    return {
        {buttonPusherCompanion, &OnButtonPusherCompanionLevelUp},
        {coinCollectorCompanion, &OnCoinCollectorCompanionLevelUp},
    };
}

// Searches for references first, so it can answer even when the upgrade manager appeared after
// Start. The name has to match exactly, and the button's upgrade is never returned because it is
// not in the relay table.
Upgrade* StatManager::RelayedUpgrade(std::string_view name) {
    FindReferences();
    for (const auto& [relayed, relay] : UpgradeRelays()) {
        if (relayed != nullptr && relayed->name == name) return relayed;
    }
    return nullptr;
}

CompanionData* StatManager::RelayedCompanion(std::string_view type) {
    FindReferences();
    for (const auto& [relayed, relay] : CompanionRelays()) {
        // The type is compared by its text form, so the caller's spelling has to equal what
        // ToString gives.
        if (relayed != nullptr && ToString(relayed->Type) == type) return relayed;
    }
    return nullptr;
}

void StatManager::SubscribeToUpgradeLevelUpCallback(Achievement* achi) {
    // The null check on the related upgrade is essential: unset references are null in the table,
    // and a null here would match them and hook the achievement to relays it has nothing to do
    // with.
    if (achi == nullptr || achi->relatedUpgrade == nullptr) return;
    // No search for references is made here, so an upgrade not yet found gets no subscription. The
    // loop goes on after a match, hooking each relay that refers to the same upgrade.
    for (const auto& [relayed, relay] : UpgradeRelays()) {
        if (relayed == achi->relatedUpgrade)
            relay->Subscribe(achi, &Achievement::OnRelatedUpgradeLevelUp);
    }
}

void StatManager::UnsubscribeToUpgradeLevelUpCallback(Achievement* achi) {
    if (achi == nullptr || achi->relatedUpgrade == nullptr) return;
    // Finds the relay through the achievement's present related upgrade, so that link and the
    // references must be the same as at subscription; otherwise the old hook stays until
    // UnsubscribeAll removes it.
    for (const auto& [relayed, relay] : UpgradeRelays()) {
        if (relayed == achi->relatedUpgrade)
            relay->Unsubscribe(achi, &Achievement::OnRelatedUpgradeLevelUp);
    }
}

void StatManager::SubscribeToCompanionLevelUpCallback(Achievement* achi) {
    if (achi == nullptr || achi->relatedCompanion == nullptr) return;
    for (const auto& [relayed, relay] : CompanionRelays()) {
        // Stops at the first match, unlike the upgrade version, so an achievement is hooked to one
        // companion relay at most.
        if (relayed == achi->relatedCompanion) {
            relay->Subscribe(achi, &Achievement::OnRelatedCompanionLevelUp);
            return;
        }
    }
}

void StatManager::UnsubscribeToCompanionLevelUpCallback(Achievement* achi) {
    if (achi == nullptr || achi->relatedCompanion == nullptr) return;
    // Walks the table in the same order as the subscription and stops at the same entry, so the
    // hook removed is the one that was made.
    for (const auto& [relayed, relay] : CompanionRelays()) {
        if (relayed == achi->relatedCompanion) {
            relay->Unsubscribe(achi, &Achievement::OnRelatedCompanionLevelUp);
            return;
        }
    }
}

void StatManager::UnsubscribeAll(const void* listener) {
    // Lists the integer notices by hand, so a new one has to be added here too, or its listeners
    // would stay subscribed after they are gone. The two money notices follow separately because
    // their WorldEvent type differs and cannot share this array.
    for (WorldEvent<int>* notice : {&OnTotalPushButtonTapsUpdated,
                                    &OnTotalPigsBowledUpdated,
                                    &OnTotalPerfectPigsBowledUpdated,
                                    &OnTotalBonusLevelsPlayedUpdated,
                                    &OnTotalPerfectBonusLevelsPlayedUpdated,
                                    &OnTotalAdsWatchedUpdated,
                                    &OnTotalMissionsCompletedUpdated,
                                    &OnTotalSpecialMissionsCompletedUpdated,
                                    &OnTotalDiamondsLootedUpdated,
                                    &OnTotalChestsLootedUpdated,
                                    &OnTotalCollectiblesLootedUpdated,
                                    &OnTotalCollectiblesCompletedUpdated,
                                    &OnTotalFlappyCoinScoreUpdated,
                                    &OnTotalFlappyCoinsPlayedUpdated,
                                    &OnDiamondUpgradeLevelUp,
                                    &OnHammerUpgradeLevelUp,
                                    &OnDynamiteUpgradeLevelUp,
                                    &OnSpecialChestUpgradeLevelUp,
                                    &OnMoleUpgradeLevelUp,
                                    &OnEarthquakeUpgradeLevelUp,
                                    &OnBomberUpgradeLevelUp,
                                    &OnButtonPusherCompanionLevelUp,
                                    &OnCoinCollectorCompanionLevelUp}) {
        notice->UnsubscribeAll(listener);
    }
    OnTotalMoneyCollectedUpdated.UnsubscribeAll(listener);
    OnTotalMoneySpentUpdated.UnsubscribeAll(listener);
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Conversions
//-------------------------------------------------------------------------------------------------

void StatManager::TransferButtonPushesLegacyToNew() {
    // Only the presence of the mark is tested. Without it each start would add the same pushes
    // again.
    if (Prefs::HasKey(BUTTON_PUSHES_TRANSFERRED_KEY)) return;
    // Start has already searched; this covers a direct call to this public method.
    if (buttonUpgrade == nullptr) FindReferences();
    // Without the button's upgrade there is nothing to convert yet; the mark waits for it.
    if (buttonUpgrade == nullptr) return;
    // One unit of cost counts as one push, and a part of a push is rounded up: a cost of 12.3
    // gives 13 pushes.
    const double pushes = std::ceil(buttonUpgrade->GetTotalCostUntilCurrent().ToDouble());
    // The space left below the integer limit. Clamping to it keeps both the cast and the addition
    // in range, since converting a double too large for int is undefined. With 2147483600 taps
    // already counted and 500 pushes to add, the room is 47 and the total ends at 2147483647.
    const double room = std::numeric_limits<int>::max() - totalPushButtonTaps;
    totalPushButtonTaps += static_cast<int>(std::clamp(pushes, 0.0, room));
    // The total is set before its mark, so the mark is not written ahead of the value it vouches
    // for.
    Prefs::SetInt(TOTAL_PUSH_BUTTON_TAPS_KEY, totalPushButtonTaps);
    Prefs::SetInt(BUTTON_PUSHES_TRANSFERRED_KEY, 1);
}

void StatManager::TransferCollectibleLegacyToNew(std::span<const CollectibleCount> collection) {
    // Each half has its own mark, so one can still run when the other is already done. The mark is
    // set even for an empty collection, so calling this before the owned counts are known would
    // use up the conversion for good. It also needs Awake to have run, because it adds to the
    // loaded total and writes the result back.
    if (!Prefs::HasKey(COLLECTIBLES_COLLECTED_TRANSFERRED_KEY)) {
        for (const CollectibleCount& kind : collection)
            totalCollectiblesLooted = CountOn(totalCollectiblesLooted, std::max(kind.owned, 0));
        Prefs::SetInt(TOTAL_COLLECTIBLES_LOOTED_KEY, totalCollectiblesLooted);
        Prefs::SetInt(COLLECTIBLES_COLLECTED_TRANSFERRED_KEY, 1);
    }
    if (!Prefs::HasKey(COLLECTIBLES_COMPLETED_TRANSFERRED_KEY)) {
        for (const CollectibleCount& kind : collection) {
            // Reaching the maximum is enough: 5 owned of 5 counts as one completed kind, 4 of 5 as
            // none, and 12 of 5 still as one.
            if (kind.owned >= kind.maxToComplete)
                totalCollectiblesCompleted = CountOn(totalCollectiblesCompleted, 1);
        }
        Prefs::SetInt(TOTAL_COLLECTIBLES_COMPLETED_KEY, totalCollectiblesCompleted);
        Prefs::SetInt(COLLECTIBLES_COMPLETED_TRANSFERRED_KEY, 1);
    }
}
