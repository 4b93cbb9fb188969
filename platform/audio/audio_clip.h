// A sound the game can play: mono samples in -1..1, made at start-up by AudioClips (or by a test).
// A clip must outlive every voice playing it; the game's clips live until the program ends.
#pragma once

#include <string>
#include <vector>

struct AudioClip {
    /// Rate of every clip the game makes and of the mixer's output (samples per second).
    static constexpr int kSampleRate = 48000;

    std::string name;
    int sampleRate = kSampleRate;
    std::vector<float> samples;
    /// Tempo of a music bed in beats per minute; 0 for a sound effect.
    float bpm = 0;

    /// Length in seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};
