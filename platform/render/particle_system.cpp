/*
 * Simulates particles on the CPU. Play resets the clock and bursts; Simulate ages, moves and
 * removes particles, then emits what the rate or a loop restart calls for. Both add particles
 * through Emit, which enforces maxParticles. Random values come from the system's own state, so
 * the order of RandomValue calls decides the outcome.
 */
#include "platform/render/particle_system.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/render_scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGravity = 9.81f;

// Seeds differ per system and repeat run after run (systems are created in the same order).
uint64_t nextSeed = 0x9E3779B97F4A7C15ull;

}  // namespace

ParticleSystem::ParticleSystem() : scene(RenderScene::Current()), randomState(nextSeed) {
    nextSeed += 0x9E3779B97F4A7C15ull;
    if (scene != nullptr) scene->particleSystems.push_back(this);
}

ParticleSystem::~ParticleSystem() {
    if (scene != nullptr) RenderScene::Remove(scene->particleSystems, this);
}

float ParticleSystem::RandomValue() {
    // splitmix64, top 24 bits as a float in [0, 1).
    uint64_t z = (randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Shifting by 40 leaves 24 bits, which a float holds exactly, so the result cannot round up to
    // 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
    emitting = true;
    playTime = 0.0f;
    emissionDebt = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    if (clear) Clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.Position();
    // The axis crossed with it below is x once |up.y| reaches 0.9, because crossing nearly
    // parallel vectors gives almost zero, which cannot be normalized reliably.
    const glm::vec3 up = t.Up();
    // Any two axes across `up` to spread the directions around it.
    const glm::vec3 side = glm::normalize(
        glm::cross(up, std::abs(up.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 other = glm::cross(up, side);
    const float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    const int room = std::max(0, maxParticles - static_cast<int>(particles.size()));
    // With 490 alive and a limit of 500, a request for 20 emits 10.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        // A uniform direction in the cone around `up`: cos(angle) uniform in [cosSpread, 1].
        const float cosAngle = 1.0f - RandomValue() * (1.0f - cosSpread);
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float turn = RandomValue() * glm::two_pi<float>();
        const glm::vec3 direction =
            up * cosAngle + (side * std::cos(turn) + other * std::sin(turn)) * sinAngle;
        // A uniform point in the start sphere.
        glm::vec3 offset;
        // Points in the cube from -1 to 1 are redrawn until one lies in the unit sphere; each
        // retry uses up three random values.
        do {
            offset = glm::vec3(RandomValue(), RandomValue(), RandomValue()) * 2.0f - 1.0f;
        } while (glm::dot(offset, offset) > 1.0f);
        Particle p;
        p.position = origin + offset * shapeRadius;
        p.velocity = direction * glm::mix(startSpeedMin, startSpeedMax, RandomValue());
        p.lifetime = glm::mix(startLifetimeMin, startLifetimeMax, RandomValue());
        p.startSize = glm::mix(startSizeMin, startSizeMax, RandomValue());
        p.startColor = startColor;
        particles.push_back(p);
    }
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    if (sizeOverLifetime.Empty()) return particle.startSize;
    return particle.startSize * std::max(0.0f, sizeOverLifetime.Evaluate(particle.NormalizedAge()));
}

glm::vec4 ParticleSystem::ColorOf(const Particle& particle) const {
    return particle.startColor * colorOverLifetime.Evaluate(particle.NormalizedAge());
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // The power makes drag independent of the frame rate: damping 0.5 keeps 0.5 of the velocity
    // over one second and about 0.707 over half a second.
    const float keep = std::pow(std::clamp(1.0f - damping, 0.0f, 1.0f), dt);
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Dead particles go before emission, so their places are free for new ones in the same step.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting) return;
    playTime += dt;
    if (emissionRate > 0.0f) {
        // At 50 per second and a step of 0.03 the debt is 1.5: one particle now, 0.5 carried over.
        emissionDebt += emissionRate * dt;
        const int due = static_cast<int>(emissionDebt);
        emissionDebt -= static_cast<float>(due);
        Emit(due);
    }
    if (playTime >= duration) {
        if (loop) {
            // The overshoot is kept: 1.05 with a duration of 1 restarts at 0.05. The lower bound
            // avoids fmod by zero, which gives NaN.
            playTime = std::fmod(playTime, std::max(duration, 1e-3f));
            Emit(burstCount);
        } else {
            emitting = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}
