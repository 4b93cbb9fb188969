#include "core/force_frame_rate.h"

#include "platform/engine/world.h"

void ForceFrameRate::ForceFPS() {
    // FIXME(2026-12-23): also switch vertical sync off once the renderer offers the switch; the
    // window swaps with vertical sync on, which caps the rate at the display's.
    if (World* world = World::Current()) world->SetTargetFrameRate(fpsTarget);
}
