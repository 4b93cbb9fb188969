// The pipe above the table: its bounce plays on every drop. Repeated drops restart the bounce.
#pragma once

#include "platform/engine/behaviour.h"

class Animator;

class PipeAnimator : public Behaviour {
public:
    /// The registered pipe, else the scene's; nullptr after the error line "Instance not found!
    /// Name: PipeAnimator" when there is none.
    static PipeAnimator* Active();

    /// The trigger of the drop animation.
    static constexpr const char* kSpawnTrigger = "Spawn";

    /// The pipe's animator (the one on its object unless set).
    Animator* anim = nullptr;

    void Awake() override;
    /// Plays the drop animation from its start.
    void Spawn();
};
