/*
 * Prints figures instead of checking them, as no expectation is made here. It first prints the
 * reward at the highest level of several upgrades, then drops 1000 of the smallest coin and runs
 * 600 frames. On every 60th frame it prints how long the step took and how the coins lie.
 */
#include "core/player_wallet.h"
#include "core/spawn_manager.h"
#include "progression/upgrade_manager.h"
#include "support/core_scene.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include "core/lootable_currency.h"
#include "platform/physics/rigidbody.h"
namespace {
class DebugTest : public CoreSceneFixture {};
TEST_F(DebugTest, Trace) {
  Step();
  auto& u = *scene.upgrades;
  const int top = u.buttonValue_upgrade.gradualUnlock.maxLevel;
  printf("top %d push %s\n", top, u.GetButtonValueRewardForLevel(top).ToDebugString().c_str());
  for (const Upgrade* up : {&u.earthquake_upgrade, &u.diamond_upgrade, &u.specialchest_upgrade, &u.dynamite_upgrade}) {
    printf("%s max %d reward %s\n", up->name.c_str(), up->gradualUnlock.maxLevel, up->gradualUnlock.GetRewardAlphaNFor(up->gradualUnlock.maxLevel).ToDebugString().c_str());
  }
  CoinSpawnData bag; bag.AddCoinToSpawn(scene.wallet->AllCoinsSorted()[0], 1000);
  scene.spawner->StartSpawningCoins(bag, scene.coinSpawnTarget->Position(), glm::quat(1,0,0,0), false, true);
  for (int i = 0; i < 600; ++i) {
    // The clock surrounds the step alone, so the tally and the printing below are not part of the
    // time.
    auto t0 = std::chrono::steady_clock::now();
    Step();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (i % 60 == 0) {
      // The starting height is far below the table, so the first coin replaces it. With no coins
      // on the table it is printed as it stands.
      int awake = 0, below = 0, high = 0; float maxy = -1e9f;
      for (auto* c : scene.spawner->spawnedCoinData) { auto p = c->transform().Position(); if (!c->Rb()->IsSleeping()) ++awake; if (p.y < -0.5f) ++below; if (p.y > 0.3f) ++high; maxy = std::max(maxy, p.y);} 
      printf("frame %d coins %d %.2f ms awake %d below %d high %d maxy %.2f\n", i, CoinsOnTable(), ms, awake, below, high, maxy);
    }
  }
}
}
