// Pool and animator costs: a push drops up to 250 coins from the pool and a loot sends them
// back; menu buttons and runners keep animators ticking every frame.
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Lootable : Behaviour {
    bool looted = false;
    void OnSpawn() override { looted = false; }
    void OnDespawn() override { looted = false; }
};

// 250 preloaded coins (a body and a trail child) taken out and returned, as one push and its loot.
void BM_SpawnAndDespawnPush(benchmark::State& state) {
    World world;
    Pool::RegisterTemplate("Coin", [] {
        Object* coin = Object::Create("Coin");
        coin->AddComponent<Lootable>();
        Object::Create("Trail", coin)->AddComponent<Lootable>();
        return coin;
    });
    constexpr int kCoins = 250;
    Pool::Preload("Coin", kCoins);
    Object* table = Object::Create("Table");
    std::vector<Object*> coins(kCoins);
    for (auto _ : state) {
        for (Object*& coin : coins)
            coin = Pool::Spawn("Coin", {1, 2, 3}, {1, 0, 0, 0}, &table->transform());
        for (Object* coin : coins)
            Pool::Despawn(coin);
    }
    state.SetItemsProcessed(state.iterations() * kCoins);
}
BENCHMARK(BM_SpawnAndDespawnPush);

// Frames with many animators looping a moving state with an event.
void BM_StepWithAnimators(benchmark::State& state) {
    World world;
    auto controller = std::make_shared<AnimatorController>("Wiggle");
    controller->AddParameter("wiggle", AnimatorParameterType::Bool);
    controller->AddState("Idle", 1.0f, true);
    controller
        ->AddState("Wiggle", 0.5f, true,
                   [](float t) {
                       AnimationPose pose;
                       pose.scale = glm::vec3(0.1f * std::sin(t * 6.2831853f));
                       return pose;
                   })
        .AddEvent(0.5f, "Half", [](Animator&) {});
    controller->AddTransition("Idle", "Wiggle").When(AnimatorConditionMode::If, "wiggle");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Animator* animator = Object::Create("Button")->AddComponent<Animator>();
        animator->SetController(controller);
        animator->SetBool("wiggle", true);
    }
    world.Step();
    for (auto _ : state)
        world.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepWithAnimators)->Arg(100)->Arg(1000);

}  // namespace
