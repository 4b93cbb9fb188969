// The big push button: a finger that lands on it pushes it. A push sends the cap down, drops a
// push's worth of coins from the pipe and is announced on the hub; lifting the finger lets the
// cap travel back up. The auto-tap boost and the pusher companion push it the same way.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"

class Camera;
class Transform;
struct Finger;

class RaycastButtonPush : public Behaviour {
public:
    static RaycastButtonPush* Active() { return Singleton<RaycastButtonPush>::Get(); }

    /// Layers a ray must hit to count as the button.
    int buttonLayer = 0;
    /// The moving part of the button.
    Transform* button = nullptr;
    /// The moving part's local depth when released and when pressed (the pressed value is
    /// applied to the depth axis too, whatever its name says).
    float normal_localZ = -0.45f;
    float pressed_localY = 0.55f;
    /// Speed of the travel interpolation (per second).
    float pressSpeed = 1.0f;
    /// The camera on this object, for the ray.
    Camera* cam = nullptr;
    /// Progress toward the current target, and the depth the moving part travels to.
    float lerpT = 0.0f;
    float targetLocalZ = -0.45f;

    /// A finger is holding the button (looting waits while it does).
    static inline WorldValue<bool> PressingButton{false};
    /// Presses since the last analytics report.
    static inline WorldValue<int> buttonPresses{0};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// One push: the cap goes down, the push is counted, a push's worth of coins drops and
    /// OnButtonPressed is raised; then the button takes a level if it was ready before the push.
    void Push();
    /// Sends the cap back up.
    void Release();
    /// The button pressed as a finger on it presses it (the space key's way): counted, a light
    /// pulse and the push; nothing while fingers do not count (another area shows, a load runs).
    void Press();
    /// The finger or key lets go: the cap travels back up and OnButtonReleased is raised.
    void LetGo();

private:
    void OnFingerDown(const Finger& finger);
    void OnFingerUp(const Finger& finger);
    /// Whether fingers count at all now (the main table shows and nothing is loading).
    bool AcceptsFingers() const;
    void SendTracker();
    Routine ButtonTravel();

    bool subscribed = false;
};
