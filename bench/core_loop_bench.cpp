// The core loop at its heaviest: the biggest drop the game data can ask for (split into coins and
// dropped at 25 a frame), a sweep of the finger among a thousand resting coins, and a frame of a
// table covered with them.
#include "core/lootable_currency.h"
#include "core/player_wallet.h"
#include "core/raycast_coin_pickup.h"
#include "core/spawn_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "platform/random/random.h"
#include "platform/store/prefs.h"
#include "progression/upgrade_manager.h"
#include "scenes/table_builder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

/// An empty in-memory store and a fixed seed, set up before the world.
struct FreshState {
    FreshState() {
        Prefs::OpenInMemory();
        Random::InitState(1);
    }
};

/// A built table in a world of its own, its first frame run.
struct Table : FreshState {
    Table() {
        parts = TableBuilder::Build();
        world.Step();
    }

    /// Steps until every coin on the table sleeps (or `maxFrames` pass).
    void Settle(int maxFrames = 1200) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            world.Step();
            const auto& coins = parts.spawner->spawnedCoinData;
            if (std::all_of(coins.begin(), coins.end(),
                            [](const LootableCurrency* c) { return c->Rb()->IsSleeping(); })) {
                return;
            }
        }
    }

    /// Drops `count` of the smallest coins and lets them come to rest.
    void Cover(int count) {
        CoinSpawnData bag;
        bag.AddCoinToSpawn(parts.wallet->AllCoinsSorted().front(), count);
        parts.spawner->StartSpawningCoins(bag, parts.coinSpawnTarget->Position(),
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false, true);
        Settle();
    }

    World world;
    TableScene parts;
};

/// The biggest single drop of the data: the push value at the button's top level times the
/// largest multiplier a pickup or an earthquake pays, well beyond the largest coin.
BigNumber LargestDrop(UpgradeManager& upgrades) {
    const int top = upgrades.buttonValue_upgrade.gradualUnlock.maxLevel;
    const BigNumber push = upgrades.GetButtonValueRewardForLevel(top);
    BigNumber multiplier = 1.0;
    for (const Upgrade* upgrade :
         {&upgrades.earthquake_upgrade, &upgrades.diamond_upgrade, &upgrades.specialchest_upgrade,
          &upgrades.dynamite_upgrade, &upgrades.hammer_upgrade, &upgrades.mole_upgrade,
          &upgrades.bomber_upgrade}) {
        const GradualUnlock& curve = upgrade->gradualUnlock;
        multiplier = std::max(multiplier, curve.GetRewardAlphaNFor(curve.maxLevel));
    }
    return push * multiplier;
}

// The biggest drop of the game data, whole: the split into denominations and every coin out of
// the pool and kicked, over the frames the 25-a-frame budget takes (one iteration = one drop).
// Physics is held still (time scale 0) so that only the spawning is measured.
void BM_LargestDrop(benchmark::State& state) {
    Table table;
    const BigNumber drop = LargestDrop(*table.parts.upgrades);
    int coins = 0;
    for (const auto& entry : table.parts.wallet->ValueToCoins(drop).CoinToSpawnData) {
        coins += entry.second;
    }
    Time::SetTimeScale(0.0);
    for (auto _ : state) {
        table.parts.spawner->SpawnSpecificRawAmount(drop);
        while (table.parts.spawner->CoinsOnTable() < coins)
            table.world.Step();
        state.PauseTiming();
        table.world.SetPaused(true);  // credits and clears the table
        table.world.SetPaused(false);
        state.ResumeTiming();
    }
    Time::SetTimeScale(1.0);
    state.counters["coins"] = coins;
    state.counters["drop_log10"] = drop.ToScientific().magnitude;
}
BENCHMARK(BM_LargestDrop)->Unit(benchmark::kMicrosecond);

// A drop far beyond the largest coin (10^30), which the split caps at the most coins it hands
// out: the split and the drop's first frame (its first 25 coins). The remaining frames each cost
// the same 25 coins.
void BM_DropBeyondTheLargestCoin(benchmark::State& state) {
    Table table;
    const BigNumber drop(1.0, 10);
    int coins = 0;
    for (const auto& entry : table.parts.wallet->ValueToCoins(drop).CoinToSpawnData) {
        coins += entry.second;
    }
    for (auto _ : state) {
        table.parts.spawner->SpawnSpecificRawAmount(drop);
        state.PauseTiming();
        table.parts.spawner->StopAllRoutines();  // the rest of the drop
        table.world.SetPaused(true);
        table.world.SetPaused(false);
        table.world.Step();
        state.ResumeTiming();
    }
    state.counters["coins_in_drop"] = coins;
}
BENCHMARK(BM_DropBeyondTheLargestCoin)->Unit(benchmark::kMicrosecond);

// The split alone of that drop.
void BM_LargestDropSplit(benchmark::State& state) {
    Table table;
    const BigNumber drop = LargestDrop(*table.parts.upgrades);
    for (auto _ : state)
        benchmark::DoNotOptimize(table.parts.wallet->ValueToCoins(drop));
}
BENCHMARK(BM_LargestDropSplit);

// One finger sweep among 1000 resting coins: the sphere sweep and the looting of what it
// touches (up to 15 coins sent flying). Between iterations the looted coins are put back where
// they lay, asleep, so every sweep meets the same table.
void BM_LootSweepAmong1000Coins(benchmark::State& state) {
    Table table;
    table.Cover(1000);
    SpawnManager& spawner = *table.parts.spawner;
    RaycastCoinPickup& pickup = *table.parts.pickup;
    struct Resting {
        LootableCurrency* coin;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Resting> before;
    CoinSpawnData one;
    one.AddCoinToSpawn(table.parts.wallet->AllCoinsSorted().front());
    int spot = 0;
    int looted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before.clear();
        for (LootableCurrency* coin : spawner.spawnedCoinData) {
            before.push_back({coin, coin->transform().Position(), coin->transform().Rotation()});
        }
        const float x = static_cast<float>(spot % 7 - 3);
        const float z = static_cast<float>(spot / 7 % 9 - 4);
        ++spot;
        state.ResumeTiming();

        pickup.TryLootAtPosition({x, 0.0f, z}, pickup.pickupRadius, true, true);

        state.PauseTiming();
        for (const Resting& resting : before) {
            if (!resting.coin->IsLooted()) continue;
            ++looted;
            Pool::Despawn(resting.coin->gameObject());
            spawner.StartSpawningCoins(one, resting.position, resting.rotation, false, false);
            LootableCurrency* back = spawner.spawnedCoinData.back();
            back->myCollider->SetEnabled(true);
            back->Rb()->Sleep();
        }
        table.world.Step();
        state.ResumeTiming();
    }
    state.counters["coins_per_sweep"] =
        benchmark::Counter(looted, benchmark::Counter::kAvgIterations);
    state.counters["coins"] = spawner.CoinsOnTable();
}
BENCHMARK(BM_LootSweepAmong1000Coins)->Unit(benchmark::kMicrosecond);

// A whole frame of the table with 1000 coins asleep on it: resting coins should cost nothing.
void BM_FrameWith1000RestingCoins(benchmark::State& state) {
    Table table;
    table.Cover(1000);
    for (auto _ : state)
        table.world.Step();
    state.counters["coins"] = table.parts.spawner->CoinsOnTable();
}
BENCHMARK(BM_FrameWith1000RestingCoins)->Unit(benchmark::kMicrosecond);

}  // namespace
