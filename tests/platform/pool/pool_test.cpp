/*
 * Checks that the pool hands out, takes back and reuses objects, using a "Coin" template that the
 * fixture registers before each test. The template's factory counts how often it runs, so a test
 * can tell a reused instance from a new one. A counting behaviour on the coin and on its child
 * shows which spawn and despawn calls reached them. Delayed returns need steps of the world to
 * come due, while direct ones take effect at once.
 */
#include "platform/pool/pool.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

// Counts the pool's calls on one behaviour.
class Probe : public Behaviour {
public:
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }
    // The counts are not reset between lives, so a reused instance shows the sum of all its
    // spawns.
    int spawns = 0;
    int despawns = 0;
};

class PoolTest : public WorldFixture {
protected:
    PoolTest() {
        Pool::RegisterTemplate("Coin", [this] {
            ++built;
            Object* coin = Object::Create("Coin");
            coin->AddComponent<Probe>();
            // A scale other than 1, so a test can tell whether the pool restores the template's
            // own scale or a plain default.
            coin->transform().SetLocalScale(glm::vec3(0.5f));
            // The child has its own probe to show that calls go down the hierarchy and not just to
            // the root.
            Object* rim = Object::Create("Rim", coin);
            rim->AddComponent<Probe>();
            return coin;
        });
    }

    static Probe* RootProbe(Object* o) { return o->GetComponent<Probe>(); }
    static Probe* ChildProbe(Object* o) {
        return o->transform().Child(0)->gameObject()->GetComponent<Probe>();
    }

    int built = 0;
};

TEST_F(PoolTest, AReturnedInstanceIsReusedWithItsWholeHierarchyNotified) {
    Object* table = Object::Create("Table");
    table->transform().SetPosition({10, 0, 0});
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

    Object* coin = Pool::Spawn("Coin", {1, 2, 3}, turned, &table->transform());
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(Pool::IsSpawned(coin));
    EXPECT_EQ(coin->transform().Parent(), &table->transform());
    EXPECT_EQ(RootProbe(coin)->spawns, 1);
    EXPECT_EQ(ChildProbe(coin)->spawns, 1);

    // A change made during this life, which the next spawn has to undo.
    coin->transform().SetLocalScale(glm::vec3(3.0f));
    Pool::Despawn(coin);
    EXPECT_FALSE(Pool::IsSpawned(coin));
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_FALSE(coin->ActiveInHierarchy());
    EXPECT_NE(coin->transform().Parent(), &table->transform());
    EXPECT_EQ(RootProbe(coin)->despawns, 1);
    EXPECT_EQ(ChildProbe(coin)->despawns, 1);
    Pool::Despawn(coin);  // already back: nothing happens
    EXPECT_EQ(RootProbe(coin)->despawns, 1);

    Object* again = Pool::Spawn("Coin", {4, 5, 6});
    EXPECT_EQ(again, coin);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->transform().Parent(), nullptr);
    EXPECT_EQ(again->transform().Position(), glm::vec3(4, 5, 6));
    // A rotation and its negated quaternion are the same turn, so w may be 1 or -1 for no
    // rotation.
    EXPECT_NEAR(std::abs(again->transform().Rotation().w), 1.0f, 1e-6f);
    EXPECT_EQ(again->transform().LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(RootProbe(again)->spawns, 2);
    EXPECT_EQ(ChildProbe(again)->spawns, 2);

    // The only instance is out, so this call has to build another.
    Object* second = Pool::Spawn("Coin");
    EXPECT_NE(second, coin);
    EXPECT_EQ(Pool::SpawnedCount("Coin"), 2);
    EXPECT_EQ(Pool::DespawnedCount("Coin"), 0);
}

TEST_F(PoolTest, DelayedReturnsHappenOnTimeAndNeverCutALaterLife) {
    Object* coin = Pool::Spawn("Coin");
    Pool::Despawn(coin, 0.5f);
    // 29 frames are 0.483 s, just short of the half second asked for.
    StepFrames(29);
    EXPECT_TRUE(Pool::IsSpawned(coin));
    Step();  // 30 frames of 1/60 s
    EXPECT_FALSE(Pool::IsSpawned(coin));

    // Returned early and taken again: the old delayed return must not take it back.
    Object* effect = Pool::Spawn("Coin");
    ASSERT_EQ(effect, coin);
    Pool::Despawn(effect, 1.0f);
    Pool::Despawn(effect);
    ASSERT_EQ(Pool::Spawn("Coin"), effect);
    StepSeconds(2.0);
    EXPECT_TRUE(Pool::IsSpawned(effect));
    // Two returns so far: the delayed one at the start and the direct one. A third would mean the
    // cancelled timer had struck the new life.
    EXPECT_EQ(RootProbe(effect)->despawns, 2);

    // Two delayed returns: the earlier one counts, the later one finds it back already.
    Pool::Despawn(effect, 1.0f);
    Pool::Despawn(effect, 0.25f);
    StepSeconds(0.3);
    EXPECT_FALSE(Pool::IsSpawned(effect));
    StepSeconds(1.0);
    // The two timers add a single return, from 2 to 3.
    EXPECT_EQ(RootProbe(effect)->despawns, 3);
}

TEST_F(PoolTest, PreloadBuildsInactiveIdleInstancesUpToTheCount) {
    Object* out = Pool::Spawn("Coin");
    // The count is a total that includes instances already out: 5 wanted, 1 spawned, so 4 are
    // built. Asking for 3 afterwards builds none.
    EXPECT_EQ(Pool::Preload("Coin", 5), 4);
    EXPECT_EQ(Pool::Preload("Coin", 3), 0);
    EXPECT_EQ(built, 5);
    EXPECT_EQ(Pool::DespawnedCount("Coin"), 4);
    EXPECT_EQ(Pool::SpawnedCount("Coin"), 1);
    EXPECT_EQ(Object::Find("Coin"), out);  // the preloaded ones wait hidden

    for (int i = 0; i < 4; ++i) {
        Object* taken = Pool::Spawn("Coin");
        // Preloading sends no calls: a fresh instance has no despawn behind it, and its first
        // spawn is the one counted here.
        EXPECT_EQ(RootProbe(taken)->despawns, 0);
        EXPECT_EQ(RootProbe(taken)->spawns, 1);
        EXPECT_NE(taken, out);
    }
    EXPECT_EQ(built, 5);
}

TEST_F(PoolTest, IdleInstancesOutliveSceneLoadsAndSpawnedOnesGoWithTheirScene) {
    SceneManager::Register(0, "bootstrap", [](int) { Pool::Preload("Coin", 3); });
    SceneManager::Register(1, "game", [](int) { Object::Create("Table"); });
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1);
    EXPECT_EQ(Pool::DespawnedCount("Coin"), 3);

    Object* onTable = Pool::Spawn("Coin", {}, {1, 0, 0, 0}, &Object::Find("Table")->transform());
    Object* atRoot = Pool::Spawn("Coin");
    Pool::Spawn("Coin");
    // Of the three coins taken, one is now idle and two are still out when the scene changes.
    Pool::Despawn(atRoot);
    ASSERT_NE(onTable, nullptr);
    SceneManager::LoadScene(1);
    EXPECT_EQ(Pool::SpawnedCount("Coin"), 0);
    EXPECT_EQ(Pool::DespawnedCount("Coin"), 1);
    EXPECT_EQ(Pool::Spawn("Coin"), atRoot);
    Pool::Spawn("Coin");
    // Three from the preload and one more: after the load one idle coin was left, so the second
    // spawn had to build.
    EXPECT_EQ(built, 4);
}

TEST_F(PoolTest, BadRequestsLogOneLineAndGiveASafeResult) {
    Log::SetMuted(true);
    LogCapture log;
    EXPECT_EQ(Pool::Spawn("Chest"), nullptr);
    EXPECT_TRUE(log.HasError("no template named 'Chest'"));
    EXPECT_EQ(Pool::Spawn(ObjectTemplate{}), nullptr);
    EXPECT_EQ(Pool::Preload("Chest", 4), 0);

    // The cast gives the lambda an object pointer as its return type. A bare nullptr would have a
    // type of its own.
    Pool::RegisterTemplate("Broken", [] { return static_cast<Object*>(nullptr); });
    EXPECT_EQ(Pool::Spawn("Broken"), nullptr);
    EXPECT_EQ(Pool::Preload("Broken", 2), 0);
    EXPECT_TRUE(log.HasError("factory of 'Broken' built nothing"));

    Object* stray = Object::Create("Stray");
    Pool::Despawn(stray);
    // The pool does not keep an object it never handed out but destroys it, so the caller's wish
    // to be rid of it is still met.
    EXPECT_TRUE(stray->IsDestroyed());
    EXPECT_TRUE(log.HasError("'Stray' does not come from the pool"));
    Pool::Despawn(nullptr);
    Log::SetMuted(false);
    // One line for each of the six bad requests. Returning null adds none, and the failed preload
    // of two logs once and not twice.
    EXPECT_EQ(log.ErrorCount(), 6);
}

}  // namespace
