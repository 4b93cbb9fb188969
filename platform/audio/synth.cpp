/*
 * Builds sounds by adding layers into one mono buffer at kRate. Each Add runs an oscillator or the
 * noise generator through optional filters and an envelope, sample by sample, and sums the result
 * onto what is already there. Envelope, Glide and LowPass carry state between samples, so each
 * layer gets new ones. The noise state belongs to the buffer, so a burst depends on those added
 * before it. Normalize belongs last, when the full sum is known.
 */
#include "platform/audio/synth.h"

#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kRate = AudioClip::kSampleRate;
constexpr float kFadeSeconds = 0.005f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Attack, exponential decay, and a short linear fade into silence at the very end; stepped one
// sample at a time.
class Envelope {
public:
    // decay is the time to fall to about 37 % and must be above zero. The fade takes at most a
    // quarter of the length: 0.005 s for a 0.28 s tone, 0.003 s for a 0.012 s burst.
    Envelope(float length, float attack, float decay)
        : length(length),
          attack(attack),
          fade(std::min(kFadeSeconds, length * 0.25f)),
          fall(std::exp(-1.0f / (decay * kRate))) {}

    float Next(float t) {
        // held starts to fall only after the attack, so the decay begins from full level. Next has
        // to be called once per sample, in order.
        float level = t < attack ? t / attack : (held *= fall);
        if (t > length - fade) level *= std::max(0.0f, (length - t) / fade);
        return level;
    }

private:
    float length, attack, fade, fall;
    float held = 1;
};

// A value gliding exponentially from `from` to `to` over `steps` samples.
class Glide {
public:
    Glide(float from, float to, size_t steps)
        : value(from),
          growth(std::pow(to / from, 1.0f / static_cast<float>(std::max<size_t>(steps, 1)))) {}

    float Next() {
        const float current = value;
        value *= growth;
        return current;
    }

private:
    float value, growth;
};

float Oscillator(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4.0f * std::abs(phase - 0.5f) - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0;
}

// Coefficient of a one-pole low-pass at this cutoff.
float OnePole(float cutoffHz) {
    return 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
}

// Two one-pole stages: a gentle 12 dB per octave low-pass.
struct LowPass {
    float a = 0, b = 0;
    float Process(float x, float coefficient) {
        a += coefficient * (x - a);
        b += coefficient * (a - b);
        return b;
    }
};

}  // namespace

SynthBuffer::SynthBuffer(float seconds, uint32_t noiseSeed)
    : samples(static_cast<size_t>(std::max(0.0f, seconds) * kRate), 0.0f),
      noiseState(noiseSeed ? noiseSeed : 1) {}

float SynthBuffer::NextNoise() {
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
}

void SynthBuffer::Add(const Tone& tone) {
    const auto first = static_cast<size_t>(tone.start * kRate);
    const auto count = static_cast<size_t>(tone.length * kRate);
    const float lowpass = tone.lowpassHz > 0 ? OnePole(tone.lowpassHz) : 0;
    LowPass filter;
    Envelope envelope(tone.length, tone.attack, tone.decay);
    Glide hz(tone.startHz, tone.endHz, count);
    float phase = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        float x = Oscillator(tone.wave, phase);
        if (lowpass > 0) x = filter.Process(x, lowpass);
        samples[first + i] += tone.amplitude * envelope.Next(static_cast<float>(i) / kRate) * x;
        // phase counts cycles and stays in 0..1: 480 Hz adds 0.01 per sample. Accumulating it
        // keeps the wave unbroken while the pitch glides.
        phase += hz.Next() / kRate;
        phase -= std::floor(phase);
    }
}

void SynthBuffer::Add(const NoiseBurst& noise) {
    const auto first = static_cast<size_t>(noise.start * kRate);
    const auto count = static_cast<size_t>(noise.length * kRate);
    const bool lowpass = noise.lowpassStartHz > 0;
    const bool gliding = lowpass && noise.lowpassEndHz > 0;
    const float highpass = noise.highpassHz > 0 ? OnePole(noise.highpassHz) : 0;
    Envelope envelope(noise.length, noise.attack, noise.decay);
    Glide cutoff(noise.lowpassStartHz, gliding ? noise.lowpassEndHz : noise.lowpassStartHz, count);
    float lowCoefficient = lowpass ? OnePole(noise.lowpassStartHz) : 0;
    LowPass lowFilter;
    float highState = 0;
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float x = NextNoise();
        if (lowpass) {
            if (gliding) lowCoefficient = OnePole(cutoff.Next());
            x = lowFilter.Process(x, lowCoefficient);
        }
        if (highpass > 0) {
            // highState follows the low part of the noise; subtracting it leaves the high part.
            highState += highpass * (x - highState);
            x -= highState;
        }
        float level = noise.amplitude * envelope.Next(t);
        if (noise.tremoloHz > 0) {
            // swell runs from 0 to 1, so a depth of 0.5 moves the level between full and half.
            const float swell = 0.5f + 0.5f * std::sin(kTwoPi * noise.tremoloHz * t);
            level *= 1.0f - noise.tremoloDepth * swell;
        }
        samples[first + i] += level * x;
    }
}

void SynthBuffer::Normalize(float peak) {
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    // A silent buffer stays as it is, which avoids dividing by zero below.
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& sample : samples)
        sample *= scale;
}
