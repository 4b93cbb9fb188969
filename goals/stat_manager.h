// The player's lifetime statistics: pushes, money collected and spent, ads watched, missions,
// pickups, collectibles and bonus-level results. Each total follows one event of the hub, is
// written to the store the moment it changes and is announced with its new value through a
// class-level notice, which the achievements follow. The level-ups of seven upgrades and the two
// companions are relayed the same way, one notice each, with the new level. The first push, loot,
// upgrade and companion level are told to the onboarding (IStatOnboarding), and two older forms
// of saved progress are turned into totals once per installation.
//
// Index: [Keys] [Notices] [Totals] [Conversions]
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"
#include "platform/events/event.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

class Achievement;
class CompanionData;
class ICollectible;
class MissionData;
class StatManager;
class Upgrade;

/// One kind of collectible as the one-time conversion sees it.
struct CollectibleCount {
    int owned = 0;
    int maxToComplete = 0;
};

/// A lifetime total by its stored key, for the statistics window and the run summary.
struct StatTotal {
    const char* key;
    /// The phrase of its label in the statistics window.
    const char* phrase;
    /// Its current value.
    BigNumber (*read)(const StatManager& stats);
};

class StatManager : public Behaviour {
public:
    /// The live instance: the latest one created takes the slot.
    static StatManager* Instance() { return Singleton<StatManager>::Get(); }

    //---------------------------------------------------------------------------------------------
    // [SECTION] Keys
    //---------------------------------------------------------------------------------------------

    static constexpr const char* TOTAL_PUSH_BUTTON_TAPS_KEY = "TOTAL_PUSH_BUTTON_TAPS";
    static constexpr const char* TOTAL_PIGS_BOWLED_KEY = "TOTAL_PIGS_BOWLED";
    static constexpr const char* TOTAL_PERFECT_PIGS_BOWLED_KEY = "TOTAL_PERFECT_PIGS_BOWLED";
    static constexpr const char* TOTAL_BONUS_LEVELS_PLAYED_KEY = "TOTAL_BONUS_LEVELS_PLAYED";
    static constexpr const char* TOTAL_PERFECT_BONUS_LEVELS_PLAYED_KEY =
        "TOTAL_PERFECT_BONUS_LEVELS_PLAYED";
    static constexpr const char* TOTAL_MONEY_COLLECTED_KEY = "TOTAL_MONEY_COLLECTED";
    static constexpr const char* TOTAL_MONEY_SPENT_KEY = "TOTAL_MONEY_SPENT";
    static constexpr const char* TOTAL_ADS_WATCHED_KEY = "TOTAL_ADS_WATCHED";
    static constexpr const char* TOTAL_MISSIONS_COMPLETED_KEY = "TOTAL_MISSIONS_COMPLETED";
    static constexpr const char* TOTAL_SPECIAL_MISSIONS_COMPLETED_KEY =
        "TOTAL_SPECIAL_MISSIONS_COMPLETED";
    static constexpr const char* TOTAL_DIAMONDS_COLLECTED_KEY = "TOTAL_DIAMONDS_COLLECTED";
    static constexpr const char* TOTAL_CHESTS_COLLECTED_KEY = "TOTAL_CHESTS_COLLECTED";
    static constexpr const char* TOTAL_COLLECTIBLES_LOOTED_KEY = "TOTAL_COLLECTIBLES_LOOTED_KEY";
    static constexpr const char* TOTAL_COLLECTIBLES_COMPLETED_KEY = "TOTAL_COLLECTIBLES_COMPLETED";
    static constexpr const char* TOTAL_FLAPPY_COIN_SCORE_KEY = "TOTAL_FLAPPY_COIN_SCORE";
    static constexpr const char* TOTAL_FLAPPY_COINS_PLAYED_KEY = "TOTAL_FLAPPY_COINS_PLAYED";

    /// One-time conversion marks (1 once done; only their presence counts).
    static constexpr const char* BUTTON_PUSHES_TRANSFERRED_KEY = "BUTTON_PUSHES_TRANSFERRED";
    static constexpr const char* COLLECTIBLES_COLLECTED_TRANSFERRED_KEY =
        "COLLECTIBLES_COLLECTED_TRANSFERRED";
    static constexpr const char* COLLECTIBLES_COMPLETED_TRANSFERRED_KEY =
        "COLLECTIBLES_COMPLETED_TRANSFERRED";

    //---------------------------------------------------------------------------------------------
    // [SECTION] Notices (class-level; each carries the new total or level)
    //---------------------------------------------------------------------------------------------

    static inline WorldEvent<int> OnTotalPushButtonTapsUpdated;
    static inline WorldEvent<int> OnTotalPigsBowledUpdated;
    static inline WorldEvent<int> OnTotalPerfectPigsBowledUpdated;
    static inline WorldEvent<int> OnTotalBonusLevelsPlayedUpdated;
    static inline WorldEvent<int> OnTotalPerfectBonusLevelsPlayedUpdated;
    static inline WorldEvent<BigNumber> OnTotalMoneyCollectedUpdated;
    static inline WorldEvent<BigNumber> OnTotalMoneySpentUpdated;
    static inline WorldEvent<int> OnTotalAdsWatchedUpdated;
    static inline WorldEvent<int> OnTotalMissionsCompletedUpdated;
    static inline WorldEvent<int> OnTotalSpecialMissionsCompletedUpdated;
    static inline WorldEvent<int> OnTotalDiamondsLootedUpdated;
    static inline WorldEvent<int> OnTotalChestsLootedUpdated;
    static inline WorldEvent<int> OnTotalCollectiblesLootedUpdated;
    static inline WorldEvent<int> OnTotalCollectiblesCompletedUpdated;
    static inline WorldEvent<int> OnTotalFlappyCoinScoreUpdated;
    static inline WorldEvent<int> OnTotalFlappyCoinsPlayedUpdated;

    static inline WorldEvent<int> OnDiamondUpgradeLevelUp;
    static inline WorldEvent<int> OnHammerUpgradeLevelUp;
    static inline WorldEvent<int> OnDynamiteUpgradeLevelUp;
    static inline WorldEvent<int> OnSpecialChestUpgradeLevelUp;
    static inline WorldEvent<int> OnMoleUpgradeLevelUp;
    static inline WorldEvent<int> OnEarthquakeUpgradeLevelUp;
    static inline WorldEvent<int> OnBomberUpgradeLevelUp;
    static inline WorldEvent<int> OnButtonPusherCompanionLevelUp;
    static inline WorldEvent<int> OnCoinCollectorCompanionLevelUp;

    // The upgrades and companions whose levels are relayed (the button's is read, not relayed).
    // Those left unset are taken from the scene's upgrade and companion managers.
    Upgrade* buttonUpgrade = nullptr;
    Upgrade* diamondUpgrade = nullptr;
    Upgrade* hammerUpgrade = nullptr;
    Upgrade* dynamiteUpgrade = nullptr;
    Upgrade* specialChestUpgrade = nullptr;
    Upgrade* moleUpgrade = nullptr;
    Upgrade* earthquakeUpgrade = nullptr;
    Upgrade* bomberUpgrade = nullptr;
    CompanionData* buttonPusherCompanion = nullptr;
    CompanionData* coinCollectorCompanion = nullptr;

    /// Takes the instance slot and reads every total from the store, so that whatever runs on
    /// the first frame sees them.
    void Awake() override;
    /// Converts the button's past levels once, then follows the hub.
    void Start() override;
    void OnDestroy() override;

    //---------------------------------------------------------------------------------------------
    // [SECTION] Totals
    //---------------------------------------------------------------------------------------------

    // Read through the live instance (0 without one).
    static int TotalPushButtonTaps();
    static int TotalPigsBowled();
    static int TotalPerfectPigsBowled();
    static int TotalBonusLevelsPlayed();
    static int TotalPerfectBonusLevelsPlayed();
    static int TotalFlappyCoinsPlayed();
    static int TotalFlappyCoinScore();

    const BigNumber& TotalMoneyCollected() const { return totalMoneyCollected; }
    const BigNumber& TotalMoneySpent() const { return totalMoneySpent; }
    int TotalAdsWatched() const { return totalAdsWatched; }
    int TotalMissionsCompleted() const { return totalMissionsCompleted; }
    int TotalSpecialMissionsCompleted() const { return totalSpecialMissionsCompleted; }
    int TotalDiamondsCollected() const { return totalDiamondsCollected; }
    int TotalChestsCollected() const { return totalChestsCollected; }
    int TotalCollectiblesLooted() const { return totalCollectiblesLooted; }
    int TotalCollectiblesCompleted() const { return totalCollectiblesCompleted; }

    /// Every total with its key and label, in the order of the statistics window.
    static std::span<const StatTotal> AllTotals();

    /// Current levels of the referenced upgrades (0 for one that is not there).
    int GetButtonUpgradeLevel() const;
    int GetDiamondUpgradeLevel() const;
    int GetHammerUpgradeLevel() const;
    int GetDynamiteUpgradeLevel() const;
    int GetSpecialChestUpgradeLevel() const;
    int GetMoleUpgradeLevel() const;
    int GetEarthquakeUpgradeLevel() const;
    int GetBomberUpgradeLevel() const;

    /// The relayed upgrade whose record is named `name` ("HammerUpgrade"), and the relayed
    /// companion of the type named `type` ("ButtonPusher"); nullptr when none is.
    Upgrade* RelayedUpgrade(std::string_view name);
    CompanionData* RelayedCompanion(std::string_view type);

    /// Hooks an upgrade-level achievement to the relay of every referenced upgrade that is its
    /// related upgrade (diamond, hammer, dynamite, special chest, mole, earthquake, bomber).
    void SubscribeToUpgradeLevelUpCallback(Achievement* achi);
    void UnsubscribeToUpgradeLevelUpCallback(Achievement* achi);
    /// The same for a companion-level achievement: the button pusher, else the coin collector.
    void SubscribeToCompanionLevelUpCallback(Achievement* achi);
    void UnsubscribeToCompanionLevelUpCallback(Achievement* achi);
    /// Removes `listener` from every notice of this class, whether or not a statistics
    /// manager still runs (a scene's achievements let go as the scene ends).
    static void UnsubscribeAll(const void* listener);

    //---------------------------------------------------------------------------------------------
    // [SECTION] Conversions (once per installation; no notice is raised)
    //---------------------------------------------------------------------------------------------

    /// Adds the pushes the button's levels cost so far to the push total.
    void TransferButtonPushesLegacyToNew();
    /// Adds the pieces owned to the looted total, and the kinds owned at least up to their
    /// maximum to the completed total (the collection, once it has read what is owned).
    void TransferCollectibleLegacyToNew(std::span<const CollectibleCount> collection);

private:
    void ButtonPressed();
    void UpgradeLevelUp(Upgrade* upgrade);
    void CompanionLevelUp(CompanionData* companion);
    void PigBowled();
    void PerfectPigBowled();
    void BonusLevelPlayed();
    void PerfectBonusLevelPlayed();
    void AmountReceived(const BigNumber& amount);
    void AmountSpent(const BigNumber& amount);
    void RewardAdWatched();
    void MissionCompleted(MissionData* mission);
    void SpecialMissionCompleted();
    void DiamondCollected();
    void ChestCollected();
    void CollectibleLooted(ICollectible* collectible);
    void CollectibleComplete(ICollectible* collectible);
    void FlappyCoinPlayed(int score);

    /// Takes the unset references from the scene's managers.
    void FindReferences();
    /// The relays of the referenced upgrades and companions, in the order they are compared.
    std::vector<std::pair<Upgrade*, WorldEvent<int>*>> UpgradeRelays() const;
    std::vector<std::pair<CompanionData*, WorldEvent<int>*>> CompanionRelays() const;
    /// Follows (true) or leaves (false) the hub's events, in one order.
    void FollowHub(bool follow);

    int totalPushButtonTaps = 0;
    int totalPigsBowled = 0;
    int totalPerfectPigsBowled = 0;
    int totalBonusLevelsPlayed = 0;
    int totalPerfectBonusLevelsPlayed = 0;
    BigNumber totalMoneyCollected;
    BigNumber totalMoneySpent;
    int totalAdsWatched = 0;
    int totalMissionsCompleted = 0;
    int totalSpecialMissionsCompleted = 0;
    int totalDiamondsCollected = 0;
    int totalChestsCollected = 0;
    int totalCollectiblesLooted = 0;
    int totalCollectiblesCompleted = 0;
    int totalFlappyCoinScore = 0;
    int totalFlappyCoinsPlayed = 0;
    bool following = false;
};
