/*
 * Turns touches and the space key into feeding the pig or bowling it, depending on buttonState. A
 * finger or the key claims the button through holdingFinger, Press acts at once, and Hold repeats
 * the press while the claim lasts. Push and Release only set where the cap should go; the MoveCap
 * routine moves it there over the following frames. The amount to deposit follows the gold balance
 * and is worked out again before each deposit.
 */
#include "bonus/pig_button.h"

#include "bonus/pig_manager.h"
#include "bonus/power_selector.h"
#include "core/level_manager.h"
#include "core/material_manager.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>
#include <glm/common.hpp>

namespace {

/// The hold timers' finger id for the space key.
constexpr int kSpaceKeyHold = -2;

}  // namespace

// Returns the smallest of the balance, the share of the target and what is still missing. With a
// target of 1000, a share of 0.1, 60 missing and a balance of 500, the limit drops from 100 to 60
// and 60 is deposited.
BigNumber PigButton::DepositFor(const BigNumber& balance, const BigNumber& target,
                                const BigNumber& missing, double share) {
    BigNumber most = target * share;
    if (missing < most) most = missing;
    return balance <= most ? balance : most;
}

void PigButton::Awake() {
    Singleton<PigButton>::Register(this, SingletonPolicy::KeepFirst);
}

void PigButton::Start() {
    if (cam == nullptr) cam = GetComponent<Camera>();
    const MaterialManager* materials = MaterialManager::Instance();
    flatStyle = materials != nullptr && materials->ActiveStyle == MaterialStyle::Flatkit;
    targetLocalZ = normal_localZ;
    // Each subscription made here is undone in OnDestroy, so the two lists have to be kept in
    // step.
    Input::OnFingerDown().Subscribe(this, &PigButton::OnFingerDown);
    Input::OnFingerSet().Subscribe(this, &PigButton::OnFingerSet);
    Input::OnFingerUp().Subscribe(this, &PigButton::OnFingerUp);
    Input::OnKeyDown().Subscribe(this, &PigButton::OnKeyDown);
    Input::OnKeyUp().Subscribe(this, &PigButton::OnKeyUp);
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this, &PigButton::UpdateDepositText);
    UpdateDepositText();
    UpdateButton();
    // The cap runs on the window manager, so that it comes back up whatever area shows.
    if (GUIManager* gui = Singleton<GUIManager>::Get()) {
        gui->StartRoutine(MoveCap());
    } else {
        StartRoutine(MoveCap());
    }
}

void PigButton::OnDestroy() {
    Input::OnFingerDown().Unsubscribe(this, &PigButton::OnFingerDown);
    Input::OnFingerSet().Unsubscribe(this, &PigButton::OnFingerSet);
    Input::OnFingerUp().Unsubscribe(this, &PigButton::OnFingerUp);
    Input::OnKeyDown().Unsubscribe(this, &PigButton::OnKeyDown);
    Input::OnKeyUp().Unsubscribe(this, &PigButton::OnKeyUp);
    PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(this, &PigButton::UpdateDepositText);
}

// Only ReadyToBowl changes the look; WaitingToCollect keeps the feeding texts and material. If the
// chosen material is not set, the renderer keeps the one it has.
void PigButton::UpdateButton() {
    const bool bowl = buttonState == PigState::ReadyToBowl;
    if (feedText != nullptr) feedText->gameObject()->SetActive(!bowl);
    if (depositValue != nullptr) depositValue->gameObject()->SetActive(!bowl);
    if (bowlText != nullptr) bowlText->gameObject()->SetActive(bowl);
    if (meshRenderer == nullptr) return;
    const std::shared_ptr<Material>& normal =
        flatStyle ? normalMaterial_flatkit : normalMaterial_standard;
    const std::shared_ptr<Material>& bowled =
        flatStyle ? bowlMaterial_flatkit : bowlMaterial_standard;
    if (const std::shared_ptr<Material>& shown = bowl ? bowled : normal)
        meshRenderer->SetSharedMaterial(shown);
}

// Without an active currency or a pig the previous amount and text stay as they were.
void PigButton::UpdateDepositText() {
    const PlayerCurrency* currency = PlayerCurrency::Active();
    const PiggyBank* pig = PiggyBank::Instance();
    if (currency == nullptr || pig == nullptr) return;
    valueToDeposit = DepositFor(currency->TotalCoinRawValueBalance(), pig->DepositTarget(),
                                pig->DepositToReachTarget(), maxDeposit_PercentageOfTarget);
    if (depositValue != nullptr)
        depositValue->text = fmt::format("<sprite=0> {0}", valueToDeposit.ToString());
}

void PigButton::SetButtonState(PigState state) {
    buttonState = state;
    UpdateButton();
}

// Setting lerpT back to 0 is what wakes MoveCap, which rests once the value has passed 1.
void PigButton::Push() {
    targetLocalZ = pressed_localY;
    lerpT = 0.0f;
}

// Clears both hold timers as well, so the next hold starts again at the slowest rate.
void PigButton::Release() {
    holdPushTimer = 0.0f;
    totalPushTimer = 0.0f;
    targetLocalZ = normal_localZ;
    lerpT = 0.0f;
}

// A missing pig manager or pig does not block presses here; Press checks for the pig itself.
bool PigButton::TakesPresses() {
    const PigManager* manager = PigManager::Instance();
    const PiggyBank* pig = PiggyBank::Instance();
    return PigAreaActive() && (manager == nullptr || !manager->IsBowling()) &&
           (pig == nullptr || !pig->DelayingBowl());
}

bool PigButton::HitsButton(const Finger& finger) const {
    if (cam == nullptr || finger.startedOverGui) return false;
    const Ray ray = cam->ScreenPointToRay(finger.position);
    RaycastHit hit;
    return Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, buttonLayer);
}

void PigButton::Press() {
    PiggyBank* pig = PiggyBank::Instance();
    if (pig == nullptr) return;
    switch (buttonState) {
        case PigState::Inflating:
            UpdateDepositText();
            // With nothing to deposit it returns before Push, so there is no haptic tap and the
            // cap does not go down.
            if (!(valueToDeposit > BigNumber::Zero())) return;
            Services::Haptics().LightImpact();
            pig->AddToPiggyBank(valueToDeposit);
            break;
        case PigState::ReadyToBowl: {
            // The arrow takes its place on its first frame; a press before that bowls nothing.
            PowerSelector* power = PowerSelector::Instance();
            if (power == nullptr) return;
            power->SelectPower();
            Services::Haptics().LightImpact();
            pig->UpdatePigState(true);
            break;
        }
        // Breaks instead of returning, so the cap still goes down although the press has no other
        // effect.
        case PigState::WaitingToCollect:
            break;
    }
    Push();
}

void PigButton::Hold(float seconds) {
    if (!TakesPresses() || buttonState != PigState::Inflating) return;
    holdPushTimer += seconds;
    totalPushTimer += seconds;
    const bool fastest =
        totalPushTimer >= FASTEST_HOLD_TIME && holdPushTimer >= holdPushInterval / 3.0f;
    const bool faster =
        holdPushTimer >= holdPushInterval * 0.5f && totalPushTimer >= FASTER_HOLD_TIME;
    if (fastest || faster || holdPushTimer >= holdPushInterval) {
        holdPushTimer = 0.0f;
        Press();
    }
}

void PigButton::OnFingerDown(const Finger& finger) {
    if (!TakesPresses() || !HitsButton(finger)) return;
    holdingFinger = finger.id;
    Press();
}

void PigButton::OnFingerSet(const Finger& finger) {
    // The frame a finger touches down is its press, not a frame of holding.
    if (finger.down || finger.id != holdingFinger || !HitsButton(finger)) return;
    Hold(Time::deltaTime());
}

void PigButton::OnFingerUp(const Finger& finger) {
    if (finger.id != holdingFinger) return;
    holdingFinger = -1;
    if (PigAreaActive()) Release();
}

void PigButton::OnKeyDown(Key key) {
    if (key != Key::Space || !TakesPresses()) return;
    holdingFinger = kSpaceKeyHold;
    keyDownFrame = Time::frameCount();
    Press();
}

void PigButton::Update() {
    if (!Input::GetKey(Key::Space)) return;
    if (holdingFinger == kSpaceKeyHold) {
        // One frame of holding each frame after the one it went down in.
        if (Time::frameCount() > keyDownFrame) Hold(Time::deltaTime());
    } else if (holdingFinger == -1 && TakesPresses()) {
        // Pressed while the button took nothing (the pig rolling or bumping, another area on
        // show) and still held: it presses now. A bowl wants a press of its own, timed against
        // the arrow, so a held key only ever feeds.
        holdingFinger = kSpaceKeyHold;
        keyDownFrame = Time::frameCount();
        if (buttonState == PigState::Inflating) Press();
    }
}

void PigButton::OnKeyUp(Key key) {
    // A finger may have taken over the claim since the key went down; letting go of the key then
    // leaves that finger's hold alone.
    if (key != Key::Space || holdingFinger != kSpaceKeyHold) return;
    holdingFinger = -1;
    if (PigAreaActive()) Release();
}

Routine PigButton::MoveCap() {
    for (;;) {
        if (lerpT <= 1.0f && button != nullptr) {
            lerpT += Time::deltaTime() * pressSpeed;
            glm::vec3 local = button->LocalPosition();
            // Blends from the cap's current place, not from where the move began, so the steps add
            // up faster than a straight line. With weights 0.5 and then 1, a move from 0 to -1
            // passes -0.5 and lands exactly on -1. The limit of 1 stops a long frame from carrying
            // the cap past its target.
            local.z = glm::mix(local.z, targetLocalZ, glm::min(lerpT, 1.0f));
            button->SetLocalPosition(local);
        }
        co_await NextFrame{};
    }
}
