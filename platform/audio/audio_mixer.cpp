/*
 * Mixes up to kMaxVoices playing clips into one mono stream. Play claims a slot and returns its
 * number with the slot's generation; later calls go through Find, which turns away a handle whose
 * sound has ended or been replaced. Render walks the slots, and MixVoice resamples each into the
 * output and frees finished one-shots. A slot is free exactly when its clip pointer is null. One
 * mutex guards the voices, counts and master level; Find, ClaimSlot and MixVoice expect the caller
 * to hold it.
 */
#include "platform/audio/audio_mixer.h"

#include "platform/log/log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kMasterVolume = "MasterVolume";

float SafeVolume(float volume, const AudioClip& clip) {
    if (std::isfinite(volume) && volume >= 0) return volume;
    Log::Error("Audio: volume {} for clip \"{}\" is not valid, using 0", volume, clip.name);
    return 0;
}

float SafePitch(float pitch, const AudioClip& clip) {
    if (std::isfinite(pitch) && pitch > 0) return pitch;
    Log::Error("Audio: pitch {} for clip \"{}\" is not valid, using 1", pitch, clip.name);
    return 1;
}

float DecibelsToGain(float decibels) {
    // The bottom of the range is true silence, not the 0.0001 the formula would give. Above it, -6
    // dB is about 0.5, 0 dB is 1 and 20 dB is 10.
    return decibels <= AudioMixer::kMinDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

}  // namespace

VoiceHandle AudioMixer::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
    volume = SafeVolume(volume, clip);
    pitch = SafePitch(pitch, clip);
    std::lock_guard lock(mutex);
    // Counted before the checks below, so an empty clip or a mixer full of loops still adds to the
    // totals.
    ++playCounts[clip.name];
    ++totalPlays;
    if (clip.samples.empty() || clip.sampleRate <= 0) return {};
    const int slot = ClaimSlot();
    if (slot < 0) return {};
    Voice& voice = voices[slot];
    voice.clip = &clip;
    voice.position = 0;
    voice.volume = volume;
    voice.pitch = pitch;
    voice.loop = loop;
    voice.startOrder = ++startCounter;
    return {slot, voice.generation};
}

// Takes the first free slot, else the one-shot with the lowest startOrder, else returns -1. Both
// successes raise the generation: a handle {3, 7} stops matching once slot 3 is at 8, so its
// holder cannot stop or change the new sound.
int AudioMixer::ClaimSlot() {
    int oldest = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& voice = voices[i];
        if (!voice.clip) {
            ++voices[i].generation;
            return i;
        }
        if (!voice.loop && (oldest < 0 || voice.startOrder < voices[oldest].startOrder)) oldest = i;
    }
    if (oldest >= 0) ++voices[oldest].generation;
    return oldest;
}

AudioMixer::Voice* AudioMixer::Find(VoiceHandle handle) {
    if (handle.slot < 0 || handle.slot >= kMaxVoices) return nullptr;
    Voice& voice = voices[handle.slot];
    return voice.clip && voice.generation == handle.generation ? &voice : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle handle) const {
    return const_cast<AudioMixer*>(this)->Find(handle);
}

void AudioMixer::Stop(VoiceHandle handle) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(handle)) voice->clip = nullptr;
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex);
    for (Voice& voice : voices)
        voice.clip = nullptr;
}

bool AudioMixer::IsPlaying(VoiceHandle handle) const {
    std::lock_guard lock(mutex);
    return Find(handle) != nullptr;
}

void AudioMixer::SetVolume(VoiceHandle handle, float volume) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(handle)) voice->volume = SafeVolume(volume, *voice->clip);
}

void AudioMixer::SetPitch(VoiceHandle handle, float pitch) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(handle)) voice->pitch = SafePitch(pitch, *voice->clip);
}

void AudioMixer::SetLoop(VoiceHandle handle, bool loop) {
    std::lock_guard lock(mutex);
    if (Voice* voice = Find(handle)) voice->loop = loop;
}

int AudioMixer::ActiveVoiceCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.clip; }));
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    if (name != kMasterVolume) {
        Log::Error("AudioMixer: no exposed parameter named \"{}\"", name);
        return false;
    }
    // Tested before the clamp, because std::clamp would let NaN through into the gain.
    if (!std::isfinite(value)) {
        Log::Error("AudioMixer: {} for \"{}\" is not a number, kept as it was", value, name);
        return false;
    }
    value = std::clamp(value, kMinDecibels, kMaxDecibels);
    std::lock_guard lock(mutex);
    masterDecibels = value;
    masterGain = DecibelsToGain(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    if (name != kMasterVolume) return false;
    std::lock_guard lock(mutex);
    value = masterDecibels;
    return true;
}

void AudioMixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        if (voice.clip) MixVoice(voice, out, voice.volume * masterGain);
    }
    // Clamped once, after the whole sum, so voices of opposite sign can cancel first: 1.2 and -0.5
    // give 0.7, not 0.5.
    for (float& sample : out)
        sample = std::clamp(sample, -1.0f, 1.0f);
}

// Linear interpolation between neighbouring samples; past the last sample a one-shot fades into
// silence and a loop wraps to the first.
void AudioMixer::MixVoice(Voice& voice, std::span<float> out, float gain) {
    const std::vector<float>& samples = voice.clip->samples;
    const auto count = static_cast<int64_t>(samples.size());
    // Clip samples to move per output sample: a 48000 Hz clip at pitch 2 moves 2, a 24000 Hz clip
    // at pitch 1 moves 0.5.
    const double step =
        static_cast<double>(voice.pitch) * voice.clip->sampleRate / AudioClip::kSampleRate;
    double position = voice.position;
    for (float& sample : out) {
        auto index = static_cast<int64_t>(position);
        // Checked before reading, so a one-shot that ends exactly with the block keeps its slot
        // until the next Render.
        if (index >= count) {
            if (!voice.loop) {
                voice.clip = nullptr;
                return;
            }
            // fmod rather than one subtraction, since a step may exceed the clip: with 100
            // samples, position 250.5 becomes 50.5.
            position = std::fmod(position, static_cast<double>(count));
            index = static_cast<int64_t>(position);
        }
        const auto frac = static_cast<float>(position - static_cast<double>(index));
        const float next = index + 1 < count ? samples[index + 1] : (voice.loop ? samples[0] : 0);
        // Position 2.25 gives three quarters of sample 2 plus one quarter of sample 3.
        sample += gain * (samples[index] + (next - samples[index]) * frac);
        position += step;
    }
    voice.position = position;
}

int AudioMixer::PlayCount(std::string_view clipName) const {
    std::lock_guard lock(mutex);
    const auto found = playCounts.find(clipName);
    return found == playCounts.end() ? 0 : found->second;
}

int AudioMixer::TotalPlayCount() const {
    std::lock_guard lock(mutex);
    return totalPlays;
}

void AudioMixer::ResetPlayCounts() {
    std::lock_guard lock(mutex);
    playCounts.clear();
    totalPlays = 0;
}
