// Shapes of 2D physical objects, in the x-y plane of their object. A collider on an object with a
// Rigidbody2D, or below one, is part of the nearest such body; without one it is static scenery
// that follows its Transform. A trigger reports overlaps and pushes nothing. Shapes take the
// object's world scale (x and y). Disabled, or on an inactive object: out of the world.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec2.hpp>

class PhysicsScene2D;
class Rigidbody2D;
struct Fixture2D;

struct PhysicsMaterial2D {
    float friction = 0.4f;
    /// 0: no bounce, 1: bounces back at full speed.
    float bounciness = 0.0f;
};

class Collider2D : public Behaviour {
public:
    enum class Kind { Box, Circle };
    struct Shape {
        Kind kind = Kind::Box;
        glm::vec2 offset{0.0f};
        /// Box: full size on each axis.
        glm::vec2 size{1.0f};
        float radius = 0.5f;
    };

    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool isTrigger);
    const PhysicsMaterial2D& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial2D& material);
    glm::vec2 offset() const { return offset_; }
    void SetOffset(glm::vec2 offset);
    /// The body this collider is part of, or nullptr while static or out of the world.
    Rigidbody2D* attachedRigidbody() const;

    virtual Shape GetShape() const = 0;

protected:
    void ShapeChanged();

private:
    friend class PhysicsScene2D;
    bool trigger = false;
    PhysicsMaterial2D material_;
    glm::vec2 offset_{0.0f};
    PhysicsScene2D* scene = nullptr;
    Fixture2D* fixture = nullptr;
    bool queued = false;
};

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size() const { return size_; }
    /// Full size on each axis (negative values are taken as positive).
    void SetSize(glm::vec2 size);
    Shape GetShape() const override;

private:
    glm::vec2 size_{1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Shape GetShape() const override;

private:
    float radius_ = 0.5f;
};
