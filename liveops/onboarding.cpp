/*
 * Walks the player through the onboarding steps, with the stored step flags deciding which one is
 * open. Start hides all hints and picks up at the first open step. From then on each Done method
 * checks that its step is open, has Complete store it and hide its hint, and opens the next one.
 * The loot hint appears directly, while the later steps go through ShowWhen, a routine that waits
 * until the player can act. The ad hint runs beside this chain with its own flag.
 */
#include "liveops/onboarding.h"

#include "core/i_worlds.h"
#include "core/player_currency.h"
#include "goals/mission_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "progression/companion_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"

namespace {

// These numbers index both `onboardings` and OB_ORDER, so the three must keep the same order.
constexpr int kClick = 0;
constexpr int kLoot = 1;
constexpr int kUpgrades = 2;
constexpr int kMissions = 3;
constexpr int kCompanions = 4;
constexpr int kWorlds = 5;

void Show(Object* hint, bool show) {
    if (hint != nullptr) hint->SetActive(show);
}

}  // namespace

void Onboarding::Awake() {
    Singleton<Onboarding>::Register(this, SingletonPolicy::Overwrite);
    Hook<IStatOnboarding>::Register(this);
    Hook<IMissionOnboarding>::Register(this);
    Hook<IRewardAdOnboarding>::Register(this);
}

void Onboarding::Start() {
    for (Object* hint : onboardings)
        Show(hint, false);
    Show(rewardAdOnboarding, false);
    Log::Info("Reset all onboardings ui!");

    // A player already past the first world has travelled: that is the world step.
    if (CurrentWorldId() != 0) WorldsDone();

    // Only the first open step gets a hint. With click and loot stored but not upgrades, the third
    // branch runs and the later ones are left for the Done methods to open.
    if (!GetStatus(CLICK_OB())) {
        Log::Info("Click not done, showing!");
        ShowHint(kClick, true);
    } else if (!GetStatus(LOOT_OB())) {
        Log::Info("Loot not done, showing!");
        ShowHint(kLoot, true);
    } else if (!GetStatus(UPGRADES_OB())) {
        Log::Info("Upgrades not done, showing!");
        ShowOrWait(kUpgrades, CanBuyUpgrade(), &Onboarding::UpgradesOnboarding);
    } else {
        // After a restart the ad hint comes at once; its delay applies only in the run that
        // completes the upgrade step.
        if (!GetStatus(REWARDAD_OB)) ShowRewardAdOnboarding();
        if (!GetStatus(MISSION_OB())) {
            Log::Info("Missions not done, showing!");
            ShowOrWait(kMissions, HasMissionToClaim(), &Onboarding::MissionsOnboarding);
        } else if (!GetStatus(COMPANIONS_OB())) {
            Log::Info("Companions not done, showing!");
            ShowOrWait(kCompanions, CanBuyCompanion(), &Onboarding::CompanionsOnboarding);
        } else if (!GetStatus(WORLD_OB())) {
            Log::Info("World not done, showing!");
            ShowOrWait(kWorlds, SecondWorldUnlocked(), &Onboarding::WorldsOnboarding);
        }
    }
}

//-------------------------------------------------------------------------------------------------
// Step completions (each ignored while its step is not open)
//-------------------------------------------------------------------------------------------------

void Onboarding::PushButtonDone() {
    if (PushUnavailable()) return;
    // Pushes 1 to 9 return here and the tenth completes the step. The count starts at 0 in each
    // run, so six pushes before a restart do not help afterwards.
    if (++pushesDone < PUSHES_REQUIRED) return;
    Complete(kClick, "Click done, showing loot!");
    ShowHint(kLoot, true);
}

void Onboarding::LootDone() {
    if (LootUnavailable()) return;
    Complete(kLoot, "Loot done, showing upgrades!");
    StartRoutine(UpgradesOnboarding());
}

void Onboarding::UpgradesDone() {
    if (UpgradesUnavailable()) return;
    Complete(kUpgrades, "Upgrades done, showing missions!");
    // Both routines run side by side: the ad hint waits for its delay while the mission hint waits
    // for a mission to claim.
    StartRoutine(ShowRewardAdLater(rewardAdHintDelay));
    StartRoutine(MissionsOnboarding());
}

void Onboarding::MissionsDone() {
    if (MissionsUnavailable()) return;
    Complete(kMissions, "Missions done, showing companions!");
    StartRoutine(CompanionsOnboarding());
}

void Onboarding::CompanionsDone() {
    if (CompanionsUnavailable()) return;
    Complete(kCompanions, "Companions done, showing worlds!");
    StartRoutine(WorldsOnboarding());
}

// Start calls this as well, for a player who has already travelled; the check below ignores that
// call while the world step is not open.
void Onboarding::WorldsDone() {
    if (WorldsUnavailable()) return;
    Complete(kWorlds, "Worlds done, onboarding complete!");
}

void Onboarding::RewardAdsDone() {
    // No availability check here, since this hint does not belong to the step order: an ad watched
    // at any moment marks it done.
    SetStatus(REWARDAD_OB);
    Show(rewardAdOnboarding, false);
}

void Onboarding::ShowRewardAdOnboarding() {
    // An ad watched before the delay ran out has done this hint's job already.
    if (!GetStatus(REWARDAD_OB)) Show(rewardAdOnboarding, true);
}

//-------------------------------------------------------------------------------------------------
// Waiting
//-------------------------------------------------------------------------------------------------

bool Onboarding::CanBuyUpgrade() {
    return UpgradeManager::HasMoneyForLowestCost();
}

bool Onboarding::HasMissionToClaim() {
    const MissionManager* missions = MissionManager::Active();
    // Without an active manager the answer is no, so a waiting routine keeps asking until there is
    // one.
    return missions != nullptr && missions->GetUnclaimedMissionsCount() != 0;
}

bool Onboarding::CanBuyCompanion() {
    const CompanionManager* companions = CompanionManager::Instance();
    const PlayerCurrency* currency = PlayerCurrency::Active();
    // A zero cost is one not worked out yet (or every companion at its maximum): nothing to buy.
    return companions != nullptr && currency != nullptr && companions->LowestCost() > 0 &&
           !(currency->TotalCoinRawValueBalance() < companions->LowestCost());
}

bool Onboarding::SecondWorldUnlocked() {
    const WorldManager* worlds = WorldManager::Active();
    // The size check protects the access to index 1, the second world, while the list is empty or
    // holds a single world.
    return worlds != nullptr && worlds->allWorldData.size() > 1 &&
           worlds->allWorldData[1].IsUnlocked();
}

Routine Onboarding::UpgradesOnboarding() {
    return ShowWhen(kUpgrades, &Onboarding::CanBuyUpgrade);
}

Routine Onboarding::MissionsOnboarding() {
    return ShowWhen(kMissions, &Onboarding::HasMissionToClaim);
}

Routine Onboarding::CompanionsOnboarding() {
    return ShowWhen(kCompanions, &Onboarding::CanBuyCompanion);
}

Routine Onboarding::WorldsOnboarding() {
    return ShowWhen(kWorlds, &Onboarding::SecondWorldUnlocked);
}

// The condition is taken by value so that the routine holds its own copy; the caller has returned
// long before the wait ends.
Routine Onboarding::ShowWhen(int step, std::function<bool()> condition) {
    const std::string_view key = OB_ORDER[static_cast<size_t>(step)];
    // The flag is tested as well as the condition, so a step completed during the wait ends the
    // routine instead of leaving it waiting.
    co_await WaitUntil([key, condition] { return GetStatus(key) || condition(); });
    // The wait can end for either reason, so the flag decides again whether a hint is still
    // wanted.
    if (!GetStatus(key)) ShowHint(step, true);
}

Routine Onboarding::ShowRewardAdLater(float seconds) {
    co_await WaitForSeconds(seconds);
    ShowRewardAdOnboarding();
}

// Opening the next step is left to the caller, because each step continues differently.
void Onboarding::Complete(int step, std::string_view line) {
    Log::Info(line);
    SetStatus(OB_ORDER[static_cast<size_t>(step)]);
    ShowHint(step, false);
}

void Onboarding::ShowHint(int step, bool show) {
    Show(onboardings[static_cast<size_t>(step)], show);
}

// `wait` is started only when the step is not ready, so a hint that can show now does not pass
// through a routine.
void Onboarding::ShowOrWait(int step, bool ready, Routine (Onboarding::*wait)()) {
    if (ready) {
        ShowHint(step, true);
    } else {
        StartRoutine((this->*wait)());
    }
}
