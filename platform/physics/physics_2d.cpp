/*
 * Answers 2D gravity and contact lookups through the current scene or the contact's collider,
 * falling back to a default or nullptr.
 */
#include "platform/physics/physics_2d.h"

#include "platform/engine/object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_scene_2d.h"

Object* Collision2D::gameObject() const {
    return collider != nullptr ? collider->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}

glm::vec2 Physics2D::gravity() {
    PhysicsScene2D* scene = PhysicsScene2D::Current();
    return scene != nullptr ? scene->Gravity() : glm::vec2(0.0f, -9.81f);
}

void Physics2D::SetGravity(glm::vec2 gravity) {
    // Without a scene the value is lost, and gravity() keeps returning its fallback.
    if (PhysicsScene2D* scene = PhysicsScene2D::Current()) scene->SetGravity(gravity);
}
