#include "playarea/hammer_runner.h"

#include "platform/engine/transform.h"

namespace {

/// Seconds the runner admires its blow before it turns round.
constexpr float kAfterBlow = 0.85f;

}  // namespace

Routine HammerRunner::HammerRunnerLogic() {
    co_await StrikeAndLeave(minOffsetFromPipe, &usingHammer, kAfterBlow);
}

void HammerRunner::HammerHit() {
    if (!usingHammer) return;
    usingHammer = false;
    const glm::vec3 at =
        hammerEffectSpawn != nullptr ? hammerEffectSpawn->Position() : PipePosition();
    Impact("hammer", multiplier, hammerEffect, at, nullptr, ClipOf("hammer"));
}
