// Building blocks of the sounds made at start-up: tones (an oscillator with a pitch glide and an
// envelope) and noise bursts (filtered white noise), laid into one buffer at their start times.
// Every part fades out over its last few milliseconds, so nothing clicks where it ends.
#pragma once

#include <cstdint>
#include <vector>

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    float start = 0;      ///< seconds into the clip
    float length = 0.1f;  ///< seconds
    float startHz = 440;  ///< the pitch glides exponentially from startHz to endHz
    float endHz = 440;
    float amplitude = 1;
    Wave wave = Wave::Sine;
    float attack = 0.002f;  ///< seconds of linear rise
    float decay = 1;        ///< seconds for the level to fall to 1/e after the attack
    float lowpassHz = 0;    ///< 0: unfiltered
};

struct NoiseBurst {
    float start = 0;
    float length = 0.1f;
    float amplitude = 1;
    float attack = 0.002f;
    float decay = 1;
    float lowpassStartHz = 0;  ///< the low-pass cutoff glides to lowpassEndHz; 0: unfiltered
    float lowpassEndHz = 0;
    float highpassHz = 0;  ///< 0: unfiltered
    float tremoloHz = 0;   ///< slow swell of the level, depth 0..1
    float tremoloDepth = 0;
};

class SynthBuffer {
public:
    /// A silent buffer of the given length; the seed makes its noise repeatable.
    SynthBuffer(float seconds, uint32_t noiseSeed);

    void Add(const Tone& tone);
    void Add(const NoiseBurst& noise);
    /// Scales everything so the loudest sample reaches peak.
    void Normalize(float peak);
    std::vector<float> Release() { return std::move(samples); }

private:
    float NextNoise();

    std::vector<float> samples;
    uint32_t noiseState;
};
