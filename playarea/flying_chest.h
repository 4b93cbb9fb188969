// The flying chest: every so often it flies in from one side of the table to the other and back,
// showing what it holds. A tap offers a rewarded video; watched to the end, the chest bursts into
// a large shower of coins (250 push values) and is gone. Untapped, it leaves with nothing paid.
// It holds still while any advertisement covers the game.
//
// The chest is a child of the spawned object (the one the time manager places) and flies it.
#pragma once

#include "core/big_number.h"
#include "core/i_lootable.h"
#include "platform/curves/animation_curve.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_value.h"
#include "platform/events/event.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

class Text;

class FlyingChest : public Behaviour, public ILootable {
public:
    /// A chest paid out (its video was watched to the end).
    static inline WorldEvent<> OnFlyingChestClaimed;

    /// The rewarded-video placement of the chest.
    static constexpr const char* kPlacement = "Flying Chest";

    /// Payout in push values.
    float multiplier = 250.0f;
    /// Each of the two legs takes 1/flyingSpeed seconds.
    float flyingSpeed = 2.0f;
    /// The label that shows the payout.
    Text* rewardText = nullptr;
    /// Played at volume 0.3 when claimed (a clip name; none when empty).
    std::string audioFX;
    /// Height offsets over a leg's progress (0 … 1); one is picked per flight.
    std::vector<AnimationCurve> randomCurves;
    const AnimationCurve* curveToUse = nullptr;
    /// Where the outbound leg ends (world).
    glm::vec3 targetPos{0.0f};
    /// The running flight.
    RoutineHandle logic;

    /// Sets off toward `target` (and back): picks a curve, shows the payout, starts the flight.
    void Initialize(glm::vec3 target);
    /// A tap: asks for a rewarded video that pays ClaimFlyingChest. Tapping again before the
    /// reward arrives asks again.
    void Loot() override;
    /// The reward: the coins, a haptic pulse, the sound; the flight ends and the chest goes.
    void ClaimFlyingChest();
    /// Stops the flight.
    void OnDespawn() override;
    void OnDestroy() override;

    /// Whether the chest is flying now.
    bool Flying() const;

private:
    Routine Flight();
    Routine Leg(glm::vec3 from, glm::vec3 to);
    Transform& Carrier();
    void StopFlight();

    Behaviour* logicHost = nullptr;
    /// Counts the flights, so that a video's reward for an earlier flight (or for a destroyed
    /// chest, whose counter is gone) pays nothing.
    std::shared_ptr<int> flights = std::make_shared<int>(0);
};
