// Engine-internal: one started routine (or delayed call) with the chain of routine frames it is
// running and what it waits for. Owned by the World; listed on its host behaviour.
#pragma once

#include "platform/engine/routine.h"

#include <cstdint>
#include <functional>
#include <vector>

class Behaviour;
class World;

struct RoutineTask {
    enum class Wait : uint8_t { None, Frame, Seconds, RealSeconds, EndOfFrame, Until, While };

    RoutineTask(World* world, Behaviour* host, uint64_t id, bool isInvoke)
        : world(world), host(host), id(id), isInvoke(isInvoke) {}
    ~RoutineTask() { DestroyFrames(); }
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;

    /// Destroys the awaited routines innermost first, then the started one.
    void DestroyFrames();
    /// Records a wait of the running routine (frame-counted, timed or conditional).
    void SetWait(Wait kind, double untilSeconds = 0.0,
                 const std::function<bool()>* condition = nullptr);
    /// Whether this frame's game time has reached `moment` (seconds).
    bool HasPassed(double moment) const;

    World* world;
    Behaviour* host;
    uint64_t id;
    bool isInvoke;
    /// frames[0] is the started routine; each later one is awaited by the one before it.
    std::vector<Routine::Handle> frames;
    Wait wait = Wait::None;
    /// Frame count (or end-of-frame pass) when the wait began: it ends in a later one.
    uint64_t stamp = 0;
    double until = 0.0;
    const std::function<bool()>* predicate = nullptr;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool failed = false;
};
