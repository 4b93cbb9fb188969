// A 2D physical body moving in the x-y plane of its Transform: after every fixed step its x, y
// and turn about z are written back (z and any other turn are kept). Its shape is the 2D
// colliders on its object and below it. Kinematic bodies move by their velocity and are pushed
// by nothing; static ones stay where their Transform puts them.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/physics/physics_2d.h"

#include <glm/vec2.hpp>

#include <cstdint>

class PhysicsScene2D;
struct Body2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

class Rigidbody2D : public Behaviour {
public:
    ~Rigidbody2D() override;
    void OnEnable() override;
    void OnDisable() override;

    RigidbodyType2D bodyType() const { return type; }
    void SetBodyType(RigidbodyType2D type);
    /// Kilograms (values at or below zero are refused with an error line).
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Multiplies the world's gravity for this body (0: floats).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);

    /// m/s.
    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 velocity);
    /// Radians per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);
    glm::vec2 position() const;
    /// Radians about z, counter-clockwise.
    float rotation() const;
    /// Moves body and Transform at once (a teleport; velocities are kept).
    void SetPosition(glm::vec2 position);

    /// Pushes the body through its centre. Only dynamic bodies respond.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body counter-clockwise (N·m for Force, N·m·s for Impulse).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class PhysicsScene2D;
    Body2D* LiveBody() const;
    void SettingsChanged();

    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;

    PhysicsScene2D* scene = nullptr;
    Body2D* body = nullptr;
    bool queued = false;
};
