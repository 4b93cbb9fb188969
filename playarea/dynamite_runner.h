// The dynamite runner: walks up to 3.5 units short of the pipe, lights and throws the stick it
// carries in its hand (the throw animation lets go of it), and walks back the way it came. The
// stick flies in an arc onto the pipe and explodes there: the bonus push. A stick already in the
// air still explodes if the runner is gone.
#pragma once

#include "platform/render/animator.h"
#include "playarea/runner.h"

class Object;

class DynamiteRunner : public Runner {
public:
    /// The throw trigger.
    static constexpr int throwDynamite = Animator::StringToHash("throwDynamite");

    /// The stick, and the hand that holds it (the stick is spawned as its child).
    ObjectTemplate dynamite;
    Transform* dynamiteSpawn = nullptr;
    /// The stick in the hand (nullptr once thrown).
    Object* spawnedDynamite = nullptr;
    /// Flight rate: the throw lasts 1/throwSpeed seconds.
    float throwSpeed = 2.5f;
    /// Tumble of the stick in flight (Euler degrees per second about a random axis).
    float dynamiteRotSpeed = 15.0f;
    /// Where the runner stops, short of the pipe (world units).
    float minOffsetFromPipe = 3.5f;
    /// Height of the flight arc's control points (world).
    float throwY = 5.0f;
    /// Waiting for the throw animation to let go of the stick.
    bool throwingDynamite = false;

    /// Animation event at the moment the hand lets go: the stick leaves the hand and flies.
    void ThrowDynamite();
    void OnDespawn() override;

    /// The flight of a thrown stick to the pipe and its explosion, worth `pushMultiplier` push
    /// values. Runs on the level manager's object, on its own once started.
    static Routine FlyDynamite(Object* stick, float speed, float rotSpeed, float arcY,
                               float pushMultiplier, ObjectTemplate effect);

protected:
    void ResetBusy() override { throwingDynamite = false; }
    void Prepare() override;
    Routine Logic() override { return DynamiteRunnerLogic(); }
    int ActTrigger() const override { return throwDynamite; }
    bool ActPending() const override { return throwingDynamite; }

private:
    Routine DynamiteRunnerLogic();
    void DespawnHeldStick();
};
