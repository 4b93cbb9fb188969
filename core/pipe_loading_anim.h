// The pipe of the loading screen: while a world loads it spits flat coins that tumble down the
// screen and vanish after a few seconds (called from the loading animation).
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/pool/pool.h"

#include <glm/vec2.hpp>

class Animator;
class Transform;

class PipeLoading_Anim : public Behaviour {
public:
    /// The flat coin (a 2D rigid body) and where it appears.
    ObjectTemplate coin2dPrefab;
    Transform* parent = nullptr;
    /// Seconds a coin lives.
    float lifetime = 5.0f;
    /// Speed of the pipe's animation.
    float animSpeed = 1.0f;
    /// Ranges (min, max) of the spin and of the upward push given to each coin.
    glm::vec2 spawnTorqueMinMax{-10.0f, 10.0f};
    glm::vec2 spawnForceMinMax{5.0f, 10.0f};
    /// The pipe's animator (the one on this object unless set).
    Animator* anim = nullptr;

    void Start() override;
    /// One flat coin out of the pipe.
    void Spawn2DCoin();
};
