/*
 * Walks the giant to the pipe and pays one impact per kick, since the first event lowers the flag.
 */
#include "playarea/giant_kick_runner.h"

namespace {

constexpr float kAfterKick = 0.25f;

}  // namespace

Routine GiantKickRunner::GiantRunnerLogic() {
    co_await StrikeAndLeave(minOffsetFromPipe, &isKicking, kAfterKick);
}

void GiantKickRunner::KickedPipe() {
    if (!isKicking) return;
    isKicking = false;
    Impact("giant_kick", multiplier, hitEffect, PipePosition(), nullptr, std::string());
}
