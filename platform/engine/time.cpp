/*
 * Reads and adjusts the clock of the running world, which World::AdvanceClock moves on once per
 * frame. The totals are kept as doubles and narrowed to float on return, so the double variants
 * keep more precision in long runs. Inside a fixed step, deltaTime and time switch to the fixed
 * clock, which lets the same movement code run in either phase. The setters log a refused value
 * and keep the old one.
 */
#include "platform/engine/time.h"

#include "platform/engine/world.h"
#include "platform/log/log.h"

#include <cmath>

float Time::deltaTime() {
    const World* world = World::Current();
    if (world == nullptr) return 0.0f;
    return static_cast<float>(world->clock.inFixedStep ? world->clock.fixedDeltaTime
                                                       : world->clock.deltaTime);
}

float Time::unscaledDeltaTime() {
    const World* world = World::Current();
    return world != nullptr ? static_cast<float>(world->clock.unscaledDeltaTime) : 0.0f;
}

float Time::smoothDeltaTime() {
    const World* world = World::Current();
    return world != nullptr ? static_cast<float>(world->clock.smoothDeltaTime) : 0.0f;
}

float Time::time() {
    return static_cast<float>(timeAsDouble());
}

double Time::timeAsDouble() {
    const World* world = World::Current();
    if (world == nullptr) return 0.0;
    return world->clock.inFixedStep ? world->clock.fixedTime : world->clock.time;
}

float Time::unscaledTime() {
    const World* world = World::Current();
    return world != nullptr ? static_cast<float>(world->clock.unscaledTime) : 0.0f;
}

float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

double Time::realtimeSinceStartupAsDouble() {
    const World* world = World::Current();
    return world != nullptr ? world->clock.realtime : 0.0;
}

int Time::frameCount() {
    const World* world = World::Current();
    return world != nullptr ? world->clock.frameCount : 0;
}

float Time::fixedDeltaTime() {
    const World* world = World::Current();
    return world != nullptr ? static_cast<float>(world->clock.fixedDeltaTime) : 1.0f / 50.0f;
}

void Time::SetFixedDeltaTime(double seconds) {
    World* world = World::Current();
    if (world == nullptr) return;
    // Written as a negation so that NaN is refused too. The lower bound keeps World::RunFixedSteps
    // finite: a step of 0 would not use up the accumulated time.
    if (!(seconds >= 0.0001)) {
        Log::Error("Fixed time step must be at least 0.0001 s (got {}); keeping {}", seconds,
                   world->clock.fixedDeltaTime);
        return;
    }
    // RunFixedSteps copies the step on entry, so a change made inside FixedUpdate alters the
    // stepping from the next frame on.
    world->clock.fixedDeltaTime = seconds;
}

float Time::fixedTime() {
    const World* world = World::Current();
    return world != nullptr ? static_cast<float>(world->clock.fixedTime) : 0.0f;
}

float Time::timeScale() {
    const World* world = World::Current();
    return world != nullptr ? static_cast<float>(world->clock.timeScale) : 1.0f;
}

void Time::SetTimeScale(double scale) {
    World* world = World::Current();
    if (world == nullptr) return;
    if (!(scale >= 0.0f) || std::isinf(scale)) {
        Log::Error("Time scale must be 0 or more (got {}); keeping {}", scale,
                   world->clock.timeScale);
        return;
    }
    // Applies from the next AdvanceClock; this frame's deltaTime is already computed.
    world->clock.timeScale = scale;
}
