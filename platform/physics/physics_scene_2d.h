// The 2D physics of one running world, kept as a World service: the Box2D world, the Box2D side
// of every live Rigidbody2D and Collider2D, the fixed step and the contact reports. Component
// changes are queued and applied in one pass before the next step, as in the 3D scene.
#pragma once

#include "platform/physics/physics_2d.h"

#include <glm/vec2.hpp>

#include <memory>

class Collider2D;
class Rigidbody2D;
struct Body2D;
struct Fixture2D;

class PhysicsScene2D {
public:
    PhysicsScene2D();
    ~PhysicsScene2D();
    PhysicsScene2D(const PhysicsScene2D&) = delete;
    PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

    /// The running world's 2D scene, created (and hooked to the fixed step) on first use.
    static PhysicsScene2D* Current();

    void Step(float dt);
    void Flush();

    void Queue(Collider2D& collider);
    void Queue(Rigidbody2D& body);
    /// The collider's shape changed: rebuilt at the next flush.
    void Reshape(Collider2D& collider);
    void Forget(Collider2D& collider);
    void Forget(Rigidbody2D& body);

    // Bodies (for Rigidbody2D; `body` is live)
    void ApplySettings(Body2D& body);
    glm::vec2 Velocity(const Body2D& body) const;
    void SetVelocity(Body2D& body, glm::vec2 velocity);
    float AngularVelocity(const Body2D& body) const;
    void SetAngularVelocity(Body2D& body, float velocity);
    glm::vec2 Position(const Body2D& body) const;
    float Rotation(const Body2D& body) const;
    void Teleport(Body2D& body, glm::vec2 position);
    void AddForce(Body2D& body, glm::vec2 force, ForceMode2D mode);
    void AddTorque(Body2D& body, float torque, ForceMode2D mode);
    void Sleep(Body2D& body);
    void WakeUp(Body2D& body);
    bool IsSleeping(const Body2D& body) const;
    static bool IsLive(const Body2D* body);
    static Rigidbody2D* OwnerOf(const Fixture2D* fixture);

    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};
