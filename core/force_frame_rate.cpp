#include "core/force_frame_rate.h"

#include "platform/engine/world.h"
#include "platform/render/render_system.h"

void ForceFrameRate::ForceFPS() {
    // The window swaps with vertical sync on, which would cap the rate at the display's.
    RenderSystem::SetVerticalSync(false);
    if (World* world = World::Current()) world->SetTargetFrameRate(fpsTarget);
}
