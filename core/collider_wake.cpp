/*
 * Switches a collider off and hands its return to a routine held by a ColliderWake on the same
 * object.
 */
#include "core/collider_wake.h"

#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"

void ColliderWake::After(Collider* collider, float delaySeconds) {
    if (collider == nullptr) return;
    collider->SetEnabled(false);
    Object* object = collider->gameObject();
    ColliderWake* waker = object->GetComponent<ColliderWake>();
    // Reused when present, so repeated calls add no further components.
    if (waker == nullptr) waker = object->AddComponent<ColliderWake>();
    waker->wake.Start(*waker, EnableColliderAfterDelay(collider, delaySeconds));
}
