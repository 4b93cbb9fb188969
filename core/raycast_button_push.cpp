/*
 * Turns finger hits on the button into pushes and animates its cap. A finger's ray leads to Press,
 * which adds the finger-only parts (held flag, press count, haptic pulse) and then calls Push for
 * the game effects. Push and Release move nothing themselves: they set a target depth and restart
 * lerpT, and the endless ButtonTravel routine carries the cap there frame by frame.
 */
#include "core/raycast_button_push.h"

#include "core/button_manager.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/loading_manager.h"
#include "core/player_currency.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"

#include <glm/common.hpp>

void RaycastButtonPush::Awake() {
    if (!Singleton<RaycastButtonPush>::Register(this, SingletonPolicy::KeepFirst)) return;
    // The flag is static and outlives the object, so a hold left over from an earlier button must
    // not carry on into this one.
    PressingButton = false;
}

void RaycastButtonPush::Start() {
    buttonPresses = 0;
    if (cam == nullptr) cam = GetComponent<Camera>();
    targetLocalZ = normal_localZ;
    StartRoutine(ButtonTravel());
    Input::OnFingerDown().Subscribe(this, &RaycastButtonPush::OnFingerDown);
    Input::OnFingerUp().Subscribe(this, &RaycastButtonPush::OnFingerUp);
    subscribed = true;
}

void RaycastButtonPush::OnDestroy() {
    // Only the registered button may clear the shared flag; another instance going away must not
    // end a hold on the active one.
    if (Active() == this) PressingButton = false;
    if (!subscribed) return;
    Input::OnFingerDown().Unsubscribe(this, &RaycastButtonPush::OnFingerDown);
    Input::OnFingerUp().Unsubscribe(this, &RaycastButtonPush::OnFingerUp);
}

bool RaycastButtonPush::AcceptsFingers() const {
    return CoreAreaActive() && !LoadingManager::IsLoading();
}

void RaycastButtonPush::OnFingerDown(const Finger& finger) {
    if (!AcceptsFingers() || finger.startedOverGui || cam == nullptr) return;
    const Ray ray = cam->ScreenPointToRay(finger.position);
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, buttonLayer)) return;
    Press();
}

void RaycastButtonPush::OnFingerUp(const Finger& finger) {
    (void)finger;
    LetGo();
}

void RaycastButtonPush::Press() {
    if (!AcceptsFingers()) return;
    // Set before Push, so the listeners it notifies already see the button as held. A direct call
    // to Push touches neither this flag nor the analytics count.
    PressingButton = true;
    ++buttonPresses;
    Services::Haptics().LightImpact();
    Push();
}

void RaycastButtonPush::LetGo() {
    // Finger-up events arrive for lifts anywhere on the screen; without a press in progress they
    // must not raise OnButtonReleased.
    if (!AcceptsFingers() || !PressingButton) return;
    PressingButton = false;
    Release();
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnButtonReleased.Raise();
}

void RaycastButtonPush::Push() {
    lerpT = 0.0f;
    targetLocalZ = pressed_localY;
    // The push is counted before it is announced and the level is taken after every listener
    // has seen it, on the ready mark from before the push: the push that reaches the cost shows
    // the ready look and the next one takes the level, whatever order the listeners run in.
    ButtonManager* buttonManager = ButtonManager::Instance();
    const bool wasReady = buttonManager != nullptr && buttonManager->UpgradeReady();
    if (PlayerCurrency* currency = PlayerCurrency::Active()) currency->CountButtonPress();
    if (SpawnManager* spawner = SpawnManager::Active()) spawner->PushSpawn();
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnButtonPressed.Raise();
    // Listeners may have destroyed or replaced the manager during the push, so the pointer taken
    // earlier is used only if it is still the current instance.
    if (wasReady && ButtonManager::Instance() == buttonManager) buttonManager->CheckForUpgrade();
}

void RaycastButtonPush::Release() {
    lerpT = 0.0f;
    targetLocalZ = normal_localZ;
}

Routine RaycastButtonPush::ButtonTravel() {
    for (;;) {
        // Once lerpT has passed 1 the cap rests until Push or Release sets it back to 0. At 60
        // frames per second and a pressSpeed of 1, a push from -0.45 to 0.55 covers 1/60 of the
        // gap in the first frame (to about -0.433), then 2/60 of what is left (to about -0.401),
        // and settles after about a second.
        if (lerpT <= 1.0f && button != nullptr) {
            lerpT += Time::deltaTime() * pressSpeed;
            // From where the cap is now, so the motion eases out.
            glm::vec3 local = button->LocalPosition();
            local.z = glm::mix(local.z, targetLocalZ, lerpT);
            button->SetLocalPosition(local);
        }
        co_await EndOfFrame{};
    }
}

void RaycastButtonPush::SendTracker() {
    // Sending and clearing go together, so a press is reported once: a quit after a pause reports
    // only the presses made since that pause.
    Services::Analytics().NewDesignEvent("tracker:pushButton", buttonPresses);
    buttonPresses = 0;
}

void RaycastButtonPush::OnApplicationPause(bool paused) {
    if (paused) SendTracker();
}

void RaycastButtonPush::OnApplicationQuit() {
    SendTracker();
}
