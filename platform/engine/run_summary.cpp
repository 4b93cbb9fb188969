/*
 * Hands out the running world's summary, or, without a world, a shared static one emptied on every
 * call.
 */
#include "platform/engine/run_summary.h"

#include "platform/engine/world.h"
#include "platform/log/log.h"

RunSummary& RunSummary::Current() {
    if (World* world = World::Current()) return world->Service<RunSummary>();
    Log::Error("RunSummary::Current needs a running world; writing to a scratch summary");
    static RunSummary scratch;
    scratch = RunSummary();
    return scratch;
}
