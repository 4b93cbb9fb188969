// The money type sits under every balance check and every balance display, so its operations
// should cost a few nanoseconds and a display under 50 ns for any value.
#include <benchmark/benchmark.h>

#include <array>

#include "core/big_number.h"

namespace {

// Operands over the ranges the game meets: same and different magnitudes, parts of a thousand,
// negatives, letter names, and values far apart.
const std::array<BigNumber, 16> kValues = {
    BigNumber(523.7),     BigNumber(0.3, 1),     BigNumber(1.5, 1),      BigNumber(999, 1),
    BigNumber(12.345, 2), BigNumber(123.9, 3),   BigNumber(1, 4),        BigNumber(2.5, 12),
    BigNumber(7, 38),     BigNumber(42.42, 713), BigNumber(3.3, 714),    BigNumber(-0.5, 2),
    BigNumber(5, -1),     BigNumber(250, 6),     BigNumber(8.75, 20000), BigNumber(1, 2000000000),
};

template <class Operation>
void RunPairs(benchmark::State& state, Operation operation) {
    size_t i = 0;
    for (auto _ : state) {
        const BigNumber& a = kValues[i % kValues.size()];
        const BigNumber& b = kValues[(i * 7 + 3) % kValues.size()];
        auto result = operation(a, b);
        benchmark::DoNotOptimize(result);
        ++i;
    }
}

void BM_BigNumberAdd(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a + b; });
}
void BM_BigNumberSubtract(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a - b; });
}
void BM_BigNumberMultiply(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a * b; });
}
void BM_BigNumberDivide(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a / b; });
}
void BM_BigNumberCompare(benchmark::State& state) {
    RunPairs(state,
             [](const BigNumber& a, const BigNumber& b) { return BigNumber::Compare(a, b); });
}
void BM_BigNumberEquals(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a == b; });
}
// Every pair of the operands per iteration (256 comparisons, their results summed), so the
// benchmark's own loop costs little beside the comparison; the time is per iteration.
void BM_BigNumberCompareAllPairs(benchmark::State& state) {
    for (auto _ : state) {
        int sum = 0;
        for (const BigNumber& a : kValues) {
            for (const BigNumber& b : kValues)
                sum += BigNumber::Compare(a, b);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BigNumberAdd);
BENCHMARK(BM_BigNumberSubtract);
BENCHMARK(BM_BigNumberMultiply);
BENCHMARK(BM_BigNumberDivide);
BENCHMARK(BM_BigNumberCompare);
BENCHMARK(BM_BigNumberCompareAllPairs);
BENCHMARK(BM_BigNumberEquals);

// One value per run (the argument indexes kValues), so a slow shape cannot hide in an average.
void BM_BigNumberWriteTo(benchmark::State& state) {
    const BigNumber value = kValues[static_cast<size_t>(state.range(0))];
    char buffer[BigNumber::kMaxTextLength];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        const size_t length = value.WriteTo(buffer, sizeof(buffer));
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
    state.SetLabel(value.ToString());
}
BENCHMARK(BM_BigNumberWriteTo)->DenseRange(0, static_cast<int>(kValues.size()) - 1);

void BM_BigNumberToString(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        std::string text = kValues[i++ % kValues.size()].ToString("F1");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_BigNumberToString);

}  // namespace
