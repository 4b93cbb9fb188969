/*
 * Looks the scene up on each call, following the current world.
 */
#include "platform/render/render_scene.h"

#include "platform/engine/world.h"

RenderScene* RenderScene::Current() {
    World* world = World::Current();
    return world != nullptr ? &world->Service<RenderScene>() : nullptr;
}
