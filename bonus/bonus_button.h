// The big button of an arcade bonus level (the flappy coin's flap, the rhythm game's hit): a
// finger that lands on its cap, or the space bar, presses it and sends the cap in; lifting the
// finger or the key lets the cap travel back out. Each level's button says when presses count
// and what they do.
#pragma once

#include "platform/engine/behaviour.h"

class Camera;
class Transform;
enum class Key;
struct Finger;

class BonusButton : public Behaviour {
public:
    /// Layers a ray must hit to count as the button.
    int buttonLayer = 0;
    /// The cap, the part that travels.
    Transform* button = nullptr;
    /// The cap's local depth when released and when pressed (the pressed value is a depth too,
    /// whatever its name says).
    float normal_localZ = -0.45f;
    float pressed_localY = 0.55f;
    /// Speed of the travel interpolation (per second).
    float pressSpeed = 1.0f;
    /// The camera the level is seen through, for the ray.
    Camera* cam = nullptr;
    /// Progress toward the current target, and the depth the cap travels to.
    float lerpT = 0.0f;
    float targetLocalZ = -0.45f;

    void Start() override;
    void OnDestroy() override;
    /// The cap's travel: while lerpT ≤ 1, from where it is toward the target (eases out).
    void Update() override;

    /// Sends the cap in / back out.
    void CapDown();
    void CapUp();

    /// Whether the finger came down on the cap (not over the interface).
    bool HitsButton(const Finger& finger) const;

protected:
    /// A finger came down on the cap, or space was pressed (the level's own conditions are for
    /// it to check).
    virtual void OnButtonDown() = 0;
    /// A finger went up (anywhere), or space was released.
    virtual void OnButtonUp() = 0;

private:
    void OnFingerDown(const Finger& finger);
    void OnFingerUp(const Finger& finger);
    void OnKeyDown(Key key);
    void OnKeyUp(Key key);

    bool subscribed = false;
};
