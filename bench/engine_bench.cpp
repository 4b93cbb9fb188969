// Frame loop costs: thousands of behaviours, waiting routines, objects that come and go.
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>

namespace {

// The smallest possible per-frame work, so a step over many of these mostly measures what the
// engine spends on reaching each Update.
struct Ticker : Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Per-frame work is opt-in: these cost nothing per frame.
struct Idle : Behaviour {};

void BM_StepWithBehaviours(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Object* object = Object::Create("ticker");
        object->AddComponent<Ticker>();
        object->AddComponent<Idle>();
    }
    // One step outside the timed loop keeps any first-frame work of the new components out of the
    // figures.
    world.Step();
    for (auto _ : state)
        world.Step();
    // An item is one object per frame, its Ticker and Idle together.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepWithBehaviours)->Arg(1000)->Arg(10000);

Routine EveryFrame(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

// The long wait leaves this routine suspended on nearly every frame, which shows what a waiting
// routine costs beside a running one.
Routine Sleeper() {
    for (;;)
        co_await WaitForSeconds{1000.0};
}

void BM_StepWithRoutines(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    // The host has no Update of its own, so the routines make up the load. All of them hang on
    // this one component: 2000 for an argument of 1000.
    Idle* host = Object::Create("host")->AddComponent<Idle>();
    for (int i = 0; i < count; ++i) {
        host->StartRoutine(EveryFrame(&ticks));
        host->StartRoutine(Sleeper());
    }
    for (auto _ : state)
        world.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepWithRoutines)->Arg(1000)->Arg(10000);

void BM_CreateAndDestroyPerFrame(benchmark::State& state) {
    World world;
    const int perFrame = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            Object* object = Object::Create("coin");
            object->AddComponent<Ticker>();
            Object::Destroy(object);
        }
        world.Step();
    }
    // An item is one object's creation and destruction plus its share of the step.
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_CreateAndDestroyPerFrame)->Arg(100);

}  // namespace
