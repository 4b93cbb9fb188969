/*
 * Counts one mission's progress from the game's events and completes it when the count reaches its
 * target. AttachCounter subscribes the counter that WithCounter pairs with the mission's type;
 * each counted event then updates the count, asks for a save, reports progress on the hub and ends
 * in CompleteWhen. A completed mission ignores further events but stays subscribed until
 * DetachCounter or the destructor runs. Without a hub the counts still work, but nobody is told.
 */
#include "goals/mission_data.h"

#include "core/game_events_manager.h"
#include "core/upgrade.h"
#include "goals/mission_manager.h"
#include "platform/log/log.h"
#include "progression/upgrade_manager.h"

#include <algorithm>

namespace {

/// Seconds after the last looted or spent coin before the files are written: the money
/// counters change many times a second.
constexpr float kMoneySaveDelay = 2.0f;

/// A counted push, level, chest, diamond or ad is written at once, handed to the system: a
/// flush to the disk on every push would stall the frame.
void SaveNow() {
    MissionManager::MissionSave::SaveProgress(FileDurability::System);
}

void SaveSoon() {
    if (MissionManager* manager = MissionManager::Active()) manager->SaveAfter(kMoneySaveDelay);
}

void RaiseProgress(MissionData* data) {
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnMissionProgress.Raise(data);
}

/// count ÷ target within 0 … 1 (a target of zero or less is reached at once).
float Ratio(const BigNumber& count, const BigNumber& target) {
    if (target <= BigNumber::Zero()) return 1.0f;
    // Counts that overshoot end here, so the division only sees a positive target above the count:
    // 30 of 120 gives 0.25. The clamp below catches a negative count.
    if (count >= target) return 1.0f;
    return std::clamp(static_cast<float>((count / target).ToDouble()), 0.0f, 1.0f);
}

}  // namespace

MissionData::~MissionData() {
    // The hub was given this object's address, so it has to be unsubscribed before the object
    // goes. A copy starts without a link, so destroying one leaves the original's subscription
    // alone.
    DetachCounter();
}

void MissionData::CompleteWhen(bool reached) {
    if (!reached) return;
    // Set before the event goes out, so a listener that triggers another counted event cannot
    // complete the mission twice.
    isCompleted = true;
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnMissionCompleted.Raise(this);
}

void MissionData::AddButtonPress() {
    if (isCompleted) return;
    ++pressTimes;
    SaveNow();
    RaiseProgress(this);
    CompleteWhen(pressTimes >= timesToPress);
}

void MissionData::AddAmountToCollect(const BigNumber& amount) {
    if (isCompleted) return;
    // The sum is not cut at the target: 90 plus 25 against a target of 100 is kept as 115.
    currentCollected += amount;
    RaiseProgress(this);
    SaveSoon();
    CompleteWhen(currentCollected >= amountToCollect);
}

void MissionData::AddToUpgradeCounter(Upgrade* upgrade) {
    // Upgrades are matched by name, not by address, since the name is what the mission's record
    // holds. An empty target counts nothing.
    if (isCompleted || upgrade == nullptr || upgradeTarget.empty() ||
        upgrade->name != upgradeTarget) {
        return;
    }
    ++currUpgrades;
    RaiseProgress(this);
    SaveNow();
    CompleteWhen(currUpgrades >= levelsToUpgrade);
}

void MissionData::AddToSpentAmount(const BigNumber& amount) {
    if (isCompleted) return;
    currSpent += amount;
    RaiseProgress(this);
    SaveSoon();
    CompleteWhen(currSpent >= spendAmount);
}

void MissionData::AddChestCounter() {
    if (isCompleted) return;
    ++currChests;
    RaiseProgress(this);
    SaveNow();
    CompleteWhen(currChests >= chestsToCollect);
}

void MissionData::AddDiamondCounter() {
    if (isCompleted) return;
    ++currDiamonds;
    RaiseProgress(this);
    SaveNow();
    CompleteWhen(currDiamonds >= diamondsToCollect);
}

void MissionData::AddWatchedAd() {
    if (isCompleted) return;
    ++adsWatched;
    RaiseProgress(this);
    SaveNow();
    if (adsWatched < adsToWatch) return;
    // The general completion is raised before the special one, and nothing of this mission is
    // touched after it.
    CompleteWhen(true);
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnSpecialMissionCompleted.Raise();
}

void MissionData::CompleteWithoutNotification() {
    // Only the counts change here: isCompleted and isClaimed stay as they were, and no save is
    // requested.
    pressTimes = timesToPress;
    currentCollected = amountToCollect;
    currUpgrades = levelsToUpgrade;
    currSpent = spendAmount;
    currChests = chestsToCollect;
    currDiamonds = diamondsToCollect;
    adsWatched = adsToWatch;
}

// Subscribing and unsubscribing both go through this one pairing, so they cannot pick different
// events. The visitor must be generic because the events carry different arguments. A type outside
// the enum calls nothing.
template <class Visit>
void MissionData::WithCounter(MissionType type, GameEventsManager& hub, Visit visit) {
    switch (type) {
        case MissionType::ButtonPresses:
            return visit(hub.OnButtonPressed, &MissionData::AddButtonPress);
        case MissionType::CollectAmount:
            return visit(hub.OnAmountReceived, &MissionData::AddAmountToCollect);
        case MissionType::UpgradeAmount:
            return visit(hub.OnUpgradeLevelUp, &MissionData::AddToUpgradeCounter);
        case MissionType::SpendAmount:
            return visit(hub.OnAmountSpent, &MissionData::AddToSpentAmount);
        case MissionType::ChestCount:
            return visit(hub.OnChestCollected, &MissionData::AddChestCounter);
        case MissionType::DiamondCount:
            return visit(hub.OnDiamondCollected, &MissionData::AddDiamondCounter);
        case MissionType::WatchAds:
            return visit(hub.OnRewardAdWatched, &MissionData::AddWatchedAd);
    }
}

bool MissionData::AttachCounter() {
    if (link.attached) return true;
    const int type = static_cast<int>(missionType);
    // Without this check an unknown type would subscribe nothing and still be marked as attached.
    if (type < 0 || type >= kMissionTypeCount) {
        Log::Error("Mission type {} is not a mission type; the mission counts nothing", type);
        return false;
    }
    GameEventsManager* hub = GameEventsManager::Instance();
    // The link stays empty, so a later call can try again once there is a hub.
    if (hub == nullptr) return false;
    WithCounter(missionType, *hub,
                [this](auto& event, auto counter) { event.Subscribe(this, counter); });
    link.attached = missionType;
    return true;
}

void MissionData::DetachCounter() {
    if (!link.attached) return;
    // Uses the remembered type, not missionType, because assigning another record replaces
    // missionType but keeps the link. A push mission overwritten by an ad mission still has to
    // leave OnButtonPressed.
    const MissionType type = *link.attached;
    link.attached.reset();
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        WithCounter(type, *hub,
                    [this](auto& event, auto counter) { event.Unsubscribe(this, counter); });
    }
}

float MissionData::ProgressFraction() const {
    switch (missionType) {
        case MissionType::ButtonPresses:
            // The whole-number counts are converted to BigNumber here, so all types share the same
            // rules for zero targets and overshoot.
            return Ratio(pressTimes, timesToPress);
        case MissionType::CollectAmount:
            return Ratio(currentCollected, amountToCollect);
        case MissionType::UpgradeAmount:
            return Ratio(currUpgrades, levelsToUpgrade);
        case MissionType::SpendAmount:
            return Ratio(currSpent, spendAmount);
        case MissionType::ChestCount:
            return Ratio(currChests, chestsToCollect);
        case MissionType::DiamondCount:
            return Ratio(currDiamonds, diamondsToCollect);
        case MissionType::WatchAds:
            return Ratio(adsWatched, adsToWatch);
    }
    return 0.0f;
}

Upgrade* MissionData::TargetUpgrade() const {
    if (upgradeTarget.empty()) return nullptr;
    UpgradeManager* upgrades = UpgradeManager::Active();
    if (upgrades == nullptr) return nullptr;
    for (Upgrade* upgrade : upgrades->allUpgrades) {
        if (upgrade->name == upgradeTarget) return upgrade;
    }
    return nullptr;
}
