// The prize wheel of eight weighted segments, turned with keys. Keys come from pickups that
// pushes sometimes drop, from a free key every few hours, from purchases, and from a free spin
// paid by a rewarded video. A spin costs a key, turns the wheel with an ease to the segment drawn
// by weight and pays its prize: gold worth push values, or collectibles, special chests or
// diamonds dropped from the pipe.
#pragma once

#include "core/i_key_drops.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/date_time.h"
#include "platform/engine/hook.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/events/event.h"
#include "platform/pool/pool.h"
#include "platform/ui/graphic.h"
#include "rewards/spin_wheel_data.h"

#include <glm/vec4.hpp>

#include <vector>

class Button;
class Canvas;
class Image;
class Object;
class Text;

/// One segment's icon holder on the wheel.
struct SpinReward {
    Object* holder = nullptr;
    Image* rewardIcon = nullptr;
    Text* amountText = nullptr;
    const SpinRewardData* reward = nullptr;
};

class SpinManager : public Behaviour, public IKeyDrops {
public:
    static SpinManager* Active() { return Singleton<SpinManager>::Get(); }

    /// Raised when a spin has paid its prize, with the segment's number (1 … 8).
    static inline Event<int> OnSpinPaid;

    /// The key pickup dropped from the pipe.
    ObjectTemplate keyPrefab;
    /// Chance per push, 0 to 1, that a key drops.
    float keySpawnChance = 0.0f;
    /// The eight segments, in wheel order.
    std::vector<WeightedValue> PricesWithWeights;
    /// Length of a spin (seconds).
    float SpinDuration = 5.0f;
    /// The turning wheel (its segments' holders turn with `wheelRotation`) and its canvas.
    Object* wheelContainer = nullptr;
    Canvas* wheelCanvas = nullptr;
    /// Distance of the segment icons from the wheel's centre (canvas units).
    float radius = 1.0f;
    /// Whole turns added to every spin.
    int amountOfRotations = 4;
    Button* spinButton = nullptr;
    Button* freeSpinButton = nullptr;
    /// Countdown to the next free key.
    Text* remainingTimeTextInner = nullptr;
    /// Offset added to the icons' angles (radians).
    float angleOffset = 87.95f;
    /// The segments' icon holders, in wheel order.
    std::vector<SpinReward> rewards;
    /// The pieces of the wheel that turn with it besides the icons (pegs, stripes), each at its
    /// angle from the top (degrees, clockwise) and its distance from the centre.
    struct Turning {
        Object* object = nullptr;
        float angle = 0.0f;
        float distance = 0.0f;
    };
    std::vector<Turning> turning;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    float KeySpawnChance() const override { return keySpawnChance; }
    const ObjectTemplate& KeyPrefab() const override { return keyPrefab; }

    /// Spins with a key (the spin button); nothing while a spin runs or without a key.
    void Spin();
    /// Spins for a rewarded video (the free-spin button).
    void FreeSpin();
    void FreeSpinCallback();
    /// Shows the spin button with a key to spend, else the free-spin button.
    void CheckAvailableKeys();
    /// Once a second, with the time of the next free key.
    void CheckForFreeSpin(DateTime nextSpinTime);
    void DailySpinReady();
    /// A segment number drawn by weight.
    int GetRandomNumber() const;
    void InitializeWheel();
    void SpawnInRadius();

    bool Spinning() const { return _spinning; }
    /// The wheel's rotation about its axis (degrees, counter-clockwise).
    float WheelRotation() const { return wheelRotation; }
    void SetWheelRotation(float degrees);
    float AnglePerItem() const { return _anglePerItem; }

private:
    Routine SpinRoutine(float start, float end, float duration, int number);
    /// Drops the prize of segment `number` (pieces 0.5 s apart), then PrizePaid.
    Routine PayPrize(int number);
    /// Shows the buttons for the keys left and tells whoever listens.
    void PrizePaid(int number);
    void OnKeysChanged();

    bool _spinning = false;
    std::vector<int> _weightedList;
    float _anglePerItem = 45.0f;
    float wheelRotation = 0.0f;
    VertexGradient startColors;
    bool subscribed = false;
};
