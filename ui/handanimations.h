// A developer's tester for the hand model's poses: each frame, the first of twenty letter keys
// pressed (in the order Q W E R T Y U I O P A S D F G H J K L Z) sets that pose's trigger on the
// hand's animator.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/input/input.h"

#include <array>

class Animator;

class handanimations : public Behaviour {
public:
    /// A key and the trigger it sets.
    struct Pose {
        Key key;
        const char* trigger;
    };
    /// The keys in the order they are tested.
    static constexpr std::array<Pose, 20> kPoses{{
        {Key::Q, "Idle"},         {Key::W, "Point"},       {Key::E, "GrabLarge"},
        {Key::R, "GrabSmall"},    {Key::T, "GrabStickUp"}, {Key::Y, "GrabStickFront"},
        {Key::U, "ThumbUp"},      {Key::I, "Fist"},        {Key::O, "Gun"},
        {Key::P, "GunShoot"},     {Key::A, "PushButton"},  {Key::S, "Spread"},
        {Key::D, "MiddleFinger"}, {Key::F, "Peace"},       {Key::G, "OK"},
        {Key::H, "Phone"},        {Key::J, "Rock"},        {Key::K, "Natural"},
        {Key::L, "Number3"},      {Key::Z, "Number4"},
    }};

    /// The hand's animation controller (the one on this object when unset).
    Animator* anim = nullptr;

    /// Finds the animator and hashes the twenty trigger names.
    void Awake() override;
    void Update() override;

private:
    std::array<int, kPoses.size()> triggerIds{};
};
