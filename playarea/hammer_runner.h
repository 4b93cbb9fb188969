// The hammer runner: walks up to 3.5 units short of the pipe, swings its long mallet onto it
// (the swing's moment of contact is the bonus push, with sparks where the mallet lands) and
// walks back the way it came.
#pragma once

#include "platform/render/animator.h"
#include "playarea/runner.h"

class HammerRunner : public Runner {
public:
    /// The swing trigger.
    static constexpr int useHammer = Animator::StringToHash("useHammer");

    /// Where the runner stops, short of the pipe (world units).
    float minOffsetFromPipe = 3.5f;
    /// Sparks of the blow, and where they appear (the mallet's head).
    ObjectTemplate hammerEffect;
    Transform* hammerEffectSpawn = nullptr;
    /// Waiting for the swing to land.
    bool usingHammer = false;

    /// Animation event at the moment the mallet meets the pipe.
    void HammerHit();

protected:
    void ResetBusy() override { usingHammer = false; }
    void Prepare() override { FollowAreaSwitches(); }
    Routine Logic() override { return HammerRunnerLogic(); }
    int ActTrigger() const override { return useHammer; }
    bool ActPending() const override { return usingHammer; }

private:
    Routine HammerRunnerLogic();
};
