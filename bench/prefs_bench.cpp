// The store's per-frame costs: a Set is on the path of every looted coin, a commit runs at most
// once a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/big_number.h"
#include "core/ppfs.h"
#include "platform/store/prefs.h"
#include "tests/support/temp_dir.h"

namespace {

void BM_PrefsSetInt(benchmark::State& state) {
    TempDir dir;
    Prefs::Open(dir.Path());
    int value = 0;
    for (auto _ : state)
        Prefs::SetInt("PLAYER_BUTTON_PRESSES_0", ++value);
    Prefs::OpenInMemory();
}
BENCHMARK(BM_PrefsSetInt);

// What storing one big-number balance costs: its magnitude and its coefficient.
void BM_PrefsSetBigNumber(benchmark::State& state) {
    TempDir dir;
    Prefs::Open(dir.Path());
    const std::string magnitudeKey = "PLAYER_GOLD_BALANCE_mag";
    const std::string coefficientKey = "PLAYER_GOLD_BALANCE_coeff";
    float coefficient = 1.0f;
    for (auto _ : state) {
        Prefs::SetInt(magnitudeKey, 4);
        Prefs::SetFloat(coefficientKey, coefficient += 0.5f);
    }
    Prefs::OpenInMemory();
}
BENCHMARK(BM_PrefsSetBigNumber);

// The same through the stored big-number form, keys built from the caller's key.
void BM_PpfsSetAlphaN(benchmark::State& state) {
    TempDir dir;
    Prefs::Open(dir.Path());
    BigNumber balance(1.5, 4);
    for (auto _ : state) {
        balance = balance + 1.0;
        PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", balance);
    }
    Prefs::OpenInMemory();
}
BENCHMARK(BM_PpfsSetAlphaN);

void BM_PrefsCommit100Keys(benchmark::State& state) {
    TempDir dir;
    Prefs::Open(dir.Path());
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back("UPGRADE_LEVEL_" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const std::string& key : keys)
            Prefs::SetInt(key, round);
        state.ResumeTiming();
        Prefs::Save();
    }
    Prefs::OpenInMemory();
}
BENCHMARK(BM_PrefsCommit100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
