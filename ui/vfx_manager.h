// The reward burst: when a reward is claimed, screen-space coins pop up over the middle of the
// screen one after another, swell, and fly in an arc to the balance display, each with a light
// haptic pulse as it appears (at most six pulses a second). The coins are made and removed per
// burst; their routines run on this manager, which outlives the reward window that asked for
// them (the window closes while its coins are still flying). With reduced motion on, a burst is
// calmer: a fifth of the coins, flying straight.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_value.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>

class Object;
class Transform;

class VFXManager : public Behaviour {
public:
    /// The first manager registered; nullptr when there is none.
    static VFXManager* Instance();

    /// Seconds between two pulses of a burst, at least.
    static constexpr float kHapticInterval = 1.0f / 6.0f;

    /// Bursts played and their coins that reached the balance in the running world, over every
    /// scene (for the run summary).
    static inline WorldValue<long long> burstsPlayed{0};
    static inline WorldValue<long long> coinsArrived{0};

    /// Makes one screen-space coin image, laid out at the middle of its parent (the burst
    /// parents it under overlayCanvas and removes it on arrival).
    std::function<Object*()> uiCoin;
    /// The overlay the coins fly over, and the balance display they fly to.
    Transform* overlayCanvas = nullptr;
    Transform* balanceUI = nullptr;
    int numberOfUIcoinsPerFX = 25;
    /// The flight and the growth each take 1 / speed seconds.
    float coinFlySpeed = 1.0f;
    float coinScaleSpeed = 1.0f;
    /// Random start offset from the middle of the overlay (canvas units, min and max).
    glm::vec2 xMinMaxOffset{-250.0f, 250.0f};
    glm::vec2 yMinMaxOffset{-300.0f, 50.0f};
    /// Scale of a new coin, when it starts to fly, and on arrival.
    glm::vec3 localScaleStart{0.25f, 0.25f, 0.25f};
    glm::vec3 localScaleMoveStart{1.0f, 1.0f, 1.0f};
    glm::vec3 localScaleMoveEnd{0.0f, 0.0f, 0.0f};
    /// Random wait before each coin appears (seconds, min and max).
    glm::vec2 minMaxDelayPerCoin{0.1f, 0.25f};
    /// A pulse is allowed now (cleared for kHapticInterval after each pulse).
    bool doHaptic = true;

    void Awake() override;

    /// A calm burst has this many times fewer coins (at least one).
    static constexpr int kCalmCoinDivisor = 5;

    /// Starts a burst of numberOfUIcoinsPerFX coins at once (fewer with reduced motion on), and
    /// calls `onDelayDone` after `delay` seconds (the reward window closes then).
    void SpawnCoinsToBalanceFx(float delay, std::function<void()> onDelayDone);
    /// Coins of the bursts out on the overlay now.
    int CoinsInFlight() const { return coinsInFlight; }

private:
    /// One coin: waits, appears, grows, flies to the balance (in an arc, or straight when
    /// `calm`) and goes.
    Routine CoinToBalance(bool calm);
    void Pulse();
    /// Where the pivot of `element` is, in canvas units from the overlay's bottom-left corner.
    glm::vec2 CanvasPoint(const Object* element) const;

    int coinsInFlight = 0;
};
