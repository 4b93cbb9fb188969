// Owns the upgrades of the running scene: the button value upgrade (the push value) and the
// seven gold-bought ones (diamond and special-chest chances, four runners, the earthquake).
// It computes the push value of any world, tracks the cheapest purchasable upgrade (the upgrades
// button wiggles while it is affordable), offers a random upgrade for free after an ad, and runs
// the schedule that sends the runners and the earthquake.
#pragma once

#include "core/big_number.h"
#include "core/game_data.h"
#include "core/i_push_upgrades.h"
#include "core/upgrade.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/events/event.h"
#include "platform/pool/pool.h"
#include "ui/i_upgrade_list.h"

#include <glm/vec3.hpp>

#include <list>
#include <string>
#include <vector>

class Animator;
class TraumaInducer;

class UpgradeManager : public Behaviour, public IPushUpgrades, public IUpgradeList {
public:
    static UpgradeManager* Active() { return Singleton<UpgradeManager>::Get(); }

    /// Takes fresh copies of the game data's upgrade records.
    UpgradeManager();

    Upgrade buttonValue_upgrade;
    Upgrade diamond_upgrade;
    Upgrade specialchest_upgrade;
    Upgrade dynamite_upgrade;
    Upgrade hammer_upgrade;
    Upgrade earthquake_upgrade;
    Upgrade mole_upgrade;
    Upgrade bomber_upgrade;

    /// Chance per push of a diamond / a special chest once its upgrade is above level 0.
    float diamondChance = 0.01f;
    float specialChestChance = 0.05f;

    /// The upgrades button's animator, with the bool parameter "wiggle" (set with the scene).
    Animator* upgradesButtonAnim = nullptr;
    /// Shakes the camera on an earthquake (the scene's, found by Initialize, unless set).
    TraumaInducer* traumaInducer = nullptr;

    /// Pickups dropped from the pipe on a lucky push; the runners; the earthquake's effect.
    ObjectTemplate diamond{"Diamond"};
    ObjectTemplate specialChest{"SpecialChest"};
    ObjectTemplate dynamiteRunner{"DynamiteRunner"};
    ObjectTemplate hammerRunner{"HammerRunner"};
    ObjectTemplate moleRunner{"MoleRunner"};
    ObjectTemplate bomberRunner{"BomberRunner"};
    ObjectTemplate earthquakeEffect{"EarthquakeEffect"};
    /// Speed handed to every runner.
    float runnerSpeed = 2.5f;
    /// Sideways distance from the pipe at which runners appear; their depth range around it;
    /// the bomber's height (world units).
    float spawnMinXOffset = 25.0f;
    float spawnZoffsetRange = 5.0f;
    float bomberSpawnY = 25.0f;

    /// The seven gold-bought upgrades: mole, hammer, earthquake, dynamite, bomber, diamond,
    /// special chest (built by Initialize).
    std::list<Upgrade*> allUpgrades;

    void Awake() override;
    /// Takes the cost and reward curves of `records` (designer data read again), keeping every
    /// upgrade's level.
    void TakeCurves(const UpgradeRecords& records);
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Start of the game scene (from the time manager): gives the upgrades button the active
    /// animation set, loads the gold-bought upgrades, finds the cheapest, starts the free-upgrade
    /// roll (now and every 15 s) and follows the balance and the level-ups. The button value
    /// upgrade is loaded by the button manager.
    void Initialize();

    /// The button value reward (the push value before the collection's bonus) at `level`,
    /// capped at the upgrade's maxLevel.
    BigNumber GetButtonValueRewardForLevel(int level) const override;
    /// The same at the button's current level plus `levelOffset`.
    BigNumber GetCurrentButtonValueReward(int levelOffset = 0) const;
    /// The gold value of one push in `worldId`: the button reward, capped at that world's
    /// level cap, times 1 + the collection's weight multiplier.
    BigNumber GetPushValueForWorld(int worldId) const override;
    /// The push value of the current world: the base of most rewards.
    BigNumber GetCurrentPushValue() const override;
    /// The push value without the world cap.
    BigNumber GetHighestPushValue() const override;

    /// The pool template of what a level of `upgrade` sends onto the table (its pickup or its
    /// runner); nullptr when it needs none (the button value, the earthquake, a record that is
    /// not one of this manager's).
    const ObjectTemplate* DeliveredTemplate(const Upgrade& upgrade) const;
    /// Whether what `upgrade` buys can appear: the pool knows its template (always when it
    /// needs none). An upgrade whose pickup or runner does not exist is not sold.
    bool CanDeliver(const Upgrade& upgrade) const override;

    /// Chances per push; -1 while the upgrade is at level 0.
    float DiamondChance() const override;
    float SpecialChestChance() const override;

    std::vector<Upgrade*> AllUpgrades() const { return {allUpgrades.begin(), allUpgrades.end()}; }
    bool UpgradesListed() const override { return !allUpgrades.empty(); }
    std::vector<Upgrade*> UpgradesInPanelOrder() const override;
    Upgrade* ButtonValueUpgrade() override { return &buttonValue_upgrade; }
    Upgrade* Specialchest_upgrade() { return &specialchest_upgrade; }
    Upgrade* Dynamite_upgrade() { return &dynamite_upgrade; }
    Upgrade* Hammer_upgrade() { return &hammer_upgrade; }
    Upgrade* Earthquake_upgrade() { return &earthquake_upgrade; }
    Upgrade* Mole_upgrade() { return &mole_upgrade; }
    Upgrade* Bomber_upgrade() { return &bomber_upgrade; }
    Upgrade* FreeBuyUpgrade() const override { return freeBuyUpgrade; }
    /// Price of the cheapest purchasable upgrade: zero before the first look, -1 when none.
    const BigNumber& LowestCost() const { return lowestCost; }
    Upgrade* LowestCostUpgrade() const { return lowestCostUpgrade; }
    /// Whether the upgrades button is wiggling ("wiggle" on its animator).
    bool Wiggling() const { return wiggle; }

    /// A purchasable upgrade exists and the gold balance covers the cheapest.
    static bool HasMoneyForLowestCost();

    /// Drops a diamond / a special chest from the pipe at `point`, facing the world's right,
    /// worth its upgrade's reward in push values.
    void SpawnDiamond(glm::vec3 point) override;
    void SpawnSpecialChest(glm::vec3 point) override;
    /// A runner from one side of the pipe (the side by a coin flip), pushing its upgrade's
    /// reward in push values when it acts.
    void SpawnDynamiteRunner();
    void SpawnHammerRunner();
    void SpawnMole();
    void SpawnBomberRunner();
    /// Shakes the table: the effect for 2 s, a camera shake, the clip, and the earthquake
    /// upgrade's reward in push values from the pipe.
    void Earthquake();
    /// The runners' and the earthquake's schedule (started by the time manager): each upgrade
    /// above level 0 waits its interval (seconds) and acts, in this order; then the loop pauses
    /// `loopEndInterval` and starts again. Levels are read as each step is reached.
    Routine UpgradeLogicTick(float dynamiteInterval = 10.0f, float hammerInterval = 10.0f,
                             float earthquakeInterval = 10.0f, float moleInterval = 10.0f,
                             float bomberInterval = 15.0f, float loopEndInterval = 60.0f);

    /// Finds the cheapest upgrade that can be bought (not locked, not at its cap, not the
    /// free one) and sets the wiggle.
    void RecalculateLowestCost();
    /// Picks the next free upgrade and announces it (not while an ad is being watched).
    void RollNextFreeUpgrade();
    /// A uniformly chosen Available upgrade once the upgrade lesson is done; none with fewer
    /// than two to choose from.
    Upgrade* PickFreeBuyUpgrade() const;

private:
    void OnPlayerBalanceChanged();
    void OnUpgradeLevelUp(Upgrade* upgrade);
    void SetWiggle(bool on);
    void SpawnRunner(const ObjectTemplate& runner, const Upgrade& upgrade, bool flying);
    void SendLevelTrackers();

    BigNumber lowestCost;
    Upgrade* lowestCostUpgrade = nullptr;
    Upgrade* freeBuyUpgrade = nullptr;
    bool wiggle = false;
};
