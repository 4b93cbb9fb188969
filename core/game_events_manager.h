// The event hub: the one place where game-wide happenings are announced (a push of the button, a
// looted coin, money spent, an upgrade bought, a daily reset, an ad watched). Whoever causes the
// happening raises the slot; statistics, missions, the vault, the feature reveal, sound and the
// buttons listen. Raisers and listeners know only the hub, never each other.
//
// The hub's object survives scene loads, so listener lists outlive a switch of play area.
// Listeners unsubscribe when they are destroyed.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/date_time.h"
#include "platform/engine/singleton.h"
#include "platform/events/event.h"

class Upgrade;
class CompanionData;
class MissionData;
class ICollectible;

class GameEventsManager : public Behaviour {
public:
    static GameEventsManager* Instance() { return Singleton<GameEventsManager>::Get(); }

    /// Takes the instance slot (replacing any earlier hub) and keeps the object across loads.
    void Awake() override;

    Event<> OnGameplaySceneChanged;
    /// The daily reset countdown, just lowered by one second.
    Event<DateTime> OnDailyTimerTick;
    Event<> OnDailyReset;
    /// Raised before OnDailyReset on the weekly reset day.
    Event<> OnWeeklyReset;
    Event<> OnUpgradesWindowOpened;
    Event<> OnCompanionsWindowOpened;
    Event<> OnMissionsWindowOpened;
    /// Right after the achievements window opened.
    Event<> OnAchievementsWindowOpened;
    Event<> OnDailyGiftWeeklyReset;
    Event<> OnButtonPressed;
    Event<> OnButtonReleased;
    Event<> OnDailyLoginClaimed;
    Event<> OnFreeGiftReceived;
    Event<> OnPigReady;
    Event<> OnPigBowled;
    Event<> OnPerfectPigBowled;
    /// The flappy coin score.
    Event<int> OnFlappyCoinPlayed;
    Event<> OnBonusLevelPlayed;
    /// Raised before OnBonusLevelPlayed when every beat was perfect.
    Event<> OnPerfectBonusLevelPlayed;
    Event<> OnUpgradeAvailable;
    Event<> OnCompanionAvailable;
    /// The upgrade bought, after its new level is saved.
    Event<Upgrade*> OnUpgradeLevelUp;
    /// The companion bought, after its new level is saved.
    Event<CompanionData*> OnCompanionLevelUp;
    /// The value of one looted coin.
    Event<BigNumber> OnAmountReceived;
    /// The amount of gold spent.
    Event<BigNumber> OnAmountSpent;
    Event<> OnChestCollected;
    Event<> OnDiamondCollected;
    Event<MissionData*> OnMissionCompleted;
    Event<MissionData*> OnMissionProgress;
    Event<> OnMissionClaimed;
    Event<> OnMissionRemoved;
    /// Raised after OnMissionCompleted when the ad mission completes.
    Event<> OnSpecialMissionCompleted;
    Event<ICollectible*> OnCollectibleLooted;
    /// A collectible reached its required count.
    Event<ICollectible*> OnCollectibleComplete;
    Event<> OnWholeCollectionComplete;
    Event<> OnRewardAdWatched;
    /// Just before an interstitial is shown.
    Event<> OnInterstitialThrown;
    Event<> OnWorldUnlocked;
    Event<> OnAchievementCompleted;
};
