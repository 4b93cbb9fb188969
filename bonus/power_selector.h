// The power bar of the piggy-bank level: an arrow swings over a row of power blocks, and the
// press that bowls the pig stops it; the block it last touched gives the power of the roll
// (0 … 1), which sets both how far the pig rolls and the reward multiplier.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/render/animator.h"

/// One block of the power bar and the power it gives (0 … 1).
class PowerBlockInfo : public Behaviour {
public:
    float powerRewarded = 1.0f;
};

/// On the arrow's tip (a trigger); the swing is its parent's animation.
class PowerSelector : public Behaviour {
public:
    static PowerSelector* Instance() { return Singleton<PowerSelector>::Get(); }

    static constexpr int RotSpeed = Animator::StringToHash("RotSpeed");
    static constexpr int Exit = Animator::StringToHash("Exit");

    /// Swing speed (multiplies the swing animation).
    float arrowSpeed = 2.5f;
    /// The block the arrow touched last, and whether it touched one since it last swung out.
    PowerBlockInfo* lastPowerBlock = nullptr;
    bool powerBlockHit = false;

    void Start() override;
    /// Swings again each time the power bar shows.
    void OnEnable() override;
    void OnTriggerEnter(Collider* other) override;

    /// Stops the arrow and bowls the pig with the power of the block under it.
    void SelectPower();

private:
    Animator* anim = nullptr;
};
