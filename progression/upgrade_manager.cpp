/*
 * Holds the player's upgrades and turns their levels into push values, prices, pickups and
 * runners. Awake loads the levels and Initialize builds the list of upgrades to be priced, after
 * which a repeating timer, balance changes and level-ups update the cheapest price, the free offer
 * and the button's wiggle. RollNextFreeUpgrade and RecalculateLowestCost belong together, because
 * the free upgrade is left out of the cheapest price. UpgradeLogicTick is the timed loop that
 * sends out runners and earthquakes for upgrades above level 0, each using the reward at its
 * current level.
 */
#include "progression/upgrade_manager.h"

#include "core/button_anim_manager.h"
#include "core/game_data.h"
#include "core/game_events_manager.h"
#include "core/i_ads.h"
#include "core/i_collection.h"
#include "core/level_manager.h"
#include "core/onboarding_steps.h"
#include "core/player_currency.h"
#include "core/spawn_manager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clips.h"
#include "platform/engine/hook.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"
#include "platform/services/services.h"
#include "progression/i_push_reward.h"
#include "progression/i_runner.h"
#include "progression/world_manager.h"
#include "ui/trauma_inducer.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <utility>

// [SECTION] Set-up
// [SECTION] Push value
// [SECTION] Lowest cost and the free upgrade
// [SECTION] Pickups, runners and the earthquake
// [SECTION] Analytics

// [SECTION] Set-up

UpgradeManager::UpgradeManager() {
    const UpgradeRecords& records = GameData::Upgrades();
    buttonValue_upgrade = records.buttonValue_upgrade;
    diamond_upgrade = records.diamond_upgrade;
    specialchest_upgrade = records.specialchest_upgrade;
    dynamite_upgrade = records.dynamite_upgrade;
    hammer_upgrade = records.hammer_upgrade;
    earthquake_upgrade = records.earthquake_upgrade;
    mole_upgrade = records.mole_upgrade;
    bomber_upgrade = records.bomber_upgrade;
}

void UpgradeManager::TakeCurves(const UpgradeRecords& records) {
    const std::pair<Upgrade*, const Upgrade*> pairs[] = {
        {&buttonValue_upgrade, &records.buttonValue_upgrade},
        {&diamond_upgrade, &records.diamond_upgrade},
        {&specialchest_upgrade, &records.specialchest_upgrade},
        {&dynamite_upgrade, &records.dynamite_upgrade},
        {&hammer_upgrade, &records.hammer_upgrade},
        {&earthquake_upgrade, &records.earthquake_upgrade},
        {&mole_upgrade, &records.mole_upgrade},
        {&bomber_upgrade, &records.bomber_upgrade},
    };
    for (const auto& [upgrade, record] : pairs) {
        // The level is kept aside and written back, so a player at level 7 stays there whatever
        // level the new record carries. Only gradualUnlock is taken over; the upgrade's other
        // fields stay.
        const int32_t level = upgrade->level();
        upgrade->gradualUnlock = record->gradualUnlock;
        upgrade->level() = level;
    }
    // The costs moved with the curves.
    RecalculateLowestCost();
}

void UpgradeManager::Awake() {
    if (Singleton<UpgradeManager>::Register(this, SingletonPolicy::KeepFirst)) {
        Hook<IPushUpgrades>::Register(this);
        Hook<IUpgradeList>::Register(this);
    }
    // Levels load at creation too, before any first frame: the offline reward, the passive
    // income and the shop read them while the managers are still starting one by one, some
    // before Initialize runs.
    for (Upgrade* upgrade :
         {&buttonValue_upgrade, &specialchest_upgrade, &diamond_upgrade, &bomber_upgrade,
          &dynamite_upgrade, &earthquake_upgrade, &hammer_upgrade, &mole_upgrade}) {
        upgrade->Load();
    }
}

void UpgradeManager::Initialize() {
    const ButtonAnimManager* animations = ButtonAnimManager::Instance();
    const KeyAnimPair* style = animations != nullptr ? animations->ActivePair() : nullptr;
    if (upgradesButtonAnim != nullptr && style != nullptr) {
        upgradesButtonAnim->SetController(style->anim);
    }
    if (traumaInducer == nullptr) traumaInducer = Object::FindObjectOfType<TraumaInducer>();
    allUpgrades.clear();
    for (Upgrade* upgrade :
         {&specialchest_upgrade, &diamond_upgrade, &bomber_upgrade, &dynamite_upgrade,
          &earthquake_upgrade, &hammer_upgrade, &mole_upgrade}) {
        // push_front reverses the order, so the list runs from the mole to the special chest.
        // buttonValue_upgrade is left out and thus is never the cheapest or the free one.
        allUpgrades.push_front(upgrade);
    }
    for (Upgrade* upgrade : allUpgrades)
        upgrade->Load();
    RecalculateLowestCost();
    // The first roll happens now, as the timer below fires only after 15 seconds. Both need
    // allUpgrades filled.
    RollNextFreeUpgrade();
    InvokeRepeating([this] { RollNextFreeUpgrade(); }, 15.0f, 15.0f);
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this,
                                                         &UpgradeManager::OnPlayerBalanceChanged);
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnUpgradeLevelUp.Subscribe(this, &UpgradeManager::OnUpgradeLevelUp);
    }
}

// The subscriptions hold `this`, so they must go before the object does. The hub may already be
// gone by then, hence the check.
void UpgradeManager::OnDestroy() {
    PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(this,
                                                           &UpgradeManager::OnPlayerBalanceChanged);
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnUpgradeLevelUp.Unsubscribe(this, &UpgradeManager::OnUpgradeLevelUp);
    }
}

// [SECTION] Push value

BigNumber UpgradeManager::GetButtonValueRewardForLevel(int level) const {
    const GradualUnlock& curve = buttonValue_upgrade.gradualUnlock;
    // A maxLevel of 0 or less means no cap. With a cap of 100, level 120 pays the reward of level
    // 100.
    if (curve.maxLevel > 0) level = std::min(level, curve.maxLevel);
    return curve.GetRewardAlphaNFor(level);
}

BigNumber UpgradeManager::GetCurrentButtonValueReward(int levelOffset) const {
    return GetButtonValueRewardForLevel(buttonValue_upgrade.level() + levelOffset);
}

// The world's cap limits the level only for this result: at level 60 with a cap of 50, the reward
// of level 50 counts. A collection multiplier of 0.2 then makes it 1.2 times as much.
BigNumber UpgradeManager::GetPushValueForWorld(int worldId) const {
    const int cap = buttonValue_upgrade.GetMaxLevelForWorld(worldId);
    const int level = std::min(buttonValue_upgrade.level(), cap);
    return buttonValue_upgrade.gradualUnlock.GetRewardAlphaNFor(level) *
           (1.0 + CollectionWeightMultiplier());
}

BigNumber UpgradeManager::GetCurrentPushValue() const {
    return GetPushValueForWorld(CurrentWorldId());
}

// Unlike GetPushValueForWorld this ignores the world's cap, so only the curve's own maximum limits
// it.
BigNumber UpgradeManager::GetHighestPushValue() const {
    return GetCurrentButtonValueReward() * (1.0 + CollectionWeightMultiplier());
}

// Matches by address, so it must be given one of this manager's own upgrades and not a copy. Null
// means there is no object to spawn, as for the earthquake and the button value, and CanDeliver
// accepts that.
const ObjectTemplate* UpgradeManager::DeliveredTemplate(const Upgrade& upgrade) const {
    const std::pair<const Upgrade*, const ObjectTemplate*> deliveries[] = {
        {&diamond_upgrade, &diamond},         {&specialchest_upgrade, &specialChest},
        {&dynamite_upgrade, &dynamiteRunner}, {&hammer_upgrade, &hammerRunner},
        {&mole_upgrade, &moleRunner},         {&bomber_upgrade, &bomberRunner},
    };
    for (const auto& [owner, delivered] : deliveries) {
        if (owner == &upgrade) return delivered;
    }
    return nullptr;
}

bool UpgradeManager::CanDeliver(const Upgrade& upgrade) const {
    const ObjectTemplate* delivered = DeliveredTemplate(upgrade);
    return delivered == nullptr || Pool::HasTemplate(delivered->name);
}

std::vector<Upgrade*> UpgradeManager::UpgradesInPanelOrder() const {
    std::vector<Upgrade*> sorted = AllUpgrades();
    std::stable_sort(sorted.begin(), sorted.end(), UpgradeComparer{});
    return sorted;
}

// At level 0 the result is -1, which sets an unowned upgrade apart from a configured chance of 0.
float UpgradeManager::DiamondChance() const {
    return diamond_upgrade.level() > 0 ? diamondChance : -1.0f;
}

float UpgradeManager::SpecialChestChance() const {
    return specialchest_upgrade.level() > 0 ? specialChestChance : -1.0f;
}

// [SECTION] Lowest cost and the free upgrade

namespace {

bool BalanceCovers(const BigNumber& price) {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    return currency != nullptr && currency->TotalCoinRawValueBalance() >= price;
}

}  // namespace

bool UpgradeManager::HasMoneyForLowestCost() {
    const UpgradeManager* manager = Active();
    // The test above 0 rules out both special values, 0 for no priced candidate and -1 for nothing
    // left to sell, which any balance would otherwise cover.
    return manager != nullptr && manager->lowestCost > 0 && BalanceCovers(manager->lowestCost);
}

void UpgradeManager::SetWiggle(bool on) {
    static constexpr int kWiggle = Animator::StringToHash("wiggle");
    wiggle = on;
    if (upgradesButtonAnim != nullptr) upgradesButtonAnim->SetBool(kWiggle, on);
}

// Scans for the cheapest upgrade that can be sold, leaving out the free one: with prices of 300
// and 120 and a free one at 50, the result is 120. On a tie the earlier in the list stays.
void UpgradeManager::RecalculateLowestCost() {
    lowestCost = BigNumber::Zero();
    lowestCostUpgrade = nullptr;
    size_t skipped = 0;
    for (Upgrade* upgrade : allUpgrades) {
        // Nothing to deliver: not sold, so never the cheapest either.
        if (upgrade->GetUpgradeStatus() == UpgradeStatus::Locked || upgrade->IsMax() ||
            !CanDeliver(*upgrade)) {
            ++skipped;
            continue;
        }
        // Not counted as skipped, because it can still be had: when it is the only one left,
        // lowestCost stays 0 instead of -1 and the button still wiggles.
        if (upgrade == freeBuyUpgrade) continue;
        const BigNumber cost = upgrade->GetCostWithButtonValue();
        if (lowestCost == BigNumber::Zero() || cost < lowestCost) {
            lowestCost = cost;
            lowestCostUpgrade = upgrade;
        }
    }
    // Also true for an empty list, so a call before Initialize ends here with the wiggle off.
    if (skipped == allUpgrades.size()) {
        lowestCost = BigNumber(-1.0);
        SetWiggle(false);
        return;
    }
    if (freeBuyUpgrade != nullptr && freeBuyUpgrade != lowestCostUpgrade) {
        SetWiggle(true);
    } else {
        SetWiggle(BalanceCovers(lowestCost));
    }
}

void UpgradeManager::OnPlayerBalanceChanged() {
    if (HasMoneyForLowestCost()) {
        if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnUpgradeAvailable.Raise();
        SetWiggle(true);
    } else if (freeBuyUpgrade != nullptr && freeBuyUpgrade == lowestCostUpgrade) {
        RecalculateLowestCost();
    } else {
        SetWiggle(false);
    }
}

void UpgradeManager::OnUpgradeLevelUp(Upgrade* upgrade) {
    // Using up the offer calls for a new one. That roll returns early during an ad, so the
    // recalculation below runs in any case, as the level-up may have changed a cost.
    if (upgrade == freeBuyUpgrade) RollNextFreeUpgrade();
    lowestCost = BigNumber::Zero();
    RecalculateLowestCost();
}

void UpgradeManager::RollNextFreeUpgrade() {
    // Keeps the offer while an ad plays, so the timer cannot swap the free upgrade in the
    // meantime.
    if (IAds::WatchingAd) return;
    freeBuyUpgrade = PickFreeBuyUpgrade();
    // The field is set before the event, so listeners that read it see the new offer; lowestCost
    // follows only after them.
    OnFreeBuyUpgradeChanged.Raise(freeBuyUpgrade);
    RecalculateLowestCost();
}

Upgrade* UpgradeManager::PickFreeBuyUpgrade() const {
    if (!OnboardingSteps::UpgradesCompleted()) return nullptr;
    std::vector<Upgrade*> available;
    for (Upgrade* upgrade : allUpgrades) {
        if (upgrade->GetUpgradeStatus() == UpgradeStatus::Available) available.push_back(upgrade);
    }
    // With a single available upgrade there is no free offer, so it keeps its price. With three,
    // Range(0, 3) gives index 0, 1 or 2, and the previous offer can come up again.
    if (available.size() < 2) return nullptr;
    return available[Random::Range(0, static_cast<int>(available.size()))];
}

// [SECTION] Pickups, runners and the earthquake

namespace {

/// Facing the world's right-hand direction (+x).
const glm::quat kFacingRight = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));

// glm takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

/// An upgrade's reward at its own level, as the float the pickups and runners take.
float RewardOf(const Upgrade& upgrade) {
    return upgrade.gradualUnlock.GetRewardFloatFor(upgrade.level());
}

/// Drops `pickup` from the pipe at `point` under the main table.
Object* DropFromPipe(const ObjectTemplate& pickup, glm::vec3 point) {
    SpawnManager* spawner = SpawnManager::Active();
    if (spawner == nullptr) return nullptr;
    return spawner->SpawnObjectFromPipe(pickup, point, kFacingRight, CoreAreaRoot());
}

}  // namespace

void UpgradeManager::SpawnDiamond(glm::vec3 point) {
    Object* dropped = DropFromPipe(diamond, point);
    IPushReward* reward = dropped != nullptr ? dropped->GetComponent<IPushReward>() : nullptr;
    if (reward != nullptr) reward->Initialize(RewardOf(diamond_upgrade));
}

void UpgradeManager::SpawnSpecialChest(glm::vec3 point) {
    Object* dropped = DropFromPipe(specialChest, point);
    IPushReward* reward = dropped != nullptr ? dropped->GetComponent<IPushReward>() : nullptr;
    if (reward != nullptr) reward->Initialize(RewardOf(specialchest_upgrade));
}

// Places the runner on a random side of the pipe: with the pipe at x 2 and an offset of 5, it
// starts at -3 or 7. Walkers start at height 0 with a random shift in z, while flyers keep the
// pipe's z and take bomberSpawnY.
void UpgradeManager::SpawnRunner(const ObjectTemplate& runner, const Upgrade& upgrade,
                                 bool flying) {
    SpawnManager* spawner = SpawnManager::Active();
    const Transform* pipe = spawner != nullptr ? spawner->GetSpawnTarget() : nullptr;
    // Without a spawner or target the world origin stands in for the pipe, and the spawn still
    // goes ahead.
    const glm::vec3 pipePos = pipe != nullptr ? pipe->Position() : glm::vec3(0.0f);
    const float side = Random::Range(0, 2) == 0 ? -spawnMinXOffset : spawnMinXOffset;
    glm::vec3 position{pipePos.x + side, 0.0f, pipePos.z};
    if (flying) {
        position.y = bomberSpawnY;
    } else {
        position.z += Random::Range(-spawnZoffsetRange, spawnZoffsetRange);
    }
    Object* spawned = Pool::Spawn(runner, position, kNoRotation, CoreAreaRoot());
    IRunner* walker = spawned != nullptr ? spawned->GetComponent<IRunner>() : nullptr;
    if (walker != nullptr) walker->Initialize(runnerSpeed, RewardOf(upgrade));
}

void UpgradeManager::SpawnDynamiteRunner() {
    SpawnRunner(dynamiteRunner, dynamite_upgrade, false);
}

void UpgradeManager::SpawnHammerRunner() {
    SpawnRunner(hammerRunner, hammer_upgrade, false);
}

void UpgradeManager::SpawnMole() {
    SpawnRunner(moleRunner, mole_upgrade, false);
}

void UpgradeManager::SpawnBomberRunner() {
    SpawnRunner(bomberRunner, bomber_upgrade, true);
}

void UpgradeManager::Earthquake() {
    // Effect, shake and sound are each optional; the push does not depend on them.
    if (Object* effect =
            Pool::Spawn(earthquakeEffect, glm::vec3(0.0f), kNoRotation, CoreAreaRoot())) {
        Pool::Despawn(effect, 2.0f);
    }
    if (traumaInducer != nullptr) traumaInducer->SendTrauma();
    if (!earthquake_upgrade.upgradeClip.empty()) {
        Audio::PlayOneShot(AudioClips::Get(earthquake_upgrade.upgradeClip), 0.3f);
    }
    if (SpawnManager* spawner = SpawnManager::Active()) {
        spawner->PushWithMultiplier(RewardOf(earthquake_upgrade));
    }
}

// The waits follow one another instead of running side by side: with only dynamite at 10 seconds
// and hammer at 20 owned and a loop end of 5, each comes once in 35 seconds. Levels are read as
// the loop reaches them, so a newly bought upgrade joins without a restart.
Routine UpgradeManager::UpgradeLogicTick(float dynamiteInterval, float hammerInterval,
                                         float earthquakeInterval, float moleInterval,
                                         float bomberInterval, float loopEndInterval) {
    while (true) {
        if (dynamite_upgrade.level() > 0) {
            co_await WaitForSeconds(dynamiteInterval);
            SpawnDynamiteRunner();
        }
        if (hammer_upgrade.level() > 0) {
            co_await WaitForSeconds(hammerInterval);
            SpawnHammerRunner();
        }
        if (earthquake_upgrade.level() > 0) {
            co_await WaitForSeconds(earthquakeInterval);
            Earthquake();
        }
        if (mole_upgrade.level() > 0) {
            co_await WaitForSeconds(moleInterval);
            SpawnMole();
        }
        if (bomber_upgrade.level() > 0) {
            co_await WaitForSeconds(bomberInterval);
            SpawnBomberRunner();
        }
        // This wait is unconditional: with no upgrade owned it is the only point where the loop
        // gives up control, and without it the game would hang.
        co_await WaitForSeconds(loopEndInterval);
    }
}

// [SECTION] Analytics

void UpgradeManager::SendLevelTrackers() {
    AnalyticsService& analytics = Services::Analytics();
    for (const Upgrade* upgrade : allUpgrades) {
        // Listed upgrades get the suffix Level in the event name; the button value below does not.
        analytics.NewDesignEvent("tracker:" + upgrade->name + "Level", upgrade->level());
    }
    analytics.NewDesignEvent("tracker:" + buttonValue_upgrade.name, buttonValue_upgrade.level());
}

void UpgradeManager::OnApplicationPause(bool paused) {
    // Sent on pausing and not on resuming, since a paused mobile app may be ended without a quit
    // call.
    if (paused) SendLevelTrackers();
}

void UpgradeManager::OnApplicationQuit() {
    SendLevelTrackers();
}
