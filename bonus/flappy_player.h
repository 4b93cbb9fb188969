// The coin character of the flappy level: a body under gravity at a fixed horizontal place that
// each flap kicks upward. It tilts toward where it is heading, scores in the gaps' triggers and
// stops dead on the first solid wall it touches during play.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/physics/physics_listener_2d.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"

#include <glm/vec3.hpp>

class FlappyCoinManager;
class Rigidbody2D;
class Transform;

class FlappyPlayer : public Behaviour, public PhysicsListener2D {
public:
    static FlappyPlayer* Instance() { return Singleton<FlappyPlayer>::Get(); }

    static constexpr int flap = Animator::StringToHash("flap");

    /// Upward impulse of a flap (N·s).
    float flapForce = 5.0f;
    /// The puff left behind by a flap; it scrolls away with the pipes.
    Pool::Factory flapFx;
    /// How far ahead the coin looks (world units), and how fast it turns toward there.
    float lookAtDistance = 0.5f;
    float lookAtSpeed = 1.0f;
    Rigidbody2D* rb = nullptr;
    Animator* anim = nullptr;
    /// The part that tilts (the body itself keeps its turn; the physics owns that).
    Transform* model = nullptr;
    /// The run this coin plays in (set when the level is built).
    FlappyCoinManager* manager = nullptr;
    /// The point looked at: x and z from creation, y following the coin.
    glm::vec3 lookAtPos{0.0f};

    void Awake() override;
    void OnDestroy() override;
    /// The tilt, while playing.
    void FixedUpdate() override;

    /// Back to `startPos` at rest, then one upward kick.
    void ResetPlayer(glm::vec3 startPos);
    /// While playing: a puff, an upward impulse added to the current velocity, the flap
    /// animation and its sound.
    void Flap();

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    FlappyCoinManager* Manager() const;
};
