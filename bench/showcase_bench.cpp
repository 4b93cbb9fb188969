// The coin showcase headless: coins poured from the pipe in bursts of 25 a frame, then left to
// come to rest. The figures are milliseconds of physics and behaviours per frame (World::Step),
// median and 95th percentile over the whole run, and how the heap lies at the end. Targets on one
// core (taskset -c N): the 95th percentile at most 8 ms for 1000 coins and 16 ms for 2000, with
// no coin lost or sunk into another.
#include "scenes/showcase.h"

#include "platform/engine/world.h"
#include "platform/random/random.h"
#include "platform/store/prefs.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CoinShowcase(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    double median = 0.0;
    double p95 = 0.0;
    double frames = 0.0;
    double lost = 0.0;
    double settled = 0.0;
    double sunk = 0.0;
    double overlap = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Prefs::OpenInMemory();
        Random::InitState(1);
        {
            World world;
            CoinShowcase* showcase = CoinShowcase::Build({.coins = coins});
            state.ResumeTiming();
            const ShowcaseReport report = CoinShowcase::Run(world, *showcase, 60.0);
            state.PauseTiming();
            median += report.frameMsMedian;
            p95 += report.frameMsP95;
            frames += report.frames;
            lost += report.coinsLost;
            settled += report.settled ? 1.0 : 0.0;
            sunk += report.coinsSunk;
            overlap += report.deepestOverlapMm;
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frame_ms_median"] = median / runs;
    state.counters["frame_ms_p95"] = p95 / runs;
    state.counters["frames"] = frames / runs;
    state.counters["coins_lost"] = lost / runs;
    state.counters["settled"] = settled / runs;
    state.counters["coins_sunk"] = sunk / runs;
    state.counters["deepest_overlap_mm"] = overlap / runs;
}
BENCHMARK(BM_CoinShowcase)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// A big heap: the coins poured and left to come to rest (at most 60 s of game time), then one
// frame (an iteration) with the heap lying on the table. Targets on one core: 4000 coins at rest
// within 15 s of game time, a frame at rest under 0.5 ms, no coin lost or sunk.
void BM_CoinShowcaseHeapAtRest(benchmark::State& state) {
    Prefs::OpenInMemory();
    Random::InitState(1);
    World world;
    CoinShowcase* showcase = CoinShowcase::Build({.coins = static_cast<int>(state.range(0))});
    const ShowcaseReport report = CoinShowcase::Run(world, *showcase, 60.0);
    state.counters["seconds_to_rest"] = report.frames / 60.0;
    state.counters["settled"] = report.settled ? 1.0 : 0.0;
    state.counters["coins_lost"] = report.coinsLost;
    state.counters["coins_sunk"] = report.coinsSunk;
    state.counters["deepest_overlap_mm"] = report.deepestOverlapMm;
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_CoinShowcaseHeapAtRest)->Arg(4000)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
