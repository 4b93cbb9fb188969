/*
 * Turns amounts of gold into pooled coins on the table and sends them off again when they are
 * looted. An amount is split by the wallet in GetSpawnDataBeforeSpawn, dropped over one or more
 * frames by SpawnCoinsAsync, and each coin is set up and listed by SpawnCoin. LootCoin takes a
 * coin off the list and flies it to a pile, the vault or the balance display. The list
 * spawnedCoinData and each coin's tableIndex must agree at all times, since lookup and removal
 * rest on that. Coins still listed when the application pauses or quits are credited together,
 * except during an ad.
 */
#include "core/spawn_manager.h"

#include "core/collider_wake.h"
#include "core/i_ads.h"
#include "core/i_collection.h"
#include "core/i_key_drops.h"
#include "core/i_offline_reward.h"
#include "core/i_push_upgrades.h"
#include "core/i_vault.h"
#include "core/level_manager.h"
#include "core/lootable_currency.h"
#include "core/pile_manager.h"
#include "core/pipe_animator.h"
#include "core/player_balance_ui.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "core/sfx_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/services/services.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
/// Seconds a pipe effect and a loot effect stay out of the pool.
constexpr float kSpawnEffectSeconds = 1.0f;
constexpr float kLootEffectSeconds = 2.0f;

// Accepts null because SpawnObjectFromPipe returns it when the template is not set or the pool
// yields no object.
void SwitchToDynamic(Object* object) {
    if (object == nullptr) return;
    if (Rigidbody* body = object->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
}

/// Share of an amount below which what its coins leave out is rounding (the split keeps twelve
/// significant digits); fractions of gold are dropped as well.
constexpr double kUncarriedShare = 1e-9;

}  // namespace

Routine EnableColliderAfterDelay(Collider* collider, float delaySeconds) {
    co_await WaitForSeconds(delaySeconds);
    collider->SetEnabled(true);
}

glm::quat RandomRotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    const float u1 = Random::Value();
    const float u2 = Random::Value() * glm::two_pi<float>();
    const float u3 = Random::Value() * glm::two_pi<float>();
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    // The quaternion takes w first, as kNoRotation does. Since a² + b² = 1 its length is already
    // one, and normalising just removes rounding.
    return glm::normalize(
        glm::quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

void SpawnManager::Awake() {
    Singleton<SpawnManager>::Register(this, SingletonPolicy::KeepFirst);
}

void SpawnManager::OnDestroy() {
    // Initialize makes the subscription, so without it there is none to undo.
    if (initialized) Input::OnFingerUp().Unsubscribe(this, &SpawnManager::OnFingerUp);
    for (LootableCurrency* coin : spawnedCoinData)
        coin->tableIndex = -1;
    // The coins' indices are reset before this because a coin that kept an old one would be taken
    // for listed and refused by PutOnTable.
    spawnedCoinData.clear();
}

void SpawnManager::FixedUpdate() {
    // Now and then, a coin that was squeezed through the table by a heap is put back: it drops
    // again from the pipe. (Resting heaps are put to sleep by the physics itself.)
    constexpr int kCheckEverySteps = 10;
    constexpr float kFellOffBelowY = -10.0f;
    // The countdown lets one step in ten through, so the whole list is not walked on each physics
    // step.
    if (--stepsToCheck > 0) return;
    stepsToCheck = kCheckEverySteps;
    for (LootableCurrency* coin : spawnedCoinData) {
        Rigidbody* body = coin->rb;
        // A sleeping body is at rest and so cannot be falling.
        if (body == nullptr || body->IsSleeping()) continue;
        if (body->position().y < kFellOffBelowY) {
            body->SetPosition(PipeMouth());
            // Without this the coin would leave the pipe with the speed it gained while falling.
            body->SetVelocity(glm::vec3(0.0f));
        }
    }
}

// May be called again: the finger subscription is made once, while the offline reward is asked for
// on each call.
void SpawnManager::Initialize() {
    if (!initialized) {
        initialized = true;
        Input::OnFingerUp().Subscribe(this, &SpawnManager::OnFingerUp);
    }
    if (IOfflineReward* offline = Hook<IOfflineReward>::Get()) offline->GetOfflineReward();
}

// Ends the looting streak, so PlayLootEffect starts again from its first effect. The finger is not
// looked at: lifting any one resets the timer, even if another is still down.
void SpawnManager::OnFingerUp(const Finger& finger) {
    (void)finger;
    lootTimer = 0.0f;
}

void SpawnManager::OnApplicationPause(bool paused) {
    // An ad pauses the application too, but the player comes back to the same table, so the coins
    // stay.
    if (paused && !IAds::WatchingAd) CreditCoinsOnTable();
}

void SpawnManager::OnApplicationQuit() {
    CreditCoinsOnTable();
}

void SpawnManager::CreditCoinsOnTable() {
    // Also keeps a quit that follows a pause from paying twice, as the first call has emptied the
    // list.
    if (spawnedCoinData.empty()) return;
    BigNumber total;
    // Despawning does not touch the list: each coin is taken off first.
    while (!spawnedCoinData.empty()) {
        // Taking the last coin means no other coin has to move. The loop ends because each listed
        // coin's tableIndex matches its place; with a wrong index TakeOffTable would leave the
        // list as it is.
        LootableCurrency* coin = spawnedCoinData.back();
        TakeOffTable(coin);
        if (coin->data != nullptr) total += coin->data->rawValue;
        Pool::Despawn(coin->gameObject());
    }
    if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->AddMoney(total, true);
}

//-------------------------------------------------------------------------------------------------
// Dropping
//-------------------------------------------------------------------------------------------------

glm::vec3 SpawnManager::PipeMouth() const {
    return coinSpawnTarget != nullptr ? coinSpawnTarget->Position() : glm::vec3(0.0f);
}

void SpawnManager::PlayPipeAnimation() const {
    if (PipeAnimator* pipe = PipeAnimator::Active()) pipe->Spawn();
}

// Makes a push in four steps: a chest or diamond, a collectible, a key, and then the coins of the
// push value. Each of the first three draws its own number, so winning one neither excludes nor
// favours another, and the coins are dropped whatever the rolls gave.
void SpawnManager::PushSpawn() {
    PlayPipeAnimation();
    const glm::vec3 mouth = PipeMouth();
    IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get();

    spawnRoll = Random::Value();
    if (upgrades != nullptr) {
        // One roll serves both: the diamond takes the band just above the chest's, so buying the
        // chest upgrade never hides the (smaller) diamond chance. A chance of -1 is switched off.
        const float chestChance = upgrades->SpecialChestChance();
        const float diamondChance = upgrades->DiamondChance();
        // The floor is zero when the chest is switched off, or its -1 would shrink the diamond's
        // band. With a chest chance of 0.10 and a diamond chance of 0.05, a roll of 0.08 gives the
        // chest, 0.13 the diamond and 0.20 neither.
        const float diamondFloor = std::max(chestChance, 0.0f);
        if (spawnRoll <= chestChance) {
            upgrades->SpawnSpecialChest(mouth);
        } else if (diamondChance >= 0.0f && spawnRoll <= diamondFloor + diamondChance) {
            upgrades->SpawnDiamond(mouth);
        }
    }

    spawnRoll = Random::Value();
    if (const ICollection* collection = Hook<ICollection>::Get()) {
        for (float chance : collection->CollectiblesChances()) {
            // The first chance that is not below the roll ends the search, so a small chance
            // counts just when it is listed before the larger ones. With 0.02 and then 0.10, a
            // roll of 0.05 passes the first and takes the second; a roll of 0.01 takes the first.
            if (spawnRoll > chance) continue;
            if (const ObjectTemplate collectible = collection->GetCollectible(chance);
                collectible.IsSet()) {
                SwitchToDynamic(SpawnObjectFromPipe(collectible, mouth, kNoRotation));
            }
            break;
        }
    }

    spawnRoll = Random::Value();
    if (const IKeyDrops* spin = Hook<IKeyDrops>::Get()) {
        if (spawnRoll <= spin->KeySpawnChance()) {
            SwitchToDynamic(SpawnObjectFromPipe(spin->KeyPrefab(), mouth, kNoRotation));
        }
    }

    // Without the upgrades the value is zero, but the call below is still made.
    const BigNumber pushValue = upgrades != nullptr ? upgrades->GetCurrentPushValue() : BigNumber();
    SpawnSpecificRawAmount(pushValue, mouth, RandomRotation(), true, true);
}

// Drops a multiple of the push value without the rolls for special objects that PushSpawn makes.
void SpawnManager::PushWithMultiplier(float multiplier) {
    PlayPipeAnimation();
    const IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get();
    if (upgrades == nullptr) return;
    SpawnSpecificRawAmount(upgrades->GetCurrentPushValue() * multiplier, PipeMouth(),
                           RandomRotation(), true, true);
}

void SpawnManager::SpawnSpecificRawAmount(BigNumber amount, glm::vec3 position, glm::quat rotation,
                                          bool pipeAnim, bool useForce) {
    if (pipeAnim) PlayPipeAnimation();
    // The false keeps the coins on the table to be looted later; SpawnLootSpecificRawAmount passes
    // true there and has them looted as they appear.
    GetSpawnDataBeforeSpawn(amount, position, rotation, false, useForce, pipeAnim);
}

void SpawnManager::SpawnSpecificRawAmount(BigNumber amount) {
    PlayPipeAnimation();
    SpawnSpecificRawAmount(amount, PipeMouth(), RandomRotation(), true, true);
}

void SpawnManager::SpawnLootSpecificRawAmount(BigNumber amount) {
    GetSpawnDataBeforeSpawn(amount, PipeMouth(), RandomRotation(), true, true, true);
}

void SpawnManager::SpawnCoinFromObject(glm::vec3 objectPos, glm::quat rotation, float modifier,
                                       bool pipeAnim) {
    SpawnCoinsFromObject(objectPos, rotation, modifier, pipeAnim, true);
}

void SpawnManager::SpawnCoinsFromObject(glm::vec3 objectPos, glm::quat rotation, float modifier,
                                        bool pipeAnim, bool useForce) {
    const IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get();
    if (upgrades == nullptr) return;
    SpawnSpecificRawAmount(upgrades->GetCurrentPushValue() * modifier, objectPos, rotation,
                           pipeAnim, useForce);
}

// Relies on AllCoinsSorted running from the smallest value to the largest. With coins worth 1, 10
// and 100 and a push value of 57, the search passes 100 and returns 10. The result is zero when no
// coin fits or there is no wallet.
BigNumber SpawnManager::GetCurrentBestCoinValue() const {
    const IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get();
    if (upgrades == nullptr) return {};
    const BigNumber pushValue = upgrades->GetCurrentPushValue();
    const auto& coins = AllCoinsSorted();
    // The largest coin worth no more than the push value: the first from the top that fits.
    for (auto it = coins.rbegin(); it != coins.rend(); ++it) {
        if ((*it)->rawValue <= pushValue) return (*it)->rawValue;
    }
    return {};
}

// Drops a single coin, found by the same search as GetCurrentBestCoinValue: a push value of 57
// gives one coin of 10. The coin goes straight to StartSpawningCoins, past the split and the
// crediting of a remainder. When no coin is small enough, the push value is handed to the normal
// split instead.
void SpawnManager::SpawnBestCoinFromObject(glm::vec3 objectPos, glm::quat rotation, bool pipeAnim,
                                           bool useForce) {
    const IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get();
    if (upgrades == nullptr) return;
    const BigNumber pushValue = upgrades->GetCurrentPushValue();
    const auto& coins = AllCoinsSorted();
    for (auto it = coins.rbegin(); it != coins.rend(); ++it) {
        if ((*it)->rawValue > pushValue) continue;
        if (pipeAnim) PlayPipeAnimation();
        CoinSpawnData best;
        best.AddCoinToSpawn(*it);
        StartSpawningCoins(std::move(best), objectPos, rotation, false, useForce);
        return;
    }
    SpawnSpecificRawAmount(pushValue, objectPos, rotation, pipeAnim, useForce);
}

Object* SpawnManager::SpawnObjectFromPipe(const ObjectTemplate& toSpawn, glm::vec3 pos,
                                          glm::quat rot, Transform* parent) {
    // Played before the template is checked, so the pipe moves even when nothing comes out.
    PlayPipeAnimation();
    if (!toSpawn.IsSet()) return nullptr;
    // Without a parent of its own the object goes under coreParent, as the coins at the table do.
    Object* spawned = Pool::Spawn(toSpawn, pos, rot, parent != nullptr ? parent : coreParent);
    if (spawned == nullptr) return nullptr;
    ColliderWake::After(spawned->GetComponentInChildren<Collider>(), colliderDowntimeOnSpawn);
    if (Rigidbody* body = spawned->GetComponent<Rigidbody>()) {
        body->AddForce(RandomKick(), ForceMode::Impulse);
    }
    return spawned;
}

void SpawnManager::StartSpawningCoins(CoinSpawnData data, glm::vec3 pos, glm::quat rot,
                                      bool spawnLoot, bool useForce) {
    StartRoutine(SpawnCoinsAsync(std::move(data), pos, rot, useForce, spawnLoot));
}

void SpawnManager::GetSpawnDataBeforeSpawn(BigNumber rawValue, glm::vec3 pos, glm::quat rot,
                                           bool spawnLoot, bool useForce, bool pipeAnim) {
    if (pipeAnim && spawnEffect.IsSet()) {
        // The effect belongs to the pipe, so it appears above the mouth even when the coins start
        // at another position.
        const glm::vec3 at = PipeMouth() + kUp * spawnEffectYoffset;
        if (Object* effect = Pool::Spawn(spawnEffect, at, kNoRotation, coreParent)) {
            Pool::Despawn(effect, kSpawnEffectSeconds);
        }
    }
    const PlayerWallet* wallet = PlayerWallet::Active();
    if (wallet == nullptr) return;
    CoinSpawnData coins = wallet->ValueToCoins(rawValue);
    // An amount past the most coins the largest denomination drops: the coins carry what they
    // can and the rest goes straight to the balance, so no reward is worth less than it says.
    const BigNumber leftOver = rawValue - coins.TotalValue();
    // Both limits must be passed. For an amount of 10^15 the share is 10^6, so a remainder of 500
    // counts as rounding and is dropped, while 2×10^6 is credited. For small amounts the limit of
    // one gold decides.
    if (leftOver >= BigNumber(1.0) && leftOver > rawValue * kUncarriedShare) {
        if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->AddMoney(leftOver, true);
    }
    StartSpawningCoins(std::move(coins), pos, rot, spawnLoot, useForce);
}

// Takes the coins by value because the routine may wait over several frames: its own frame has to
// own the list, as a reference to the caller's would dangle after the first wait.
Routine SpawnManager::SpawnCoinsAsync(CoinSpawnData spawnData, glm::vec3 pos, glm::quat rot,
                                      bool useForce, bool spawnLoot) {
    for (const auto& [coin, count] : spawnData.CoinToSpawnData) {
        for (int i = 0; i < count; ++i) {
            // One budget for every drop running at once: a frame that has dropped its share
            // hands the rest to the next frame.
            for (;;) {
                // The first routine to run in a new frame resets the shared count; the others in
                // that frame find the number already up to date and add to it.
                if (counterFrame != Time::frameCount()) {
                    counterFrame = Time::frameCount();
                    counter = 0;
                }
                if (counter < FRAME_EVERY_X) break;
                // The loop tests the budget again after the wait, because other drops may already
                // have used up the new frame's share.
                co_await NextFrame{};
            }
            ++counter;
            SpawnCoin(coin, pos, rot, spawnLoot, useForce);
        }
    }
}

// Takes one coin from the pool and either leaves it on the table with a kick or loots it at once.
// The result is empty when the pool gives no object or the template is no coin.
SpawnedCoin SpawnManager::SpawnCoin(const CoinData* coin, glm::vec3 pos, glm::quat rot,
                                    bool spawnLoot, bool useForce) {
    Transform* parent = coreParent;
    if (!CoreAreaActive()) {
        // Away from the table a coin has nowhere to land: it is looted at once.
        if (const LevelManager* levels = LevelManager::Instance()) parent = levels->ActiveLevel();
        spawnLoot = true;
    }
    Object* object = Pool::Spawn(coin->prefab, pos, rot, parent);
    if (object == nullptr) return {};
    LootableCurrency* lootable = object->GetComponent<LootableCurrency>();
    if (lootable == nullptr) {
        Log::Error("Coin template \"{}\" has no LootableCurrency", coin->prefab.name);
        Pool::Despawn(object);
        return {};
    }
    // Must be set before looting, since LootCoin picks the pile by it, and CreditCoinsOnTable
    // reads the value from it.
    lootable->data = coin;
    // A coin looted at once is listed as well; LootCoin takes it off again a few lines on.
    PutOnTable(lootable);

    if (spawnLoot) {
        LootCoin(lootable, object, false, true, false);
    } else {
        ColliderWake::After(lootable->myCollider, colliderDowntimeOnSpawn);
        if (lootable->rb != nullptr) {
            const glm::vec3 kick = RandomKick();
            if (useForce) lootable->rb->AddForce(kick, ForceMode::Impulse);
            // Applied even without useForce, so a coin dropped without a push still tumbles.
            lootable->rb->AddTorque(kick, ForceMode::Impulse);
        }
    }
    return {object, coin};
}

glm::vec3 SpawnManager::RandomKick() const {
    // The x and y of each range are its two ends, not axes: one range serves both horizontal
    // directions and the other the height.
    const float x = Random::Range(spawnForceXZ.x, spawnForceXZ.y);
    const float y = Random::Range(spawnForceY.x, spawnForceY.y);
    const float z = Random::Range(spawnForceXZ.x, spawnForceXZ.y);
    return {x, y, z};
}

//-------------------------------------------------------------------------------------------------
// Looting
//-------------------------------------------------------------------------------------------------

void SpawnManager::PutOnTable(LootableCurrency* coin) {
    // A coin has one tableIndex and can name just one place, so a coin already listed is not added
    // a second time.
    if (coin->tableIndex >= 0) return;
    coin->tableIndex = static_cast<int>(spawnedCoinData.size());
    spawnedCoinData.push_back(coin);
}

// Removes a coin without shifting the rest. From A, B, C, D, taking off B at index 1 moves D there
// and leaves A, D, C, with D's tableIndex now 1.
void SpawnManager::TakeOffTable(LootableCurrency* coin) {
    const int index = coin->tableIndex;
    // A coin that is not listed is ignored, so taking one off twice does no harm.
    if (index < 0 || index >= CoinsOnTable() || spawnedCoinData[index] != coin) return;
    // Swap with the last: the order of the coins that stay only matters to nobody.
    LootableCurrency* last = spawnedCoinData.back();
    spawnedCoinData[index] = last;
    last->tableIndex = index;
    spawnedCoinData.pop_back();
    // Has to come last: when the coin is itself the last one, the step above has just written its
    // old index back.
    coin->tableIndex = -1;
}

void SpawnManager::Forget(LootableCurrency* coin) {
    TakeOffTable(coin);
}

// Accepts a coin just when its index and the list point at each other, so an object that is no
// coin, or a coin already looted, gives nullptr.
LootableCurrency* SpawnManager::GetDataForGameObject(const Object* go) const {
    if (go == nullptr) return nullptr;
    LootableCurrency* coin = go->GetComponent<LootableCurrency>();
    if (coin == nullptr || coin->tableIndex < 0 || coin->tableIndex >= CoinsOnTable() ||
        spawnedCoinData[coin->tableIndex] != coin) {
        return nullptr;
    }
    return coin;
}

void SpawnManager::AddToLootTimer() {
    // Each call adds the whole frame's time, so it should be called once per frame of looting.
    lootTimer += Time::deltaTime();
}

const std::vector<const CoinData*>& SpawnManager::AllCoinsSorted() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no wallet.
    static const std::vector<const CoinData*> none;
    const PlayerWallet* wallet = PlayerWallet::Active();
    return wallet != nullptr ? wallet->AllCoinsSorted() : none;
}

void SpawnManager::LootCoin(LootableCurrency* dataPointer, Object* instancedCoin, bool visualOnly,
                            bool useEffect, bool doHaptic) {
    // Keeps a coin from being looted twice, for example when two sweeps touch it.
    if (dataPointer == nullptr || dataPointer->IsLooted()) return;
    dataPointer->Loot(visualOnly, -1);
    TakeOffTable(dataPointer);

    const Object* coinObject = instancedCoin != nullptr ? instancedCoin : dataPointer->gameObject();
    const glm::vec3 coinPos = coinObject->transform().Position();
    if (!visualOnly) {
        if (doHaptic) LootHaptic();
        if (useEffect) PlayLootEffect(coinPos);
    }

    const PlayerCurrency* currency = PlayerCurrency::Active();
    PileManager* piles = PileManager::Active();
    // With piles in use, the number of coins held of this kind selects both the pile and the place
    // on it. Otherwise the coin flies to the vault if there is one, and failing that to a point
    // below the balance display.
    if (currency != nullptr && currency->UsePiles && piles != nullptr) {
        const PlayerWallet* wallet = PlayerWallet::Active();
        const int held = wallet != nullptr ? wallet->GetAvailableCoinsFor(dataPointer->data) : 0;
        Transform* pile = piles->GetPileForCoin(held, dataPointer->data);
        dataPointer->FlyToPosition(piles->GetTargetPositionForCoin(held, pile), controlPointY);
        return;
    }
    const IVault* vault = Hook<IVault>::Get();
    const glm::vec3 target = vault != nullptr && vault->HasVault()
                                 ? vault->CoinTargetPos()
                                 : PlayerBalanceUI::CurrencyUI_WorldPos.Get() - kUp * uiPosOffsetY;
    // Bends the path at half the height between start and target: from 2 to 6 the control height
    // is 4. The flight to a pile uses the fixed controlPointY instead.
    dataPointer->FlyToPosition(target, (coinPos.y + target.y) * 0.5f);
}

void SpawnManager::LootHaptic() {
    const int frame = Time::frameCount();
    // Coins looted in the same frame count as one, or a sweep over many would add the frame time
    // many times.
    if (frame == lastHapticFrame) return;
    // Estimates the time since the last looting frame as the current frame time times the frames
    // passed: 3 frames at 0.02 s add 0.06 s.
    hapticTimer += Time::deltaTime() * static_cast<float>(frame - lastHapticFrame);
    lastHapticFrame = frame;
    if (hapticTimer < HAPTIC_INTERVAL) return;
    // Carries the overshoot into the next interval, which keeps the average pace even when frames
    // do not line up with it.
    hapticTimer = std::max(0.0f, hapticTimer - HAPTIC_INTERVAL);
    Services::Haptics().LightImpact();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->CollectCoinFX();
}

void SpawnManager::PlayLootEffect(glm::vec3 position) const {
    // The faster effect is tested first; otherwise a timer past both delays would stop at
    // lootEffectFast.
    const ObjectTemplate& effect = lootTimer >= lootFasterDelay ? lootEffectFaster
                                   : lootTimer >= lootFastDelay ? lootEffectFast
                                                                : lootEffect;
    if (!effect.IsSet()) return;
    if (Object* spawned = Pool::Spawn(effect, position, kNoRotation, coreParent)) {
        Pool::Despawn(spawned, kLootEffectSeconds);
    }
}
