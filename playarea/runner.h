// A runner: a figure that walks (or flies) from the edge of the table to the pipe, does one thing
// to it (a stick of dynamite, a hammer blow, a dig inside, a bomb) and leaves; the act drops a
// bonus push from the pipe. Each runner template carries one; the four kinds and their routines
// are built with the play-area events, on this base.
#pragma once

#include "platform/engine/behaviour.h"
#include "progression/i_runner.h"

class Runner : public Behaviour, public IRunner {
public:
    /// Walking speed parameter; Initialize overwrites it.
    float moveSpeed = 1.0f;
    /// Push values the act drops.
    float multiplier = 0.0f;

    /// Sets off toward the pipe at `speed`; the act will drop `pushMultiplier` push values.
    void Initialize(float speed, float pushMultiplier) override {
        moveSpeed = speed;
        multiplier = pushMultiplier;
    }
};
