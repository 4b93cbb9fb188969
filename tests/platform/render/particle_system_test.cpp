/*
 * Checks the life of a particle system: bursts, steady emission, motion, ageing and stopping. The
 * helper sets a system up on an inactive object and then activates it, which plays it at once, so
 * every test begins with 30 live particles. Tests that need other settings change them, clear and
 * then play or emit again. Time advances either by stepping the world or by calling Simulate
 * directly.
 */
#include "platform/render/particle_system.h"

#include "platform/engine/object.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

class ParticleSystemTest : public WorldFixture {
protected:
    // Set up on an inactive object, so it plays its burst of 30 when activated.
    ParticleSystem* MakeSystem() {
        Object* object = Object::Create("Sparkle");
        object->transform().SetPosition({1, 2, 3});
        // The object must be inactive before the component is added; otherwise the burst could
        // come before these settings are in place.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->burstCount = 30;
        system->startLifetimeMin = 0.5f;
        system->startLifetimeMax = 0.8f;
        object->SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, PlayEmitsTheBurstAndEveryParticleDiesAfterItsLifetime) {
    ParticleSystem* system = MakeSystem();
    EXPECT_EQ(system->particleCount(), 30);
    system->duration = 0.5f;
    // Clearing first keeps the activation burst out of the count, which would otherwise be 60.
    system->Clear();
    system->Play();
    EXPECT_EQ(system->particleCount(), 30);
    EXPECT_TRUE(system->isPlaying());
    for (const Particle& p : system->Particles()) {
        EXPECT_LE(glm::distance(p.position, glm::vec3(1, 2, 3)), system->shapeRadius + 1e-5f);
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, system->startSpeedMin - 1e-4f);
        EXPECT_LE(speed, system->startSpeedMax + 1e-4f);
    }

    // At 0.45 s even the shortest life of 0.5 s is not over. At 0.85 s the longest, 0.8 s, has
    // passed, and so has the duration, so the system stops playing.
    StepSeconds(0.45);
    EXPECT_EQ(system->particleCount(), 30);
    StepSeconds(0.4);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, GravityPullsDownAndSizeFollowsItsCurve) {
    ParticleSystem* system = MakeSystem();
    system->Clear();
    system->spreadAngle = 0.0f;  // straight up
    // Equal limits take the randomness out, so one particle can be compared with the formula.
    system->startSpeedMin = system->startSpeedMax = 3.0f;
    system->startLifetimeMin = system->startLifetimeMax = 2.0f;
    system->shapeRadius = 0.0f;
    system->Emit(1);
    // Fifty steps of 0.01 s make t = 0.5, so the speed should be 3 - 4.905 = -1.905 and the height
    // about 2.27.
    for (int i = 0; i < 50; ++i)
        system->Simulate(0.01f);
    const Particle& p = system->Particles().front();
    // v = 3 - 9.81 t; y = 2 + 3 t - 9.81 t^2 / 2 (within the integration's error).
    EXPECT_NEAR(p.velocity.y, 3.0f - 9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(p.position.y, 2.0f + 1.5f - 9.81f * 0.125f, 0.05f);
    // A quarter of the 2 s life is over, and three quarters of the starting size are left.
    EXPECT_NEAR(system->SizeOf(p), p.startSize * 0.75f, 1e-4f);
}

TEST_F(ParticleSystemTest, StoppingKeepsTheLivingParticlesUnlessCleared) {
    ParticleSystem* system = MakeSystem();
    system->emissionRate = 100.0f;
    system->loop = true;
    StepSeconds(0.25);
    const int emitted = system->particleCount();
    // The burst of 30 plus 100 x 0.25 = 25. Nothing has died yet, as the shortest life is 0.5 s.
    EXPECT_NEAR(emitted, 30 + 25, 2);
    system->Stop();
    StepFrames(1);
    EXPECT_FALSE(system->isEmitting());
    // A stopped system counts as playing while particles are alive; Stop(true) removes them and
    // ends that at once.
    EXPECT_TRUE(system->isPlaying());
    EXPECT_LE(system->particleCount(), emitted);
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, ALoopBurstsAgainAndTheCapHolds) {
    ParticleSystem* system = MakeSystem();
    system->loop = true;
    system->duration = 0.5f;
    // Lives of 10 s outlast the test, so the count can only grow.
    system->startLifetimeMin = system->startLifetimeMax = 10.0f;
    system->maxParticles = 70;
    system->Clear();
    system->Play();
    // The loop restarts at 0.5 s, giving 30 + 30 = 60. The third burst at 1.0 s would make 90 and
    // is cut to 70, yet the system goes on emitting.
    StepSeconds(0.55);
    EXPECT_EQ(system->particleCount(), 60);
    StepSeconds(0.5);
    EXPECT_EQ(system->particleCount(), 70);
    EXPECT_TRUE(system->isEmitting());
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* system = MakeSystem();
    system->gameObject()->SetActive(false);
    EXPECT_EQ(system->particleCount(), 0);
    StepFrames(2);
    system->gameObject()->SetActive(true);
    // Exactly 30 shows that nothing survived the inactive time.
    EXPECT_EQ(system->particleCount(), 30);
}

}  // namespace
