/*
 * Checks when the upgrade manager acts, what it spawns and where, using runners and a haptic
 * service that only record. The fixture registers pool templates for the runners, pickups and
 * effect, and initializes the manager once the scene stands. A test then sets upgrade levels and
 * either starts the routine or calls a spawn method directly. Results are read from the recorded
 * runners, the live objects, and the pool, audio and haptic counters. Services and play counts are
 * static state, so they are reset around the tests that use them.
 */
#include "upgrade_scene.h"

#include "core/pipe_animator.h"
#include "core/spawn_manager.h"
#include "platform/audio/audio.h"
#include "platform/pool/pool.h"
#include "platform/services/services.h"
#include "playarea/diamond_reward.h"
#include "playarea/special_chest_reward.h"
#include "progression/i_runner.h"
#include "support/services/scripted_haptic_service.h"
#include "ui/trauma_inducer.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

/// A runner that only records how it was sent.
class RecordingRunner : public Behaviour, public IRunner {
public:
    void Initialize(float speed, float pushMultiplier) override {
        // The values of the last call win, while the counter adds up, so a runner sent twice from
        // the pool would count as two sends.
        moveSpeed = speed;
        multiplier = pushMultiplier;
        ++initialized;
    }
    float moveSpeed = 0.0f;
    float multiplier = 0.0f;
    int initialized = 0;
};

class Schedule : public UpgradeScene {
protected:
    Schedule() {
        Object* pipe = Object::Create("Pipe");
        // Three different coordinates, so that a spawn position which mixes up the axes or ignores
        // the pipe shows up in the checks.
        pipe->transform().SetPosition({1.0f, 3.0f, 2.0f});
        pipe->AddComponent<PipeAnimator>();
        spawner = Object::Create("Spawner")->AddComponent<SpawnManager>();
        spawner->coinSpawnTarget = &pipe->transform();
        for (const char* name : {"DynamiteRunner", "HammerRunner", "MoleRunner", "BomberRunner"}) {
            // The factory runs later than this loop. Copying the name pointer is enough because it
            // points to a string literal, which lives as long as the program.
            Pool::RegisterTemplate(name, [this, name] {
                Object* object = Object::Create(name);
                runners.push_back(object->AddComponent<RecordingRunner>());
                return object;
            });
        }
        Pool::RegisterTemplate("Diamond", [] {
            Object* object = Object::Create("Diamond");
            object->AddComponent<DiamondReward>();
            return object;
        });
        Pool::RegisterTemplate("SpecialChest", [] {
            Object* object = Object::Create("SpecialChest");
            object->AddComponent<SpecialChestReward>();
            return object;
        });
        Pool::RegisterTemplate("EarthquakeEffect", [] { return Object::Create("Quake"); });
        auto scriptedHaptics = std::make_unique<ScriptedHapticService>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr null.
        // Services owns the object from then on.
        haptics = scriptedHaptics.get();
        Services::SetHaptics(std::move(scriptedHaptics));
        Object::Create("Shake")->AddComponent<TraumaInducer>();
        Step();
        manager->Initialize();
    }

    /// The runners sent so far, by template.
    int Sent(const std::string& name) const {
        int count = 0;
        for (const RecordingRunner* runner : runners) {
            // Adds the number of Initialize calls, so a runner that was created but not sent adds
            // nothing.
            if (runner->gameObject()->name == name) count += runner->initialized;
        }
        return count;
    }

    // Drops the scripted service so that it does not stay installed for the next test; the haptics
    // pointer must not be used after this.
    ~Schedule() override { Services::Reset(); }

    SpawnManager* spawner;
    ScriptedHapticService* haptics;
    // Not owned: the objects own their components. Holds one entry for each run of a runner
    // factory, in creation order.
    std::vector<RecordingRunner*> runners;
};

TEST_F(Schedule, EachUpgradeAboveLevelZeroActsAfterItsIntervalInTurn) {
    manager->dynamite_upgrade.level() = 1;
    manager->StartRoutine(manager->UpgradeLogicTick());
    StepSeconds(5.0);
    // Bought mid-loop: the hammer joins in the same pass, 10 s after the dynamite.
    manager->hammer_upgrade.level() = 1;
    // 5.0 + 4.9 = 9.9 s, just short of the dynamite's 10 s; the next 0.2 s carries the clock to
    // 10.1 s.
    StepSeconds(4.9);
    EXPECT_EQ(Sent("DynamiteRunner"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Sent("DynamiteRunner"), 1);
    EXPECT_EQ(Sent("HammerRunner"), 0);
    StepSeconds(10.0);
    EXPECT_EQ(Sent("HammerRunner"), 1);
    // Then the loop's 60 s pause, and the dynamite's 10 s again.
    StepSeconds(69.8);
    EXPECT_EQ(Sent("DynamiteRunner"), 1);
    StepSeconds(0.4);
    EXPECT_EQ(Sent("DynamiteRunner"), 2);
    EXPECT_EQ(Sent("MoleRunner") + Sent("BomberRunner"), 0);
}

TEST_F(Schedule, RunnersStartBesideThePipeWithTheirUpgradesReward) {
    manager->mole_upgrade.level() = 3;
    manager->bomber_upgrade.level() = 2;
    // Repeated because the side, and the mole's depth, may differ between spawns; the checks below
    // accept either side.
    for (int i = 0; i < 8; ++i) {
        manager->SpawnMole();
        manager->SpawnBomberRunner();
    }
    ASSERT_EQ(runners.size(), 16u);
    for (const RecordingRunner* runner : runners) {
        const glm::vec3 at = runner->transform().Position();
        // With the pipe at x = 1, a runner starts at x = -24 or x = 26.
        EXPECT_FLOAT_EQ(std::abs(at.x - 1.0f), 25.0f);
        EXPECT_EQ(runner->moveSpeed, 2.5f);
        if (runner->gameObject()->name == "MoleRunner") {
            EXPECT_EQ(at.y, 0.0f);
            // The mole's depth may lie from -3 to 7 around the pipe's z of 2, while the bomber
            // keeps the pipe's z exactly.
            EXPECT_LE(std::abs(at.z - 2.0f), 5.0f);
            EXPECT_FLOAT_EQ(runner->multiplier,
                            manager->mole_upgrade.gradualUnlock.GetRewardFloatFor(3));
        } else {
            EXPECT_EQ(at.y, 25.0f);
            EXPECT_EQ(at.z, 2.0f);
        }
    }
}

TEST_F(Schedule, APickupIsWorthItsOwnUpgradesRewardAndFacesRight) {
    // The two levels differ, so a reward looked up with the other pickup's level would not go
    // unnoticed.
    manager->diamond_upgrade.level() = 4;
    manager->specialchest_upgrade.level() = 1;
    manager->SpawnDiamond({0.0f, 5.0f, 0.0f});
    manager->SpawnSpecialChest({0.0f, 5.0f, 0.0f});
    const auto* diamond = Object::FindObjectOfType<DiamondReward>();
    const auto* chest = Object::FindObjectOfType<SpecialChestReward>();
    ASSERT_NE(diamond, nullptr);
    ASSERT_NE(chest, nullptr);
    EXPECT_FLOAT_EQ(diamond->multiplier,
                    manager->diamond_upgrade.gradualUnlock.GetRewardFloatFor(4));
    EXPECT_FLOAT_EQ(chest->multiplier,
                    manager->specialchest_upgrade.gradualUnlock.GetRewardFloatFor(1));
    const glm::vec3 forward = diamond->transform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
}

TEST_F(Schedule, AnEarthquakeShakesTheCameraShowsItsEffectForTwoSecondsAndPlaysItsClip) {
    // Play counts outlast a test, so they are cleared for the count of 1 below to belong to this
    // earthquake.
    Audio::ResetPlayCounts();
    manager->earthquake_upgrade.upgradeClip = "earthquake";
    manager->Earthquake();
    EXPECT_EQ(Pool::SpawnedCount("EarthquakeEffect"), 1);
    EXPECT_EQ(Audio::PlayCount("earthquake"), 1);
    EXPECT_EQ(haptics->Count(HapticType::MediumImpact), 1);
    StepSeconds(2.1);
    EXPECT_EQ(Pool::SpawnedCount("EarthquakeEffect"), 0);
}

}  // namespace
