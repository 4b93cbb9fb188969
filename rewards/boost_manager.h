// The boosts: short power-ups offered on the two buttons beside the table. An empty slot gets an
// offer some time after it emptied; the offer stays a few seconds and is taken by watching a
// rewarded ad. Then the boost runs for its time (a hand that sweeps the table, automatic pushes
// of the button, a coin rain, coins that count twice) or pays at once (special chests, gold).
// The manager also pours the coin rain that the interstitial schedule offers as a rewarded
// interstitial.
//
// Every timer here stands still while a rewarded ad covers the game, so an ad never eats boost
// time. The routines run on the manager's own object, which outlives the play areas.
//
// Index: [Tunables] [Slots] [Boosts] [Coin rain]
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/events/event.h"
#include "progression/parallelogram.h"
#include "rewards/boost_reward.h"

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <vector>

class Object;
class Transform;

class BoostManager : public Behaviour {
public:
    static BoostManager* Active() { return Singleton<BoostManager>::Get(); }

    /// The placement of the rewarded video that takes an offer, and of the rewarded
    /// interstitial that pays the coin rain.
    static constexpr const char* kBoostPlacement = "Boost Reward";
    static constexpr const char* kRainPlacement = "rewarded inter coin rain";

    // [SECTION] Tunables

    /// The pool offers are drawn from (the data's, unless the scene sets another).
    std::vector<BoostReward> allBoosts = BoostData::Get().allBoosts;
    int numberOfBoostButtons = 2;
    /// Seconds before an empty slot gets an offer, and that an offer stays.
    float delayBetweenBoosts = 45.0f;
    float boostCooldown = 5.0f;
    /// Seconds between the chests of a chest boost.
    float delayBetweenChests = 0.25f;
    /// Seconds of one push and release of the auto-tap boost.
    float autoTapInterval = 0.25f;
    /// The collecting hand (shown while it runs) and the point it loots at.
    Object* autoCollectHand = nullptr;
    Transform* autoCollectPosition = nullptr;
    /// Half-size of the box, centred on the world origin, in which the hand picks its targets.
    glm::vec3 minMaxOffsetFromZero{0.0f};
    /// Offset of the hand from the point it loots at (world units).
    glm::vec3 handOffsetFromCollectPosition{0.0f};
    /// Hand speed (world units per second) and the distance at which it counts as arrived.
    float moveSpeed = 5.0f;
    float distanceTolerance = 1.0f;
    /// Seconds between the coins of a rain, and the height they appear at.
    float coinSpawnInterval = 0.25f;
    float coinRainY = 4.85f;
    /// Depths from the camera of the near and the far pair of rain corners.
    float nearPointsDistFromCamera = 3.5f;
    float farPointsDistFromCamera = 15.0f;
    /// The rain corners (left, right), placed at the top corners of the camera's view on the
    /// first frame, and the area between them where rain coins appear.
    std::array<Transform*, 2> nearPoints{};
    std::array<Transform*, 2> farPoints{};
    Parallelogram coinRainSpawnBounds;
    /// The coin-rain boost; its value is also the length of the rewarded-interstitial rain.
    BoostReward coinRain = BoostData::Get().coinRain;

    // [SECTION] Slots

    /// The offer or running boost of each slot (empty: nothing).
    std::vector<std::optional<BoostReward>> displayedBoosts;
    /// The offer's withdrawal timer of each slot.
    std::vector<RoutineHandle> displayedBoostsTimers;
    /// A timed boost runs in the slot.
    std::vector<bool> boostStatus;
    /// Set while a doubling boost runs: looted coins count twice.
    bool DoubleCoinValue = false;
    /// The rewarded-interstitial rain while it pours.
    RoutineHandle coinRainRoutine;
    /// Raised when a taken boost starts (or pays), with its type.
    Event<BoostType> OnBoostActivated;

    void Awake() override;
    /// Places the rain corners, hides the hand, makes the empty slots and starts the offers.
    void Start() override;

    /// Draws an offer for slot `id` and shows it; the slot stays empty when no boost of the
    /// pool may be offered there.
    void GetBoostReward(int id);
    /// Runs the boost of slot `id` (its ad has paid).
    void ActivateBoost(int id);
    /// Empties slot `id` and hides its button.
    void ClearDisplayedBoostAt(int id);
    /// The boost in slot `id`, or nullptr.
    const BoostReward* DisplayedBoost(int id) const;
    /// Whether a timed boost runs in slot `id`.
    bool IsRunning(int id) const;

    // [SECTION] Boosts

    void EnableCollectDouble() { DoubleCoinValue = true; }
    void DisableCollectDouble() { DoubleCoinValue = false; }
    /// The running part of a timed boost in slot `id` (each ends once the slot's run is over).
    void AutoCollectOn(int id);
    void AutoTap(int id);
    void CoinRain(int id);
    /// Drops gold worth `multiplier` push values from the pipe.
    void GetCoins(float multiplier);

    // [SECTION] Coin rain

    /// The rewarded interstitial's reward: coinRain.boostValue seconds of rain.
    void CoinRain();
    /// What that rain is worth: one rain coin per coinSpawnInterval over its length.
    BigNumber GetCoinRainReward() const;

private:
    bool ValidSlot(int id) const;
    /// Whether `boost` may be offered in slot `id` now.
    bool MayOffer(const BoostReward& boost, int id) const;
    void SpawnRainCoin() const;
    /// The value of one rain coin: the best coin, or the push value when no coin fits it.
    BigNumber RainCoinValue() const;

    Routine PlaceRainMarkers();
    Routine BoostScheduler();
    Routine WithdrawalTimer(int id);
    Routine BoostTimer(int id, BoostType type, float seconds);
    Routine AutoCollectHand(int id);
    Routine AutoTapButton(int id);
    Routine MakeItRain(int id);
    Routine RainFor(float seconds);
    Routine SpawnChests(int count);
};
