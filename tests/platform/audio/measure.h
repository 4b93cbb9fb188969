// Rendering clips through a mixer and measuring the result, for the audio tests.
#pragma once

#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

inline std::vector<float> RenderSamples(AudioMixer& mixer, size_t count) {
    std::vector<float> out(count);
    // Device-sized blocks, as the callback renders them.
    for (size_t at = 0; at < count; at += 512) {
        mixer.Render(std::span(out).subspan(at, std::min<size_t>(512, count - at)));
    }
    return out;
}

inline std::vector<float> RenderClip(const AudioClip& clip, float volume = 1, float pitch = 1,
                                     float extraSeconds = 0.1f) {
    AudioMixer mixer;
    mixer.Play(clip, volume, pitch);
    const float seconds = clip.Length() / pitch + extraSeconds;
    return RenderSamples(mixer, static_cast<size_t>(seconds * AudioClip::kSampleRate));
}

inline float Peak(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

inline float Rms(std::span<const float> samples) {
    double sum = 0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

/// Samples up to and including the last one louder than the threshold.
inline size_t SoundingLength(std::span<const float> samples, float threshold = 1e-4f) {
    for (size_t i = samples.size(); i > 0; --i) {
        if (std::abs(samples[i - 1]) > threshold) return i;
    }
    return 0;
}

/// Sign changes per second: a rough measure of how bright a sound is.
inline float CrossingsPerSecond(std::span<const float> samples) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    }
    return samples.empty() ? 0.0f
                           : crossings * static_cast<float>(AudioClip::kSampleRate) /
                                 static_cast<float>(samples.size());
}
