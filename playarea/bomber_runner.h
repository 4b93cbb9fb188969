// The bomber: flies in high from one side, drops a bomb straight down onto the pipe as it passes
// over it (the bomb's landing is the bonus push) and flies on out of the other side. It leaves
// only once its bomb has landed.
#pragma once

#include "playarea/runner.h"

class Object;

class BomberRunner : public Runner {
public:
    /// The bomb, and where it appears (under the bomber's belly).
    ObjectTemplate bomb;
    Transform* bombSpawn = nullptr;
    /// Fall rate: the fall lasts 1/bombFallSpeed seconds.
    float bombFallSpeed = 10.0f;
    /// Tumble of the falling bomb (Euler degrees per second about a random axis).
    float bombRotSpeed = 15.0f;
    /// How far past the pipe the bomber flies on (world units).
    float pipeExitDistance = 10.0f;
    /// The last bomb dropped has landed.
    bool bombLanded = false;

    /// Lets go of a bomb over the pipe.
    void BombsAway();

    /// The fall of a dropped bomb onto the pipe and its blast, worth `pushMultiplier` push
    /// values; tells `bomber` when it has landed unless the bomber has left on another run since.
    static Routine ThrowBomb(BomberRunner* bomber, int run, Object* dropped, float speed,
                             float rotSpeed, float pushMultiplier, ObjectTemplate effect);

protected:
    void ResetBusy() override { bombLanded = false; }
    void Prepare() override { ++run; }
    Routine Logic() override { return BomberRunnerLogic(); }

private:
    Routine BomberRunnerLogic();
    /// Counts the bomber's runs, so that a bomb of an earlier run does not speak for this one.
    int run = 0;
};
