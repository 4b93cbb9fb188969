// The money type sits under every balance check and every balance display, so its operations
// should cost a few nanoseconds and a display under 50 ns for any value.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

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

/// Pairs of operands as a balance meets prices and rewards: mostly within three magnitudes of
/// each other, one pair in eight far apart, one operand in eight negative and one in sixteen
/// zero. In random order, and so many that a branch predictor cannot learn the order by heart,
/// as it learns a few thousand: code that branches on its operands pays here as it does in play.
struct Pairs {
    static constexpr size_t kCount = 65536;
    std::vector<BigNumber> a;
    std::vector<BigNumber> b;

    Pairs() {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> digits(0.0, 3.0);
        std::uniform_int_distribution<int32_t> magnitude(0, 40);
        std::uniform_int_distribution<int32_t> near(-3, 3);
        std::uniform_int_distribution<int32_t> far(-400, 400);
        std::uniform_int_distribution<int> sixteenth(0, 15);
        const auto operand = [&](int32_t m) {
            const int shape = sixteenth(random);
            if (shape == 0) return BigNumber::Zero();
            const double c = std::pow(10.0, digits(random));
            return BigNumber(shape <= 2 ? -c : c, m);
        };
        for (size_t i = 0; i < kCount; ++i) {
            const int32_t m = magnitude(random);
            a.push_back(operand(m));
            b.push_back(operand(m + (sixteenth(random) < 2 ? far(random) : near(random))));
        }
    }
};

const Pairs& SharedPairs() {
    static const Pairs pairs;
    return pairs;
}

/// Applies `operation` to every pair per iteration and reports the time per operation
/// ("per_op"): the loop around one operation costs as much as a comparison, so it is spread
/// over many. The results go round a small buffer that stays in the cache.
template <class Operation>
void RunPairs(benchmark::State& state, Operation operation) {
    const Pairs& pairs = SharedPairs();
    using Result = decltype(operation(pairs.a[0], pairs.b[0]));
    std::array<Result, 512> results{};
    for (auto _ : state) {
        for (size_t i = 0; i < Pairs::kCount; ++i)
            results[i % results.size()] = operation(pairs.a[i], pairs.b[i]);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_op"] = benchmark::Counter(
        Pairs::kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
// The ordering as the game's checks ask for it (`balance >= price`, `reward < cap`).
void BM_BigNumberLess(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a < b; });
}
void BM_BigNumberAtLeast(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a >= b; });
}
void BM_BigNumberEquals(benchmark::State& state) {
    RunPairs(state, [](const BigNumber& a, const BigNumber& b) { return a == b; });
}
BENCHMARK(BM_BigNumberAdd);
BENCHMARK(BM_BigNumberSubtract);
BENCHMARK(BM_BigNumberMultiply);
BENCHMARK(BM_BigNumberDivide);
BENCHMARK(BM_BigNumberCompare);
BENCHMARK(BM_BigNumberLess);
BENCHMARK(BM_BigNumberAtLeast);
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
