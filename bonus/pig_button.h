// The big button of the piggy-bank level: each press feeds the pig from the balance (holding it
// feeds faster and faster), and once the pig is full the same button bowls it, stopping the
// swinging power arrow. It shows its deposit face (the amount one press feeds) or its bowl
// face. Fingers press it through its own camera; the space key presses it too.
#pragma once

#include "bonus/piggy_bank.h"
#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <memory>

class Camera;
class Material;
class MeshRenderer;
class Text;
class Transform;
struct Finger;
enum class Key;

class PigButton : public Behaviour {
public:
    static PigButton* Instance() { return Singleton<PigButton>::Get(); }

    /// Seconds of holding after which deposits come twice and three times as fast.
    static constexpr float FASTER_HOLD_TIME = 0.75f;
    static constexpr float FASTEST_HOLD_TIME = 1.5f;

    /// The deposit face (its caption and the amount one press feeds) and the bowl face.
    Text* feedText = nullptr;
    Text* depositValue = nullptr;
    Text* bowlText = nullptr;
    /// One press feeds at most this share of the target.
    double maxDeposit_PercentageOfTarget = 0.01;
    /// Layers of the button's collider.
    int buttonLayer = 0;
    /// The cap that moves when pressed, and its local z at rest and pressed.
    Transform* button = nullptr;
    float normal_localZ = -0.45f;
    float pressed_localY = 0.55f;
    /// How fast the cap travels (its blend grows by frame time × this).
    float pressSpeed = 1.0f;
    /// The faces' materials in both art styles; the one shown is on meshRenderer.
    std::shared_ptr<Material> normalMaterial_standard;
    std::shared_ptr<Material> bowlMaterial_standard;
    std::shared_ptr<Material> normalMaterial_flatkit;
    std::shared_ptr<Material> bowlMaterial_flatkit;
    MeshRenderer* meshRenderer = nullptr;
    PigState buttonState = PigState::Inflating;
    /// The camera presses are cast through (the one on the button's own object when unset).
    Camera* cam = nullptr;
    /// Seconds between deposits while the button is held.
    float holdPushInterval = 0.1f;
    BigNumber valueToDeposit;

    /// What one press feeds: the whole balance when it is at most `share` of the target, else
    /// that share of the target; never more than is `missing` to reach the target.
    static BigNumber DepositFor(const BigNumber& balance, const BigNumber& target,
                                const BigNumber& missing, double share);

    void Awake() override;
    void Start() override;
    /// A held space key deposits like a held finger; one pressed while the button took no
    /// presses is taken as a press once it does.
    void Update() override;
    void OnDestroy() override;

    /// Shows the face of the button's state.
    void UpdateButton();
    /// Works out what one press feeds now and writes it on the deposit face.
    void UpdateDepositText();
    void SetButtonState(PigState state);
    /// The cap to pressed / back to rest (timers cleared).
    void Push();
    void Release();

private:
    void OnFingerDown(const Finger& finger);
    void OnFingerSet(const Finger& finger);
    void OnFingerUp(const Finger& finger);
    void OnKeyDown(Key key);
    void OnKeyUp(Key key);
    /// Presses are taken while the pig area shows, the pig is not rolling and no bump plays.
    static bool TakesPresses();
    bool HitsButton(const Finger& finger) const;
    /// One press on the button, whatever pressed it.
    void Press();
    /// One frame of holding it.
    void Hold(float seconds);
    Routine MoveCap();

    float lerpT = 2.0f;
    float targetLocalZ = -0.45f;
    float holdPushTimer = 0.0f;
    float totalPushTimer = 0.0f;
    bool flatStyle = false;
    /// Held by this finger (-1: none) or by the space key.
    int holdingFinger = -1;
    int keyDownFrame = 0;
};
