// Cost of raising a hub slot: the push raises OnButtonPressed to about ten listeners, and every
// looted coin raises OnAmountReceived.
#include "platform/events/event.h"

#include <benchmark/benchmark.h>

namespace {

struct Counter {
    long total = 0;
    void OnAmount(int amount) { total += amount; }
};

void BM_EventRaise(benchmark::State& state) {
    Counter counters[16];
    Event<int> amount;
    for (int i = 0; i < state.range(0); ++i)
        amount.Subscribe(&counters[i], &Counter::OnAmount);
    for (auto _ : state) {
        amount.Raise(1);
        benchmark::DoNotOptimize(counters[0].total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

// A listener added and removed around every raise: the copy-on-write path is not taken because
// no raise holds the list while it changes.
void BM_EventSubscribeRaiseUnsubscribe(benchmark::State& state) {
    Counter counters[11];
    Event<int> amount;
    for (int i = 0; i < 10; ++i)
        amount.Subscribe(&counters[i], &Counter::OnAmount);
    for (auto _ : state) {
        amount.Subscribe(&counters[10], &Counter::OnAmount);
        amount.Raise(1);
        amount.Unsubscribe(&counters[10], &Counter::OnAmount);
    }
}
BENCHMARK(BM_EventSubscribeRaiseUnsubscribe);

}  // namespace
