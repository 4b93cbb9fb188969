// Where an object is: position, rotation and scale relative to its parent, the parent and the
// children, and the world matrices derived from them (cached, recomputed when something above
// moved). Axes: +x right, +y up, +z forward.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

class Object;

class Transform {
public:
    explicit Transform(Object* owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(glm::vec3 scale);
    /// Local rotation as angles in degrees, applied z, then x, then y.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    /// World rotation as angles in degrees, applied z, then x, then y.
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    /// The world scale, ignoring any shear from rotated, non-uniformly scaled parents.
    glm::vec3 LossyScale() const;

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    /// Rotates a local direction into world space (no scale).
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    /// Moves by an offset along its own axes (unscaled), or along the world axes.
    void Translate(glm::vec3 offset, bool relativeToWorld = false);
    /// Rotates about its own axes by angles in degrees (z, then x, then y).
    void Rotate(glm::vec3 eulerDegrees);
    /// Turns so that Forward points at the world point, Up as close to `worldUp` as it can.
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});

    Transform* Parent() const { return parent; }
    /// Moves under `newParent` (nullptr: the root). With worldPositionStays the world position,
    /// rotation and scale are kept; otherwise the local ones are. Refuses to make a cycle.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children.size()); }
    /// The child at `index`, or nullptr outside 0..ChildCount()-1.
    Transform* Child(int index) const;
    /// The child with this name, or the descendant along a path of names ("Panel/Title"), or
    /// nullptr.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// True for this transform itself and for every transform below `ancestor`.
    bool IsChildOf(const Transform* ancestor) const;

    Object* gameObject() const { return owner; }

private:
    friend class Object;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    Object* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 localToWorld{1.0f};
    mutable bool dirty = false;
};
