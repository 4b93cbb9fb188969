// The shapes of physical objects. A collider on an object with a Rigidbody, or below one in the
// hierarchy, is part of that body (the nearest one above it); a collider with no body above it
// is static scenery. A trigger collider does not push anything: it reports overlaps
// (OnTriggerEnter, PhysicsListener::OnTriggerExit). Shapes are given in the object's own units
// and take its world scale. A disabled collider, or one on an inactive object, is out of the
// world: nothing hits it. A collider below a body keeps the place it had in the body when it
// joined; moving it within the body takes effect when it is enabled again.
#pragma once

#include "platform/engine/behaviour.h"

#include <glm/vec3.hpp>

#include <vector>

class PhysicsScene;
class Rigidbody;
struct ColliderProxy;

/// Surface of a collider. Two touching surfaces combine by multiplying.
struct PhysicsMaterial {
    float friction = 0.6f;
    /// 0: no bounce, 1: bounces back at full speed.
    float bounciness = 0.0f;
};

class Collider : public Behaviour {
public:
    enum class Kind { Box, Sphere, Capsule, Cylinder, Convex };
    /// The shape in the object's own units, for the physics world to build.
    struct Shape {
        Kind kind = Kind::Box;
        glm::vec3 center{0.0f};
        /// Box: full size on each axis.
        glm::vec3 size{1.0f};
        float radius = 0.5f;
        /// Capsule and cylinder: full height along `direction` (capsule: caps included).
        float height = 2.0f;
        /// Capsule and cylinder axis: 0 = x, 1 = y, 2 = z.
        int direction = 1;
        /// Convex: the points whose hull is the shape.
        const std::vector<glm::vec3>* points = nullptr;
    };

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool isTrigger);
    const PhysicsMaterial& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material);
    /// The body this collider is part of, or nullptr while static or out of the world.
    Rigidbody* attachedRigidbody() const;

    virtual Shape GetShape() const = 0;

protected:
    /// Subclasses call this after changing their shape.
    void ShapeChanged();

private:
    friend class PhysicsScene;
    bool trigger = false;
    PhysicsMaterial material_;
    PhysicsScene* scene = nullptr;
    ColliderProxy* proxy = nullptr;
    bool queued = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);
    glm::vec3 size() const { return size_; }
    /// Full size on each axis (negative values are taken as positive).
    void SetSize(glm::vec3 size);
    Shape GetShape() const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Shape GetShape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

/// A shape along one axis with a radius and a height: the capsule and the cylinder.
class AxialCollider : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    /// 0 = x, 1 = y, 2 = z.
    void SetDirection(int axis);
    Shape GetShape() const override;

protected:
    explicit AxialCollider(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A cylinder with half-sphere caps; `height` counts the caps.
class CapsuleCollider : public AxialCollider {
public:
    CapsuleCollider() : AxialCollider(Kind::Capsule) {}
};

/// A flat-ended cylinder: coins are thin ones.
class CylinderCollider : public AxialCollider {
public:
    CylinderCollider() : AxialCollider(Kind::Cylinder) {}
};

/// The convex hull of a set of points (a mesh's vertices, in the object's own units).
class MeshCollider : public Collider {
public:
    const std::vector<glm::vec3>& points() const { return points_; }
    /// Fewer than 4 points make no solid: the collider then hits nothing (one error line).
    void SetPoints(std::vector<glm::vec3> points);
    Shape GetShape() const override;

private:
    std::vector<glm::vec3> points_;
};
