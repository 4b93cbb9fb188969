/*
 * Serves all draws from one xoshiro128** state, created with a fixed seed at first use and
 * restarted by InitState. The float and shape functions are built on Value, and Value and the
 * integer Range on Next, so an added or dropped draw shifts all later results.
 */
#include "platform/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

// xoshiro128** seeded through splitmix64: fast, small, and the same on every platform (unlike
// the standard library's distributions).
struct Generator {
    uint32_t s[4];

    explicit Generator(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed) {
        // Each round fills two words. The mixing is one-to-one and the rounds start from different
        // values, so the state cannot become all zero, which would yield zero forever.
        for (int i = 0; i < 2; ++i) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[2 * i] = static_cast<uint32_t>(z);
            s[2 * i + 1] = static_cast<uint32_t>(z >> 32);
        }
    }

    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

Generator& Gen() {
    static Generator generator(0x5EEDull);
    return generator;
}

}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }

uint32_t Random::NextBits() { return Gen().Next(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // For -3 to 5 the span is 8; a draw of 0x80000000 scales to 4 and gives 1. The 64-bit
    // arithmetic keeps wide ranges from overflowing.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(Gen().Next()) * span) >> 32));
}

float Random::Value() {
    // 24 bits over [0, 2^24]: both 0 and 1 can come out.
    return static_cast<float>(Gen().Next() % 16777217u) / 16777216.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

glm::vec3 Random::OnUnitSphere() {
    // Slices of equal height have equal area on a sphere, so a uniform z gives uniform points.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius: a draw of 0.125 becomes radius 0.5, which encloses an
// eighth of the volume.
glm::vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

glm::vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 6.28318530718f);
    // Area grows with the square of the radius, so 0.25 becomes 0.5.
    const float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}
