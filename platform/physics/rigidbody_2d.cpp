/*
 * The 2D counterpart of the 3D body component: settings live in the component, motion lives in the
 * scene's Body2D. Each accepted setting is stored and then handed to ApplySettings if a body is
 * live; motion calls go straight to the scene and do nothing without one. LiveBody is the common
 * gate, and because it flushes first, a call made right after a queued change sees that change
 * applied.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/physics/physics_scene_2d.h"

#include <cmath>

Rigidbody2D::~Rigidbody2D() {
    if (scene != nullptr) scene->Forget(*this);
}

void Rigidbody2D::OnEnable() {
    // Only queues the component; the body itself is made by a later flush, either before the next
    // step or at the first LiveBody call.
    if (PhysicsScene2D* s = PhysicsScene2D::Current()) s->Queue(*this);
}

void Rigidbody2D::OnDisable() {
    if (scene != nullptr) scene->Queue(*this);
}

Body2D* Rigidbody2D::LiveBody() const {
    if (scene == nullptr) return nullptr;
    scene->Flush();
    // The body pointer may be null or no longer live after the flush, so callers must test the
    // result and should fetch it anew for each operation.
    return PhysicsScene2D::IsLive(body) ? body : nullptr;
}

void Rigidbody2D::SettingsChanged() {
    if (Body2D* b = LiveBody()) scene->ApplySettings(*b);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D bodyType) {
    // An unchanged type returns before LiveBody, which spares a flush and a needless reapply.
    if (type == bodyType) return;
    type = bodyType;
    SettingsChanged();
}

void Rigidbody2D::SetMass(float kilograms) {
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Log::Error("Rigidbody2D mass on {} must be above 0 (got {}); kept {}", gameObject()->name,
                   kilograms, mass_);
        return;
    }
    mass_ = kilograms;
    SettingsChanged();
}

void Rigidbody2D::SetGravityScale(float scale) {
    // Only NaN and infinities are refused. Zero and negative scales are accepted, unlike a mass or
    // drag below its limit.
    if (!std::isfinite(scale)) {
        Log::Error("Rigidbody2D gravity scale on {} is not a number; kept {}", gameObject()->name,
                   gravityScale_);
        return;
    }
    gravityScale_ = scale;
    SettingsChanged();
}

void Rigidbody2D::SetDrag(float drag) {
    // Zero is allowed here, so SetDrag(0) turns drag off, while -0.5 or NaN is logged and the old
    // value stays.
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody2D drag on {} must be 0 or more (got {}); kept {}", gameObject()->name,
                   drag, drag_);
        return;
    }
    drag_ = drag;
    SettingsChanged();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Error("Rigidbody2D angular drag on {} must be 0 or more (got {}); kept {}",
                   gameObject()->name, drag, angularDrag_);
        return;
    }
    angularDrag_ = drag;
    SettingsChanged();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    if (constraints_ == constraints) return;
    // Stored before SettingsChanged, since ApplySettings receives only the Body2D and no mask.
    constraints_ = constraints;
    SettingsChanged();
}

glm::vec2 Rigidbody2D::velocity() const {
    Body2D* b = LiveBody();
    return b != nullptr ? scene->Velocity(*b) : glm::vec2(0.0f);
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    if (Body2D* b = LiveBody()) scene->SetVelocity(*b, velocity);
}

float Rigidbody2D::angularVelocity() const {
    Body2D* b = LiveBody();
    return b != nullptr ? scene->AngularVelocity(*b) : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float radiansPerSecond) {
    if (Body2D* b = LiveBody()) scene->SetAngularVelocity(*b, radiansPerSecond);
}

glm::vec2 Rigidbody2D::position() const {
    Body2D* b = LiveBody();
    if (b != nullptr) return scene->Position(*b);
    // With no live body the Transform is the source, and its z is left out.
    const glm::vec3 p = transform().Position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    Body2D* b = LiveBody();
    return b != nullptr ? scene->Rotation(*b) : 0.0f;
}

void Rigidbody2D::SetPosition(glm::vec2 position) {
    if (Body2D* b = LiveBody()) {
        scene->Teleport(*b, position);
    } else {
        // Keeps the object's depth: setting (3, 4) on a Transform at (1, 2, 5) gives (3, 4, 5).
        transform().SetPosition(glm::vec3(position, transform().Position().z));
    }
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    // A force sent while no body is live is lost, not saved for when the component is enabled
    // again.
    if (Body2D* b = LiveBody()) scene->AddForce(*b, force, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (Body2D* b = LiveBody()) scene->AddTorque(*b, torque, mode);
}

void Rigidbody2D::Sleep() {
    if (Body2D* b = LiveBody()) scene->Sleep(*b);
}

void Rigidbody2D::WakeUp() {
    if (Body2D* b = LiveBody()) scene->WakeUp(*b);
}

bool Rigidbody2D::IsSleeping() const {
    Body2D* b = LiveBody();
    // The null test comes first, so the scene is asked only about a live body.
    return b == nullptr || scene->IsSleeping(*b);
}
