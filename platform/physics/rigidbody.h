// A physical body: gravity, forces and contacts move it, and after every fixed step its pose is
// written to its object's Transform. Its shape is made of the colliders on its object and below
// it (down to the next Rigidbody). A kinematic body is moved by its Transform instead, and pushes
// dynamic bodies out of its way without being pushed back.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/physics/physics.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

class PhysicsScene;
struct PhysicsBody;

/// Axes along which a body may not move or about which it may not turn.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Kilograms (values at or below zero are refused with an error line).
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear drag: the share of velocity lost per second (0: none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag: the share of spin lost per second (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return kinematic; }
    /// Kinematic: follows its Transform and ignores forces. Back to dynamic, it starts at rest.
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Spin limit in radians per second (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    /// m/s, world.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 velocity);
    /// Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 radiansPerSecond);
    /// The body's world pose (its object's Transform between steps).
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Moves body and Transform at once (a teleport; velocities are kept).
    void SetPosition(glm::vec3 position);
    void SetRotation(glm::quat rotation);

    /// Pushes the body through its centre (see ForceMode). Ignored while kinematic.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body about a world axis: the vector's length is the amount (N·m for Force).
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    /// Puts the body to sleep until something strikes it (faster than 1 m/s), it is moved or a
    /// force is applied. Asleep it holds up what lands on it, as the table would.
    void Sleep();
    void WakeUp();
    /// True while the body rests asleep (or is out of the world). Bodies fall asleep by
    /// themselves once they and the moving bodies touching them have been still for 0.3 s.
    bool IsSleeping() const;

private:
    friend class PhysicsScene;
    /// The Bullet body, built on demand; nullptr while the component is out of the world.
    PhysicsBody* LiveBody() const;
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;

    PhysicsScene* scene = nullptr;
    PhysicsBody* body = nullptr;
    bool queued = false;
};
