/*
 * Looks up and stores components by slot number: numbers are drawn once per process, while the
 * vector they index belongs to the running world, which grows it on demand.
 */
#include "platform/engine/singleton.h"

#include "platform/engine/world.h"

int SingletonRegistry::NewSlot() {
    // Slot numbers name classes, not instances: they are the same in every world.
    static int next = 0;
    return next++;
}

Component* SingletonRegistry::Get(int slot) {
    const World* world = World::Current();
    // A slot past the end has not been written in this world.
    if (world == nullptr || slot >= static_cast<int>(world->singletons.size())) return nullptr;
    return world->singletons[static_cast<size_t>(slot)];
}

void SingletonRegistry::Set(int slot, Component* instance) {
    World* world = World::Current();
    if (world == nullptr) return;
    auto& slots = world->singletons;
    if (slot >= static_cast<int>(slots.size()))
        slots.resize(static_cast<size_t>(slot) + 1, nullptr);
    slots[static_cast<size_t>(slot)] = instance;
}
