// A burst of small glowing specks: the button's upgrade sparkle, a coin's landing puff, a hit
// effect. Play emits `burstCount` particles at once from a sphere around the object (and, with
// `emissionRate`, more every second while it plays); each flies off at `startSpeed`, falls
// with `gravityModifier` times the world's gravity, changes size along `sizeOverLifetime` and
// colour along `colorOverLifetime`, and dies after `startLifetime` seconds. The simulation runs
// in every mode (so tests can count particles); window mode draws them as camera-facing discs
// in one instanced call per system.
#pragma once

#include "platform/curves/animation_curve.h"
#include "platform/engine/behaviour.h"
#include "platform/render/gradient.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

class RenderScene;

struct Particle {
    /// World space.
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    /// Seconds since it was emitted, and seconds it lives.
    float age = 0.0f;
    float lifetime = 1.0f;
    /// World units across at birth.
    float startSize = 0.1f;
    glm::vec4 startColor{1.0f};

    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    /// Particles emitted at once by Play.
    int burstCount = 20;
    /// Particles per second while playing, after the burst (0: the burst only).
    float emissionRate = 0.0f;
    /// Seconds the system emits for after Play; with `loop` it starts over (and bursts again).
    float duration = 1.0f;
    bool loop = false;
    /// Play on every enable (a pooled effect plays each time it is taken).
    bool playOnAwake = true;
    /// Seconds a particle lives: a random value between the two.
    float startLifetimeMin = 0.6f;
    float startLifetimeMax = 1.0f;
    /// World units per second, a random value between the two, in a random direction within
    /// `spreadAngle` degrees of the object's up (180: every direction).
    float startSpeedMin = 2.0f;
    float startSpeedMax = 4.0f;
    float spreadAngle = 180.0f;
    /// Radius of the sphere the particles start in (world units).
    float shapeRadius = 0.1f;
    /// Times standard gravity (9.81 world units/s² down the world y axis; 0: none).
    float gravityModifier = 1.0f;
    /// Fraction of the velocity lost per second (air drag), 0 … 1.
    float damping = 0.0f;
    /// World units across at birth: a random value between the two.
    float startSizeMin = 0.08f;
    float startSizeMax = 0.15f;
    /// Size multiplier over normalised age 0 … 1 (an empty curve: constant size).
    AnimationCurve sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    glm::vec4 startColor{1.0f, 0.9f, 0.4f, 1.0f};
    /// Multiplied into startColor over normalised age.
    Gradient colorOverLifetime;
    /// The most particles alive at once; more are not emitted.
    int maxParticles = 500;
    /// Hard-edged squares instead of soft discs.
    bool squareParticles = false;

    /// Starts emitting from the beginning (a burst at once). Particles still alive stay.
    void Play();
    /// Stops emitting; alive particles live out their lifetime unless `clear`.
    void Stop(bool clear = false);
    /// Removes every particle.
    void Clear() { particles.clear(); }
    /// Emits `count` particles now.
    void Emit(int count);
    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting || !particles.empty(); }
    bool isEmitting() const { return emitting; }
    int particleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// The particle's size in world units now.
    float SizeOf(const Particle& particle) const;
    /// The particle's colour now.
    glm::vec4 ColorOf(const Particle& particle) const;

    /// Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override { Stop(true); }
    void Update() override;

private:
    float RandomValue();

    RenderScene* scene;
    std::vector<Particle> particles;
    bool emitting = false;
    /// Seconds since Play (or since the loop started over).
    float playTime = 0.0f;
    /// Fraction of a particle owed by the emission rate.
    float emissionDebt = 0.0f;
    /// A generator of its own: effects must not change the game's random rolls.
    uint64_t randomState;
};
