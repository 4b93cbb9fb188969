// The mole: scurries to the foot of the pipe, climbs up inside it, rummages there for two
// seconds (then the pipe coughs out the bonus push) and scurries back out the way it came.
#pragma once

#include "platform/render/animator.h"
#include "playarea/runner.h"

class MoleRunner : public Runner {
public:
    /// The bool that shows the mole inside the pipe (its climb in and its drop out).
    static constexpr int inPipe = Animator::StringToHash("inPipe");

    /// Seconds the mole spends inside the pipe.
    float inPipeDuration = 2.0f;
    /// How far from the pipe the mole walks back out (world units).
    float pipeExitDistance = 10.0f;
    /// The mole has finished inside the pipe.
    bool autobotsRollOut = false;

    void OnSpawn() override;
    void OnDespawn() override;

protected:
    void ResetBusy() override { autobotsRollOut = false; }
    Routine Logic() override { return MoleRunnerLogic(); }

private:
    Routine MoleRunnerLogic();
    /// Inside the pipe: the wait, the push, then out.
    Routine StealFromPipe();
    void ShowInPipe(bool inside);
};
