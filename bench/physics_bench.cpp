// Speed of the coin physics: sweeping the finger's sphere over a table of coins, stepping a table
// of coins that lie still or are still settling, and stepping the heap that one pipe mouth drops.

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kCoinLayer = 8;

// A table with rims, and coins as the game drops them (0.5 across, 4 cm thick), spread over it.
class CoinTable {
public:
    /// `height` above the table: 0 puts every coin flat on it, more drops them from up to there.
    CoinTable(int coins, float height) {
        Random::InitState(11);
        // Wide enough for the coins to lie in about one layer.
        const float half = std::sqrt(static_cast<float>(coins)) * 0.3f;
        Object* table = Object::Create("Table");
        table->transform().SetPosition({0.0f, -0.1f, 0.0f});
        table->AddComponent<BoxCollider>()->SetSize({2 * half + 1, 0.2f, 2 * half + 1});
        for (int side : {-1, 1}) {
            Object* rimX = Object::Create("Rim");
            rimX->transform().SetPosition({side * (half + 0.6f), 0.3f, 0.0f});
            rimX->AddComponent<BoxCollider>()->SetSize({0.2f, 0.8f, 2 * half + 1.4f});
            Object* rimZ = Object::Create("Rim");
            rimZ->transform().SetPosition({0.0f, 0.3f, side * (half + 0.6f)});
            rimZ->AddComponent<BoxCollider>()->SetSize({2 * half + 1.4f, 0.8f, 0.2f});
        }
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(coins))));
        for (int i = 0; i < coins; ++i) {
            Object* coin = Object::Create("Coin");
            coin->layer = kCoinLayer;
            const float x = -half + (i % perRow + 0.5f) * (2 * half / perRow);
            const float z = -half + (i / perRow + 0.5f) * (2 * half / perRow);
            if (height > 0.0f) {
                coin->transform().SetPosition({x + Random::Range(-0.2f, 0.2f),
                                               0.1f + Random::Range(0.0f, height),
                                               z + Random::Range(-0.2f, 0.2f)});
                coin->transform().SetRotation(glm::quat(
                    glm::vec3(Random::Range(-1.0f, 1.0f), Random::Range(0.0f, 6.0f), 0.0f)));
            } else {
                coin->transform().SetPosition({x, 0.02f, z});
            }
            coin->transform().SetLocalScale({0.5f, 0.02f, 0.5f});
            coin->AddComponent<Rigidbody>();
            coin->AddComponent<CylinderCollider>();
            bodies.push_back(coin->GetComponent<Rigidbody>());
        }
        halfWidth = half;
        // One world frame per fixed step, so a benchmark iteration is one step.
        world.SetFixedFrameTime(1.0 / 50.0);
    }

    int Awake() const {
        int awake = 0;
        for (const Rigidbody* rb : bodies)
            awake += rb->IsSleeping() ? 0 : 1;
        return awake;
    }

    World world;
    std::vector<Rigidbody*> bodies;
    float halfWidth = 0.0f;
};

// The finger's sweep: radius 1 around a point of the table, downward, into 15 slots.
void BM_SphereCastAmongRestingCoins(benchmark::State& state) {
    CoinTable table(static_cast<int>(state.range(0)), 0.0f);
    table.world.StepSeconds(3.0);
    std::array<RaycastHit, 15> hits{};
    const int mask = 1 << kCoinLayer;
    int i = 0;
    long found = 0;
    for (auto _ : state) {
        const float x = std::fmod(i * 0.37f, 2 * table.halfWidth) - table.halfWidth;
        const float z = std::fmod(i * 0.61f, 2 * table.halfWidth) - table.halfWidth;
        ++i;
        found += Physics::SphereCastNonAlloc({x, 0.0f, z}, 1.0f, {0.0f, -1.0f, 0.0f}, hits.data(),
                                             15, 1.0f, mask);
    }
    state.counters["hits_per_cast"] = static_cast<double>(found) / std::max(1, i);
}
BENCHMARK(BM_SphereCastAmongRestingCoins)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One fixed step (an iteration) with the coins lying flat, asleep once they have settled.
void BM_StepRestingCoins(benchmark::State& state) {
    CoinTable table(static_cast<int>(state.range(0)), 0.0f);
    table.world.StepSeconds(4.0);
    for (auto _ : state)
        table.world.Step();
    state.counters["awake"] = table.Awake();
}
BENCHMARK(BM_StepRestingCoins)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first two seconds (100 steps, an iteration each) after the coins were dropped from up to
// half a metre: falling, landing on each other, settling.
void BM_StepSettlingCoins(benchmark::State& state) {
    CoinTable table(static_cast<int>(state.range(0)), 0.5f);
    for (auto _ : state)
        table.world.Step();
    state.counters["awake_after_2s"] = table.Awake();
}
BENCHMARK(BM_StepSettlingCoins)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// The game's table (10 by 14 with walls) and coins as its pipe drops them: 0.5 across and 5 cm
// thick, 25 a frame from one point 2 m above the table, each kicked and spun, its collider
// switched on half a second after it appears. They land in one dense heap.
class CoinPile {
public:
    explicit CoinPile(int coins) : total(coins) {
        Random::InitState(5);
        Object* table = Object::Create("Table");
        table->transform().SetPosition({0.0f, -0.5f, 0.0f});
        table->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 14.0f});
        for (int side : {-1, 1}) {
            Object* left = Object::Create("Wall");
            left->transform().SetPosition({side * 5.25f, 0.75f, 0.0f});
            left->AddComponent<BoxCollider>()->SetSize({0.5f, 1.5f, 15.0f});
            Object* end = Object::Create("Wall");
            end->transform().SetPosition({0.0f, 0.75f, side * 7.25f});
            end->AddComponent<BoxCollider>()->SetSize({10.0f, 1.5f, 0.5f});
        }
        world.SetFixedFrameTime(1.0 / 50.0);
    }

    /// One frame of one fixed step: the next coins leave the pipe, colliders due switch on.
    void Frame() {
        for (int i = 0; i < kPerFrame && static_cast<int>(coins.size()) < total; ++i)
            Drop();
        for (Coin& coin : coins) {
            if (coin.colliderFrame == frame) coin.collider->SetEnabled(true);
        }
        world.Step();
        ++frame;
        if (Dropped() && Awake() > 0) lastAwakeFrame = frame;
    }

    bool Dropped() const { return static_cast<int>(coins.size()) == total; }

    int Awake() const {
        int awake = 0;
        for (const Coin& coin : coins)
            awake += coin.body->IsSleeping() ? 0 : 1;
        return awake;
    }

    /// Seconds from the last drop until every coin slept (so far).
    double SecondsToSleep() const { return (lastAwakeFrame - DropFrames()) / 50.0; }

    World world;

private:
    static constexpr int kPerFrame = 25;
    // The pipe switches a coin's collider on this many frames after the drop.
    static constexpr int kColliderFrames = 25;  // half a second

    struct Coin {
        Rigidbody* body;
        CylinderCollider* collider;
        int colliderFrame;
    };

    int DropFrames() const { return (total + kPerFrame - 1) / kPerFrame; }

    void Drop() {
        Object* coin = Object::Create("Coin");
        coin->layer = kCoinLayer;
        coin->transform().SetPosition({0.0f, 2.0f, 0.0f});
        coin->transform().SetRotation(glm::quat(glm::vec3(
            Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f))));
        Rigidbody* body = coin->AddComponent<Rigidbody>();
        CylinderCollider* collider = coin->AddComponent<CylinderCollider>();
        collider->SetRadius(0.25f);
        collider->SetHeight(0.05f);
        collider->SetMaterial({0.5f, 0.1f});
        collider->SetEnabled(false);
        const glm::vec3 kick(Random::Range(-3.0f, 3.0f), Random::Range(1.5f, 3.0f),
                             Random::Range(-3.0f, 3.0f));
        body->AddForce(kick, ForceMode::Impulse);
        body->AddTorque(kick, ForceMode::Impulse);
        coins.push_back({body, collider, frame + kColliderFrames});
    }

    int total;
    int frame = 0;
    int lastAwakeFrame = 0;
    std::vector<Coin> coins;
};

// One fixed step (an iteration) of a heap dropped from the pipe, once it has settled (given at
// most 10 s after the last drop).
void BM_StepDensePileAtRest(benchmark::State& state) {
    CoinPile pile(static_cast<int>(state.range(0)));
    while (!pile.Dropped() || (pile.Awake() > 0 && pile.SecondsToSleep() < 10.0))
        pile.Frame();
    for (auto _ : state)
        pile.world.Step();
    state.counters["awake"] = pile.Awake();
    state.counters["seconds_to_sleep"] = pile.SecondsToSleep();
}
BENCHMARK(BM_StepDensePileAtRest)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The first five seconds (250 steps, an iteration each) of the heap: dropping, landing on each
// other, settling.
void BM_StepDensePileSettling(benchmark::State& state) {
    CoinPile pile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        pile.Frame();
    state.counters["awake_after_5s"] = pile.Awake();
}
BENCHMARK(BM_StepDensePileSettling)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(250)
    ->Unit(benchmark::kMillisecond);

}  // namespace
