/*
 * Keeps a 3D body's settings and passes work on to the physics scene that holds the simulated
 * body. Mass, drag, gravity use, kinematic state and constraints are stored here first and then
 * pushed through SettingsChanged, so they survive while no body is live. Velocities, forces and
 * sleep have no copy here: without a live body, writes to them are dropped. Access to the body
 * goes through LiveBody, which flushes the scene's queued changes before it hands out the pointer.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/physics/physics_scene.h"

#include <cmath>

Rigidbody::~Rigidbody() {
    // A component that never joined a scene has nothing to withdraw; otherwise the scene must drop
    // it before its memory goes.
    if (scene != nullptr) scene->Forget(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsScene* s = PhysicsScene::Current()) s->Queue(*this);
}

void Rigidbody::OnDisable() {
    // Uses the stored scene, not Current(), so the change reaches the scene this body belongs to
    // and no lookup is made during shutdown.
    if (scene != nullptr) scene->Queue(*this);
}

PhysicsBody* Rigidbody::LiveBody() const {
    if (scene == nullptr) return nullptr;
    // The flush must come before body is read, since it may build or remove the body. Even const
    // getters such as velocity() can therefore apply queued changes.
    scene->Flush();
    return PhysicsScene::IsLive(body) ? body : nullptr;
}

void Rigidbody::SettingsChanged() {
    if (PhysicsBody* b = LiveBody()) scene->ApplySettings(*b);
}

void Rigidbody::SetMass(float kilograms) {
    // The negated comparison also catches NaN, for which every comparison is false; isfinite then
    // stops infinity. SetMass(0) on a 1 kg body logs an error and leaves 1.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Log::Error("Rigidbody mass on {} must be above 0 (got {}); kept {}", gameObject()->name,
                   kilograms, mass_);
        return;
    }
    mass_ = kilograms;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody drag on {} must be 0 or more (got {}); kept {}", gameObject()->name,
                   drag, drag_);
        return;
    }
    drag_ = drag;
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody angular drag on {} must be 0 or more (got {}); kept {}",
                   gameObject()->name, drag, angularDrag_);
        return;
    }
    angularDrag_ = drag;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (kinematic == isKinematic) return;
    kinematic = isKinematic;
    SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // The new mask replaces the old one: setting FreezePositionX (2) and then FreezePositionY (4)
    // leaves 4, while both together need 2 | 4 = 6.
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Zero and infinity pass this check; NaN and negative values do not.
    if (!(radiansPerSecond >= 0.0f)) {
        Log::Error("Rigidbody max angular velocity on {} must be 0 or more (got {}); kept {}",
                   gameObject()->name, radiansPerSecond, maxAngularVelocity_);
        return;
    }
    maxAngularVelocity_ = radiansPerSecond;
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsBody* b = LiveBody();
    return b != nullptr ? scene->Velocity(*b) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (PhysicsBody* b = LiveBody()) scene->SetVelocity(*b, velocity);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsBody* b = LiveBody();
    return b != nullptr ? scene->AngularVelocity(*b) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
    if (PhysicsBody* b = LiveBody()) scene->SetAngularVelocity(*b, radiansPerSecond);
}

glm::vec3 Rigidbody::position() const {
    PhysicsBody* b = LiveBody();
    return b != nullptr ? scene->Position(*b) : transform().Position();
}

glm::quat Rigidbody::rotation() const {
    PhysicsBody* b = LiveBody();
    return b != nullptr ? scene->Rotation(*b) : transform().Rotation();
}

void Rigidbody::SetPosition(glm::vec3 position) {
    if (PhysicsBody* b = LiveBody()) {
        // Teleport takes a whole pose, so the half that is not changing comes from the Transform.
        scene->Teleport(*b, position, transform().Rotation());
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::SetRotation(glm::quat rotation) {
    if (PhysicsBody* b = LiveBody()) {
        scene->Teleport(*b, transform().Position(), rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (PhysicsBody* b = LiveBody()) scene->AddForce(*b, force, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (PhysicsBody* b = LiveBody()) scene->AddTorque(*b, torque, mode);
}

void Rigidbody::Sleep() {
    if (PhysicsBody* b = LiveBody()) scene->Sleep(*b);
}

void Rigidbody::WakeUp() {
    if (PhysicsBody* b = LiveBody()) scene->WakeUp(*b);
}

bool Rigidbody::IsSleeping() const {
    PhysicsBody* b = LiveBody();
    // Without a live body the answer is true, so code waiting for bodies to settle is not held up
    // by a disabled one.
    return b == nullptr || scene->IsSleeping(*b);
}
