// One mission: a short goal of one type (push the button, collect or spend gold, level an
// upgrade, collect chests or diamonds, watch ads) with its target, its count, its reward factor
// and whether it is completed and claimed. The fields are the saved record, in the order of the
// save file. While its counter is attached, the mission counts its own hub event.
#pragma once

#include "core/big_number.h"

#include <cstdint>
#include <optional>
#include <string>

class GameEventsManager;
class Upgrade;

enum class MissionType : int32_t {
    ButtonPresses = 0,
    CollectAmount = 1,
    UpgradeAmount = 2,
    SpendAmount = 3,
    ChestCount = 4,
    DiamondCount = 5,
    WatchAds = 6,
};

/// Number of mission types (the values 0 … kMissionTypeCount - 1).
inline constexpr int kMissionTypeCount = 7;

/// The hub link of a mission's counter. A copy of a mission starts without one, so copying a
/// record never makes a second listener, and an assigned-to mission keeps its own.
class MissionCounterLink {
public:
    MissionCounterLink() = default;
    MissionCounterLink(const MissionCounterLink&) {}
    MissionCounterLink& operator=(const MissionCounterLink&) { return *this; }

    /// The type whose hub event the counter listens to, while attached.
    std::optional<MissionType> attached;
};

class MissionData {
public:
    MissionData() = default;
    MissionData(const MissionData&) = default;
    MissionData& operator=(const MissionData&) = default;
    ~MissionData();

    MissionType missionType = MissionType::ButtonPresses;
    /// The translated description template taken when the mission was made: "{0}" is the
    /// target ("{0}" the upgrade's title and "{1}" the levels for upgrade missions).
    std::string missionDescription;
    /// Reward = current push value × this (a whole number).
    float missionRewardMultiplier = 0.0f;
    bool isCompleted = false;
    bool isClaimed = false;
    int32_t timesToPress = 0;
    int32_t pressTimes = 0;
    BigNumber amountToCollect;
    BigNumber currentCollected;
    /// The name of the upgrade to level (the upgrade record's own name); empty for none.
    std::string upgradeTarget;
    int32_t levelsToUpgrade = 0;
    int32_t currUpgrades = 0;
    BigNumber spendAmount;
    BigNumber currSpent;
    int32_t chestsToCollect = 0;
    int32_t currChests = 0;
    int32_t diamondsToCollect = 0;
    int32_t currDiamonds = 0;
    int32_t adsToWatch = 0;
    int32_t adsWatched = 0;

    // Counters, one per type, each on its hub event. None counts once the mission is completed.
    void AddButtonPress();
    void AddAmountToCollect(const BigNumber& amount);
    /// Counts only level-ups of the target upgrade.
    void AddToUpgradeCounter(Upgrade* upgrade);
    void AddToSpentAmount(const BigNumber& amount);
    void AddChestCounter();
    void AddDiamondCounter();
    void AddWatchedAd();

    /// Sets every count to its target (the sums to their target amounts), raising nothing.
    void CompleteWithoutNotification();

    /// Subscribes the counter of the mission's type to its hub event, unless it is attached
    /// already. False, after one error line, for a type outside the known ones.
    bool AttachCounter();
    /// Unsubscribes the counter, if attached.
    void DetachCounter();
    bool CounterAttached() const { return link.attached.has_value(); }

    /// The count of the mission's own type over its target, 0 … 1 (the progress bar).
    float ProgressFraction() const;

    /// The upgrade of the running scene named by upgradeTarget, or nullptr.
    Upgrade* TargetUpgrade() const;

private:
    /// Calls `visit(event, counter)` with the hub event and the counter of `type`.
    template <class Visit>
    static void WithCounter(MissionType type, GameEventsManager& hub, Visit visit);
    /// Completes the mission once `reached`: marks it and raises the completion on the hub.
    void CompleteWhen(bool reached);

    MissionCounterLink link;
};

/// The saved wrapper of one mission.
class Mission {
public:
    Mission() : serial(++lastSerial) {}
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    MissionData missionData;

    /// Tells missions apart for the length of a run (never saved): a reward that arrives after
    /// an ad finds its mission by it, or nothing once the list has been drawn again.
    uint64_t Serial() const { return serial; }

    MissionData& GetMissionData() { return missionData; }
    const MissionData& GetMissionData() const { return missionData; }

private:
    static inline uint64_t lastSerial = 0;
    uint64_t serial;
};
