// The 3D physics of one running world, kept as a World service: the Bullet world, the Bullet side
// of every live Rigidbody and Collider, the fixed step, contact reports and queries. The physics
// components talk to it; game code talks to Physics, Rigidbody and Collider instead.
//
// Component changes (enabling, disabling, a new shape, a body appearing above a collider) are
// queued and applied in one pass before the next step or query, so a coin taken from the pool
// with its body and collider costs one rebuild, whatever order their OnEnable calls come in.
#pragma once

#include "platform/physics/physics.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

class Collider;
class Rigidbody;
class World;
struct ColliderProxy;
struct PhysicsBody;

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    /// The running world's scene, created (and hooked to the fixed step) on first use; nullptr
    /// when no world is running.
    static PhysicsScene* Current();

    /// One fixed step of `dt` seconds: pending changes, transform moves, simulation, write-back,
    /// contact reports.
    void Step(float dt);
    /// Applies the queued component changes.
    void Flush();

    void Queue(Collider& collider);
    void Queue(Rigidbody& body);
    /// The collider's shape changed: rebuilt at the next flush.
    void Reshape(Collider& collider);
    /// The component is going away: everything of it leaves the world now.
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);

    // Bodies (for Rigidbody; `body` is live)
    /// Mass, drag, gravity, constraints and kinematic switch changed.
    void ApplySettings(PhysicsBody& body);
    glm::vec3 Velocity(const PhysicsBody& body) const;
    void SetVelocity(PhysicsBody& body, glm::vec3 velocity);
    glm::vec3 AngularVelocity(const PhysicsBody& body) const;
    void SetAngularVelocity(PhysicsBody& body, glm::vec3 velocity);
    glm::vec3 Position(const PhysicsBody& body) const;
    glm::quat Rotation(const PhysicsBody& body) const;
    void Teleport(PhysicsBody& body, glm::vec3 position, glm::quat rotation);
    void AddForce(PhysicsBody& body, glm::vec3 force, ForceMode mode);
    void AddTorque(PhysicsBody& body, glm::vec3 torque, ForceMode mode);
    void Sleep(PhysicsBody& body);
    void WakeUp(PhysicsBody& body);
    bool IsSleeping(const PhysicsBody& body) const;
    static Rigidbody* OwnerOf(const ColliderProxy* proxy);
    static bool IsLive(const PhysicsBody* body);

    // Queries and settings (for Physics)
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask);
    int SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* results,
                   int capacity, float maxDistance, int layerMask);
    int OverlapSphere(glm::vec3 position, float radius, Collider** results, int capacity,
                      int layerMask);
    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    float DeepestOverlap(int layerMask) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};
