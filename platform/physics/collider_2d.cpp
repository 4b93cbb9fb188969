/*
 * The flat counterpart of the 3D colliders: setters replace unusable numbers, store the result and
 * pass the change to the scene if there is one. Here trigger and material changes take the same
 * Reshape route as size and offset, and only enabling and disabling use Queue.
 */
#include "platform/physics/collider_2d.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/physics/physics_scene_2d.h"

#include <cmath>

Collider2D::~Collider2D() {
    if (scene != nullptr) scene->Forget(*this);
}

void Collider2D::OnEnable() {
    if (PhysicsScene2D* s = PhysicsScene2D::Current()) s->Queue(*this);
}

void Collider2D::OnDisable() {
    if (scene != nullptr) scene->Queue(*this);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    // Setting the same value again costs no reshape; SetMaterial makes no such comparison.
    if (trigger == isTrigger) return;
    trigger = isTrigger;
    ShapeChanged();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    material_ = material;
    ShapeChanged();
}

void Collider2D::SetOffset(glm::vec2 offset) {
    // One bad component resets both, so (3, NaN) becomes (0, 0).
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Error("Collider2D offset on {} is not a number; using the origin", gameObject()->name);
        offset = glm::vec2(0.0f);
    }
    offset_ = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (scene == nullptr) return nullptr;
    // Flush first, so that the fixture read next reflects pending changes.
    scene->Flush();
    return PhysicsScene2D::OwnerOf(fixture);
}

void Collider2D::ShapeChanged() {
    if (scene != nullptr) scene->Reshape(*this);
}

void BoxCollider2D::SetSize(glm::vec2 size) {
    // The whole size is replaced, not just the bad component: (NaN, 3) becomes (1, 1), where the
    // 3D box would keep the 3.
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Error("BoxCollider2D size on {} is not a number; using (1, 1)", gameObject()->name);
        size = glm::vec2(1.0f);
    }
    // Taken after the check, so (-2, 3) is stored as (2, 3).
    size_ = glm::abs(size);
    ShapeChanged();
}

Collider2D::Shape BoxCollider2D::GetShape() const {
    Shape s;
    s.kind = Kind::Box;
    s.offset = offset();
    s.size = size_;
    return s;
}

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("CircleCollider2D radius on {} is not a number; using 0.5", gameObject()->name);
        radius = 0.5f;
    }
    radius_ = std::abs(radius);
    ShapeChanged();
}

Collider2D::Shape CircleCollider2D::GetShape() const {
    Shape s;
    s.kind = Kind::Circle;
    // The offset lives in the base class, so each shape has to copy it in along with its own
    // measurements.
    s.offset = offset();
    s.radius = radius_;
    return s;
}
