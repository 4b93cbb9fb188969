/*
 * Forwards game code's physics calls to the scene of the current world, looked up afresh on each
 * call. With no current world, queries find nothing, setters are dropped and getters answer with
 * defaults. Hits and collisions reach their object, transform or body through the collider
 * pointer, so that collider must still exist when they are asked.
 */
#include "platform/physics/physics.h"

#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"

Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}

Object* Collision::gameObject() const {
    return collider != nullptr ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsScene* scene = PhysicsScene::Current();
    // `hit` is written only when this returns true; after a miss it keeps its old contents.
    return scene != nullptr && scene->Raycast(origin, direction, hit, maxDistance, layerMask);
}

int Physics::SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                RaycastHit* results, int capacity, float maxDistance,
                                int layerMask) {
    PhysicsScene* scene = PhysicsScene::Current();
    if (scene == nullptr) return 0;
    // Hits are sorted before the cut to `capacity`, so the farthest are dropped. Entries past the
    // returned count stay untouched.
    return scene->SphereCast(origin, radius, direction, results, capacity, maxDistance, layerMask);
}

int Physics::OverlapSphereNonAlloc(glm::vec3 position, float radius, Collider** results,
                                   int capacity, int layerMask) {
    PhysicsScene* scene = PhysicsScene::Current();
    if (scene == nullptr) return 0;
    // Unlike the sweep, results are unsorted: with three overlaps and a capacity of 2, broadphase
    // order decides which is left out.
    return scene->OverlapSphere(position, radius, results, capacity, layerMask);
}

glm::vec3 Physics::gravity() {
    PhysicsScene* scene = PhysicsScene::Current();
    // Must match the gravity a new scene starts with.
    return scene != nullptr ? scene->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(glm::vec3 gravity) {
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsScene* scene = PhysicsScene::Current()) {
        scene->IgnoreLayerCollision(layer1, layer2, ignore);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsScene* scene = PhysicsScene::Current();
    // No world answers false, as a new scene does: its matrix starts with every pair colliding.
    return scene != nullptr && scene->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::queriesHitTriggers() {
    PhysicsScene* scene = PhysicsScene::Current();
    // The test is inverted here because the default is true.
    return scene == nullptr || scene->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsScene* scene = PhysicsScene::Current()) scene->SetQueriesHitTriggers(hit);
}

float Physics::DeepestOverlap(int layerMask) {
    PhysicsScene* scene = PhysicsScene::Current();
    return scene != nullptr ? scene->DeepestOverlap(layerMask) : 0.0f;
}
