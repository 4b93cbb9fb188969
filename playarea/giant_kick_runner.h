// The giant kicker: strides up to 2.5 units short of the pipe, kicks it (the kick's moment of
// contact is the bonus push) and strides back. A kind ready for use; nothing in the game sends it
// yet. Unlike the other runners it runs its routine on itself.
#pragma once

#include "platform/render/animator.h"
#include "playarea/runner.h"

class GiantKickRunner : public Runner {
public:
    /// The kick trigger.
    static constexpr int kick = Animator::StringToHash("kick");

    /// Where the giant stops, short of the pipe (world units).
    float minOffsetFromPipe = 2.5f;
    /// Waiting for the kick to land.
    bool isKicking = false;

    /// Animation event at the moment the foot meets the pipe.
    void KickedPipe();

protected:
    void ResetBusy() override { isKicking = false; }
    Routine Logic() override { return GiantRunnerLogic(); }
    bool HostsOwnLogic() const override { return true; }
    int ActTrigger() const override { return kick; }

private:
    Routine GiantRunnerLogic();
};
