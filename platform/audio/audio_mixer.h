// The software mixer: a fixed set of voices, each playing a clip at its own volume and pitch,
// summed under the "MasterVolume" parameter. The sound device's callback renders it on the
// audio thread; headless, tests render it by hand. Every call is safe from either thread.
#pragma once

#include "platform/audio/audio_clip.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

/// One started sound: the mixer slot it plays on and which use of that slot it was.
struct VoiceHandle {
    int slot = -1;
    uint32_t generation = 0;

    bool IsValid() const { return slot >= 0; }
};

class AudioMixer {
public:
    static constexpr int kMaxVoices = 48;
    /// Lowest and highest "MasterVolume" in dB; the lowest is silence.
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    /// Starts a clip on a free voice. volume is a linear gain (1 = as made); pitch 2 plays an
    /// octave up in half the time. When every voice is busy the oldest one-shot gives way; when
    /// all of them loop, nothing plays and the handle is invalid. Counted in PlayCount either way.
    VoiceHandle Play(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f,
                     bool loop = false);
    void Stop(VoiceHandle voice);
    void StopAll();
    /// False once the voice has ended, was stopped, or its slot went to another sound.
    bool IsPlaying(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    void SetLoop(VoiceHandle voice, bool loop);
    int ActiveVoiceCount() const;

    /// Sets an exposed parameter; only "MasterVolume" (dB, clamped to -80..20) exists.
    /// An unknown name or a value that is not a number logs one line and returns false.
    bool SetFloat(std::string_view name, float value);
    /// Reads an exposed parameter into value; false (value untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;

    /// Mixes the next out.size() samples (mono, at kSampleRate, clamped to -1..1) and advances
    /// every voice; one-shots that reach their end free their slot. Never allocates.
    void Render(std::span<float> out);

    /// How many times a clip of this name was started since the last reset.
    int PlayCount(std::string_view clipName) const;
    int TotalPlayCount() const;
    void ResetPlayCounts();

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;  // in the clip's samples
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        uint32_t generation = 0;
        uint64_t startOrder = 0;
    };

    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    int ClaimSlot();
    void MixVoice(Voice& voice, std::span<float> out, float gain);

    mutable std::mutex mutex;
    std::array<Voice, kMaxVoices> voices;
    uint64_t startCounter = 0;
    float masterDecibels = 0;
    float masterGain = 1;
    std::map<std::string, int, std::less<>> playCounts;
    int totalPlays = 0;
};
