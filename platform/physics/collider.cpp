/*
 * Holds what game code sets on a collider and tells the physics scene when it changes. Setters
 * first replace values that cannot be used, then store them; shape changes reach the scene through
 * Reshape, while enabling, disabling, trigger and material changes go through Queue. The scene
 * gets the geometry back through GetShape. A collider without a scene just stores the values.
 */
#include "platform/physics/collider.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/physics/physics_scene.h"

#include <cmath>

namespace {

// A size or radius from game data: negatives are taken as positive, non-numbers as `fallback`.
float Extent(float value, float fallback, const char* what, const Object* object) {
    // Catches infinities as well as NaN. Zero passes through unchanged, and -2 becomes 2.
    if (!std::isfinite(value)) {
        Log::Error("Collider {} on {} is not a number; using {}", what, object->name, fallback);
        return fallback;
    }
    return std::abs(value);
}

glm::vec3 Extent(glm::vec3 value, glm::vec3 fallback, const char* what, const Object* object) {
    // Each component falls back on its own: a size of (NaN, -2, 3) with fallback 1 becomes (1, 2,
    // 3) and logs one error.
    return {Extent(value.x, fallback.x, what, object), Extent(value.y, fallback.y, what, object),
            Extent(value.z, fallback.z, what, object)};
}

glm::vec3 Center(glm::vec3 value, const Object* object) {
    // Unlike Extent, one bad component discards the whole centre: (5, NaN, 2) becomes (0, 0, 0).
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return value;
    Log::Error("Collider centre on {} is not a number; using the origin", object->name);
    return glm::vec3(0.0f);
}

int Axis(int axis, const Object* object) {
    if (axis >= 0 && axis <= 2) return axis;
    Log::Error("Collider direction {} on {} is not 0, 1 or 2; using 1 (y)", axis, object->name);
    return 1;
}

}  // namespace

Collider::~Collider() {
    // The scene must drop its link to this collider before the memory goes.
    if (scene != nullptr) scene->Forget(*this);
}

void Collider::OnEnable() {
    // Asks for the current scene because the collider may not belong to one yet; OnDisable uses
    // the scene already recorded.
    if (PhysicsScene* s = PhysicsScene::Current()) s->Queue(*this);
}

void Collider::OnDisable() {
    if (scene != nullptr) scene->Queue(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (trigger == isTrigger) return;
    trigger = isTrigger;
    if (scene != nullptr) scene->Queue(*this);
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    material_ = material;
    if (scene != nullptr) scene->Queue(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (scene == nullptr) return nullptr;
    // Flushing before proxy is read means the owner is looked up after pending changes, not before
    // them. This makes the getter do work despite being const.
    scene->Flush();
    return PhysicsScene::OwnerOf(proxy);
}

void Collider::ShapeChanged() {
    if (scene != nullptr) scene->Reshape(*this);
}

void BoxCollider::SetCenter(glm::vec3 center) {
    center_ = Center(center, gameObject());
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = Extent(size, glm::vec3(1.0f), "size", gameObject());
    ShapeChanged();
}

Collider::Shape BoxCollider::GetShape() const {
    Shape s;
    s.kind = Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void SphereCollider::SetCenter(glm::vec3 center) {
    center_ = Center(center, gameObject());
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = Extent(radius, 0.5f, "radius", gameObject());
    ShapeChanged();
}

Collider::Shape SphereCollider::GetShape() const {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void AxialCollider::SetCenter(glm::vec3 center) {
    center_ = Center(center, gameObject());
    ShapeChanged();
}

void AxialCollider::SetRadius(float radius) {
    radius_ = Extent(radius, 0.5f, "radius", gameObject());
    ShapeChanged();
}

void AxialCollider::SetHeight(float height) {
    height_ = Extent(height, 2.0f, "height", gameObject());
    ShapeChanged();
}

void AxialCollider::SetDirection(int axis) {
    direction_ = Axis(axis, gameObject());
    ShapeChanged();
}

Collider::Shape AxialCollider::GetShape() const {
    Shape s;
    // The constructor fixed the kind, so this one function serves both capsules and cylinders.
    s.kind = kind_;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
    // Bad points go before the count is taken: five points of which two hold NaN leave three,
    // which logs the error. The remaining points are stored even then.
    std::erase_if(points, [](glm::vec3 p) {
        return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
    });
    if (points.size() < 4) {
        Log::Error(
            "MeshCollider on {} needs at least 4 points for a hull (got {}); it hits nothing",
            gameObject()->name, points.size());
    }
    points_ = std::move(points);
    ShapeChanged();
}

Collider::Shape MeshCollider::GetShape() const {
    Shape s;
    s.kind = Kind::Convex;
    // Points at the member itself, not a copy, so the shape must not outlive this collider, and a
    // later SetPoints changes what it sees.
    s.points = &points_;
    return s;
}
