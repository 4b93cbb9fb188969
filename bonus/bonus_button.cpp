/*
 * Turns finger and space bar events into presses of a cap and moves the cap between two depths.
 * Derived buttons decide in OnButtonDown and OnButtonUp what a press does; CapDown and CapUp only
 * set the target, and Update does the travel.
 */
#include "bonus/bonus_button.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

#include <glm/common.hpp>

void BonusButton::Start() {
    targetLocalZ = normal_localZ;
    Input::OnFingerDown().Subscribe(this, &BonusButton::OnFingerDown);
    Input::OnFingerUp().Subscribe(this, &BonusButton::OnFingerUp);
    Input::OnKeyDown().Subscribe(this, &BonusButton::OnKeyDown);
    Input::OnKeyUp().Subscribe(this, &BonusButton::OnKeyUp);
    subscribed = true;
}

void BonusButton::OnDestroy() {
    // A button destroyed before Start has no subscriptions to remove.
    if (!subscribed) return;
    Input::OnFingerDown().Unsubscribe(this, &BonusButton::OnFingerDown);
    Input::OnFingerUp().Unsubscribe(this, &BonusButton::OnFingerUp);
    Input::OnKeyDown().Unsubscribe(this, &BonusButton::OnKeyDown);
    Input::OnKeyUp().Unsubscribe(this, &BonusButton::OnKeyUp);
}

void BonusButton::Update() {
    if (lerpT > 1.0f || button == nullptr) return;
    lerpT += Time::deltaTime() * pressSpeed;
    glm::vec3 local = button->LocalPosition();
    // Mixes from the current depth with a growing factor. From -0.45 to 0.05 with steps of 0.1,
    // the first frame reaches -0.40 and the second, at 0.2, reaches -0.31.
    local.z = glm::mix(local.z, targetLocalZ, lerpT);
    button->SetLocalPosition(local);
}

void BonusButton::CapDown() {
    lerpT = 0.0f;
    targetLocalZ = pressed_localY;
}

void BonusButton::CapUp() {
    lerpT = 0.0f;
    targetLocalZ = normal_localZ;
}

bool BonusButton::HitsButton(const Finger& finger) const {
    if (cam == nullptr || finger.startedOverGui) return false;
    const Ray ray = cam->ScreenPointToRay(finger.position);
    RaycastHit hit;
    return Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, buttonLayer);
}

void BonusButton::OnFingerDown(const Finger& finger) {
    if (HitsButton(finger)) OnButtonDown();
}

void BonusButton::OnFingerUp(const Finger& finger) {
    (void)finger;
    // There is no hit test, so OnButtonUp can come without a press before it.
    OnButtonUp();
}

void BonusButton::OnKeyDown(Key key) {
    if (key == Key::Space) OnButtonDown();
}

void BonusButton::OnKeyUp(Key key) {
    if (key == Key::Space) OnButtonUp();
}
