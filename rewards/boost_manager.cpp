/*
 * Offers random boosts in a few slots, runs the ones that are taken and pours the coin rain. Three
 * vectors indexed by slot hold the shared state: the boost, its withdrawal timer and whether it
 * runs. BoostScheduler fills an empty slot through GetBoostReward; then either WithdrawalTimer
 * empties it again or ActivateBoost starts the boost. For timed boosts BoostTimer alone decides
 * the length, and the effect routines only poll IsRunning. Clearing the slot hands it back to the
 * scheduler.
 */
#include "rewards/boost_manager.h"

#include "core/ab_testing_manager.h"
#include "core/raycast_button_push.h"
#include "core/raycast_coin_pickup.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "progression/upgrade_manager.h"
#include "ui/gui_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

bool WatchingAd() {
    return AdsManager::WatchingAd;
}

}  // namespace

void BoostManager::Awake() {
    Singleton<BoostManager>::Register(this, SingletonPolicy::KeepFirst);
}

void BoostManager::Start() {
    StartRoutine(PlaceRainMarkers());
    if (autoCollectHand != nullptr) autoCollectHand->SetActive(false);
    // A negative count is raised to 0 first, since casting it to size_t would ask for a huge
    // vector. The three vectors need their size before the scheduler below starts reading them.
    const auto slots = static_cast<size_t>(std::max(0, numberOfBoostButtons));
    displayedBoosts.assign(slots, std::nullopt);
    displayedBoostsTimers.assign(slots, RoutineHandle{});
    boostStatus.assign(slots, false);
    StartRoutine(BoostScheduler());
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Slots
//-------------------------------------------------------------------------------------------------

bool BoostManager::ValidSlot(int id) const {
    // Until Start has sized the vectors every id fails here, so calls that come early fall through
    // without effect.
    return id >= 0 && id < static_cast<int>(displayedBoosts.size());
}

const BoostReward* BoostManager::DisplayedBoost(int id) const {
    if (!ValidSlot(id) || !displayedBoosts[static_cast<size_t>(id)]) return nullptr;
    // The pointer leads into the slot itself and goes stale once the slot is cleared. Copy the
    // boost if it is needed beyond that.
    return &*displayedBoosts[static_cast<size_t>(id)];
}

bool BoostManager::IsRunning(int id) const {
    return ValidSlot(id) && boostStatus[static_cast<size_t>(id)];
}

// One routine serves all slots in turn, so their delays add up: with two empty slots and a delay
// of 45 seconds, the first offer comes after 45 seconds and the second after 90. A running boost
// still fills its slot and gets no new offer.
Routine BoostManager::BoostScheduler() {
    for (;;) {
        for (int id = 0; id < static_cast<int>(displayedBoosts.size()); ++id) {
            if (displayedBoosts[static_cast<size_t>(id)]) continue;
            co_await WaitForSeconds(delayBetweenBoosts);
            GetBoostReward(id);
        }
        // When every slot is full the inner loop never waits, and without this line the routine
        // would spin forever within one frame.
        co_await EndOfFrame{};
    }
}

// Keeps the same boost out of two slots at once, whether the other one is still on offer or
// already running. Slot `id` itself is not compared, so a boost may return to the slot it just
// left.
bool BoostManager::MayOffer(const BoostReward& boost, int id) const {
    // With the coin-rain variant the rain is offered between interstitials instead.
    if (boost.SameAs(coinRain) && ABTestingManager::inter_rain == "1") return false;
    for (int other = 0; other < static_cast<int>(displayedBoosts.size()); ++other) {
        const auto& shown = displayedBoosts[static_cast<size_t>(other)];
        if (other != id && shown && shown->SameAs(boost)) return false;
    }
    return true;
}

void BoostManager::GetBoostReward(int id) {
    if (!ValidSlot(id)) return;
    // Drawing again until a boost fits is drawing uniformly among those that fit.
    std::vector<const BoostReward*> fitting;
    for (const BoostReward& boost : allBoosts) {
        if (MayOffer(boost, id)) fitting.push_back(&boost);
    }
    if (fitting.empty()) return;
    const auto slot = static_cast<size_t>(id);
    // The draw relies on Range leaving out its upper bound: with 3 fitting boosts the index has to
    // be 0, 1 or 2. The boost is copied into the slot before the interface is told, because the
    // button receives a pointer to that copy.
    displayedBoosts[slot] =
        *fitting[static_cast<size_t>(Random::Range(0, static_cast<int>(fitting.size())))];
    if (GUIManager* gui = Singleton<GUIManager>::Get())
        gui->ShowBoostRewardButton(id, &*displayedBoosts[slot]);
    // A timer left from an earlier offer would withdraw this one too early, so it is stopped
    // before the new one starts.
    StopRoutine(displayedBoostsTimers[slot]);
    displayedBoostsTimers[slot] = StartRoutine(WithdrawalTimer(id));
}

Routine BoostManager::WithdrawalTimer(int id) {
    float t = 0.0f;
    for (;;) {
        // Time adds up only while no ad is showing, so an offer cannot run out while its own ad
        // plays.
        if (!WatchingAd()) t += Time::deltaTime();
        GUIManager::UpdateBoostDisplayTimer(id, t / boostCooldown);
        if (t > boostCooldown) break;
        co_await NextFrame{};
    }
    // The timer forgets its own handle before it ends, so that no later StopRoutine is given a
    // finished routine.
    displayedBoostsTimers[static_cast<size_t>(id)] = {};
    ClearDisplayedBoostAt(id);
}

// Leaves the withdrawal timer and boostStatus alone; the callers here settle those themselves.
void BoostManager::ClearDisplayedBoostAt(int id) {
    if (!ValidSlot(id)) return;
    displayedBoosts[static_cast<size_t>(id)].reset();
    if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->HideBoostRewardButton(id);
}

void BoostManager::ActivateBoost(int id) {
    const BoostReward* shown = DisplayedBoost(id);
    // An ad that pays after its offer went (a change of world) finds nothing to run.
    if (shown == nullptr || IsRunning(id)) return;
    // A copy, because boosts without a timer have their slot cleared below while the type is still
    // needed for the event.
    const BoostReward boost = *shown;
    const auto slot = static_cast<size_t>(id);
    // Otherwise the withdrawal timer would go on and empty the slot in the middle of the boost.
    StopRoutine(displayedBoostsTimers[slot]);
    displayedBoostsTimers[slot] = {};
    // boostValue changes its meaning with the type: seconds for the timed boosts, a number of
    // chests for GetChests (3.0 gives 3, fractions are cut off) and a multiple of the push value
    // for GetCoins.
    switch (boost.type) {
        case BoostType::AutoCollect:
            // BoostTimer goes first in each timed case: it sets the slot's running flag, and an
            // effect routine that finds the flag unset ends at once.
            StartRoutine(BoostTimer(id, boost.type, boost.boostValue));
            AutoCollectOn(id);
            break;
        case BoostType::GetChests:
            StartRoutine(SpawnChests(static_cast<int>(boost.boostValue)));
            break;
        case BoostType::AutoTap:
            StartRoutine(BoostTimer(id, boost.type, boost.boostValue));
            AutoTap(id);
            break;
        case BoostType::CollectDouble:
            StartRoutine(BoostTimer(id, boost.type, boost.boostValue));
            EnableCollectDouble();
            break;
        case BoostType::CoinRain:
            StartRoutine(BoostTimer(id, boost.type, boost.boostValue));
            CoinRain(id);
            break;
        case BoostType::GetCoins:
            GetCoins(boost.boostValue);
            break;
    }
    // A timed boost keeps its slot until BoostTimer clears it. The others free it now, even while
    // chests are still dropping.
    if (!boost.useTimer) ClearDisplayedBoostAt(id);
    OnBoostActivated.Raise(boost.type);
}

Routine BoostManager::BoostTimer(int id, BoostType type, float seconds) {
    const auto slot = static_cast<size_t>(id);
    boostStatus[slot] = true;
    float t = 0.0f;
    while (t < seconds) {
        if (!WatchingAd()) t += Time::deltaTime();
        // The last frame can overshoot, so the fraction is capped: 30.02 of 30 seconds reports 1.
        // The break below then ends the boost in that same frame.
        GUIManager::UpdateBoostTimer(id, std::min(1.0f, t / seconds));
        if (t >= seconds) break;
        co_await NextFrame{};
    }
    boostStatus[slot] = false;
    ClearDisplayedBoostAt(id);
    if (type != BoostType::CollectDouble) co_return;
    // Another slot's doubling boost keeps the coins doubled until its own end.
    for (int other = 0; other < static_cast<int>(displayedBoosts.size()); ++other) {
        // This slot was cleared above, so it does not count itself. Two doubling boosts can
        // overlap when the pool holds two different ones, as MayOffer only bars the same boost.
        const BoostReward* running = DisplayedBoost(other);
        if (running != nullptr && running->type == BoostType::CollectDouble && IsRunning(other))
            co_return;
    }
    DisableCollectDouble();
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Boosts
//-------------------------------------------------------------------------------------------------

void BoostManager::AutoCollectOn(int id) {
    StartRoutine(AutoCollectHand(id));
}

void BoostManager::AutoTap(int id) {
    StartRoutine(AutoTapButton(id));
}

// The slot's rain, which pours for as long as the boost runs. The overload without a parameter
// pours a fixed number of coins and uses no slot.
void BoostManager::CoinRain(int id) {
    StartRoutine(MakeItRain(id));
}

Routine BoostManager::SpawnChests(int count) {
    for (int i = 0; i < count; ++i) {
        // The first chest drops at once: three chests at 0.25 seconds come at 0, 0.25 and 0.5. The
        // managers are looked up again each round, as they may change during the wait, and a chest
        // that finds no target is skipped.
        if (i > 0) co_await WaitForSeconds(delayBetweenChests);
        UpgradeManager* upgrades = UpgradeManager::Active();
        const SpawnManager* spawner = SpawnManager::Active();
        const Transform* target = spawner != nullptr ? spawner->GetSpawnTarget() : nullptr;
        if (upgrades != nullptr && target != nullptr)
            upgrades->SpawnSpecialChest(target->Position());
    }
}

void BoostManager::GetCoins(float multiplier) {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    SpawnManager* spawner = SpawnManager::Active();
    if (upgrades == nullptr || spawner == nullptr) return;
    // With a push value of 4 and a multiplier of 25 this drops 100.
    spawner->SpawnSpecificRawAmount(upgrades->GetCurrentPushValue() *
                                    static_cast<double>(multiplier));
}

Routine BoostManager::AutoCollectHand(int id) {
    if (autoCollectPosition == nullptr) co_return;
    const auto pickTarget = [this] {
        // The absolute value keeps each range in order even if an offset was entered as a negative
        // number.
        const glm::vec3 half = glm::abs(minMaxOffsetFromZero);
        return glm::vec3(Random::Range(-half.x, half.x), Random::Range(-half.y, half.y),
                         Random::Range(-half.z, half.z));
    };
    glm::vec3 target = pickTarget();
    if (autoCollectHand != nullptr) autoCollectHand->SetActive(true);
    while (IsRunning(id)) {
        glm::vec3 from = autoCollectPosition->Position();
        if (glm::distance(from, target) <= distanceTolerance) {
            target = pickTarget();
        }
        // The floor of 1 prevents a division by zero when the new target is where the hand already
        // is. At speed 5 a leg of 10 units takes 2 seconds, and one shorter than 1 unit still
        // takes 0.2.
        const float startDistance = std::max(1.0f, glm::distance(from, target));
        float lerp = 0.0f;
        // The running flag is tested on every step, so the hand stops in mid-leg when the time is
        // up. It tries to loot on each frame of the way, not only at the targets.
        while (IsRunning(id) && lerp < 1.0f) {
            lerp = std::clamp(lerp + Time::deltaTime() * moveSpeed / startDistance, 0.0f, 1.0f);
            const glm::vec3 at = from + (target - from) * lerp;
            autoCollectPosition->SetPosition(at);
            if (autoCollectHand != nullptr)
                autoCollectHand->transform().SetPosition(at + handOffsetFromCollectPosition);
            if (RaycastCoinPickup* pickup = RaycastCoinPickup::Active())
                pickup->TryLootAtPosition(at);
            co_await EndOfFrame{};
        }
    }
    if (autoCollectHand != nullptr) autoCollectHand->SetActive(false);
}

Routine BoostManager::AutoTapButton(int id) {
    // Each half interval is counted from the last one's planned end, so frames that end a
    // little late do not add up to fewer pushes.
    const double half = autoTapInterval * 0.5;
    // With an interval of 0.25 and a start at 10.0, the release is planned for 10.125 and the next
    // push for 10.25. If the release comes late at 10.13, the wait after it shrinks to 0.12.
    double next = Time::timeAsDouble();
    while (IsRunning(id)) {
        // No pushes (and so no coins) while an ad covers the game; the boost's time stands too.
        while (WatchingAd()) {
            co_await NextFrame{};
            // After an ad the plan starts again from now. A `next` left in the past would give
            // negative waits and a burst of pushes to catch up.
            next = Time::timeAsDouble();
        }
        if (RaycastButtonPush* button = RaycastButtonPush::Active()) button->Push();
        next += half;
        co_await WaitForSeconds(static_cast<float>(next - Time::timeAsDouble()));
        // The running flag is read only at the top of the loop, so a boost that ends between the
        // two halves still releases the button it pushed.
        if (RaycastButtonPush* button = RaycastButtonPush::Active()) button->Release();
        next += half;
        co_await WaitForSeconds(static_cast<float>(next - Time::timeAsDouble()));
    }
}

//-------------------------------------------------------------------------------------------------
// [SECTION] Coin rain
//-------------------------------------------------------------------------------------------------

Routine BoostManager::PlaceRainMarkers() {
    while (Camera::Main() == nullptr)
        co_await WaitForSeconds(0.125f);
    const Camera* camera = Camera::Main();
    const auto place = [&](const std::array<Transform*, 2>& pair, float depth) {
        for (int side = 0; side < 2; ++side) {
            if (pair[static_cast<size_t>(side)] == nullptr) continue;
            // Side 0 is the left edge of the view and side 1 the right. Only x and z of the point
            // are kept, since the height is replaced by coinRainY.
            glm::vec3 corner =
                camera->ViewportToWorldPoint({static_cast<float>(side), 0.0f, depth});
            corner.y = coinRainY;
            pair[static_cast<size_t>(side)]->SetPosition(corner);
        }
    };
    place(nearPoints, nearPointsDistFromCamera);
    place(farPoints, farPointsDistFromCamera);
}

BigNumber BoostManager::RainCoinValue() const {
    const SpawnManager* spawner = SpawnManager::Active();
    const UpgradeManager* upgrades = UpgradeManager::Active();
    const BigNumber best = spawner != nullptr ? spawner->GetCurrentBestCoinValue() : BigNumber();
    // With no coin small enough the rain drops the push value itself, one at a time.
    if (best == BigNumber() && upgrades != nullptr) return upgrades->GetCurrentPushValue();
    return best;
}

void BoostManager::SpawnRainCoin() const {
    SpawnManager* spawner = SpawnManager::Active();
    if (spawner == nullptr) return;
    spawner->SpawnBestCoinFromObject(coinRainSpawnBounds.GetRandomPointWithY(coinRainY),
                                     RandomRotation(), false, false);
}

Routine BoostManager::MakeItRain(int id) {
    while (IsRunning(id)) {
        SpawnRainCoin();
        // The number of coins is not fixed here: 10 seconds at 0.25 give about 40, depending on
        // the frames.
        co_await WaitForSeconds(coinSpawnInterval);
        while (WatchingAd())
            co_await NextFrame{};
    }
}

void BoostManager::CoinRain() {
    coinRainRoutine = StartRoutine(RainFor(coinRain.boostValue));
}

BigNumber BoostManager::GetCoinRainReward() const {
    if (!(coinSpawnInterval > 0.0f)) return BigNumber();
    // Has to round as RainFor does, or the announced sum and the poured coins would differ: 10
    // seconds at 0.25 are 40 coins, worth 200 at 5 each.
    return RainCoinValue() * std::floor(coinRain.boostValue / coinSpawnInterval);
}

Routine BoostManager::RainFor(float seconds) {
    // One coin per interval, so the rain pays exactly what its offer announced.
    const int coins =
        coinSpawnInterval > 0.0f ? static_cast<int>(std::floor(seconds / coinSpawnInterval)) : 0;
    for (int i = 0; i < coins; ++i) {
        SpawnRainCoin();
        // Counted by frame instead of with WaitForSeconds, so that an ad holds the interval. Each
        // coin starts again from 0, so late frames stretch the rain a little but never cost a
        // coin.
        float waited = 0.0f;
        while (waited < coinSpawnInterval) {
            co_await NextFrame{};
            if (!WatchingAd()) waited += Time::deltaTime();
        }
    }
    coinRainRoutine = {};
}
