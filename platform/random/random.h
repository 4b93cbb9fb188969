// The game's random source: one seeded generator, so a seed reproduces a headless run.
// Integer ranges exclude their top; float ranges include both ends.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

class Random {
public:
    /// Reseeds the shared generator.
    static void InitState(uint64_t seed);
    /// An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float Value();
    /// A point inside the unit sphere, uniformly.
    static glm::vec3 InsideUnitSphere();
    /// A point on the unit sphere, uniformly.
    static glm::vec3 OnUnitSphere();
    /// A point inside the unit circle, uniformly.
    static glm::vec2 InsideUnitCircle();
    /// The next raw 32 random bits.
    static uint32_t NextBits();
};
