// The running world's 2D physics (Box2D), for the flat levels: bodies (Rigidbody2D) and shapes
// (BoxCollider2D, CircleCollider2D) in the x-y plane of their Transforms, stepped every fixed
// step after FixedUpdate. Contacts go to behaviours that derive from PhysicsListener2D.
// Units: metres, seconds, kilograms, radians.
#pragma once

#include <glm/vec2.hpp>

#include <array>

class Collider2D;
class Object;
class Rigidbody2D;
class Transform;

/// Force: newtons over the next step. Impulse: N·s at once.
enum class ForceMode2D { Force, Impulse };

struct ContactPoint2D {
    glm::vec2 point{0.0f};
    /// Points from the other collider towards this one.
    glm::vec2 normal{0.0f};
    /// Negative while the two overlap (metres).
    float separation = 0.0f;
};

/// A 2D contact as one side sees it: `collider` and `rigidbody` are the other side's. Transient.
class Collision2D {
public:
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// Velocity of the other side relative to this one (m/s).
    glm::vec2 relativeVelocity{0.0f};
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    Object* gameObject() const;
    Transform* transform() const;
};

class Physics2D {
public:
    /// Gravity of the running world's 2D physics (m/s²; default (0, -9.81)).
    static glm::vec2 gravity();
    static void SetGravity(glm::vec2 gravity);
};
