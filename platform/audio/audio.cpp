/*
 * Connects the program's one mixer to an SDL output device. Init creates the clips and the mixer,
 * opens the device and starts it; from then on SDL calls Callback on its own thread, which renders
 * mono samples and copies them to each channel. PlayOneShot goes straight to the mixer and so
 * works the same with no device. `openDevice` is set once opening has succeeded and is what
 * HasDevice reports.
 */
#include "platform/audio/audio.h"

#include "platform/audio/audio_clips.h"
#include "platform/log/log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace {

// The open device and the mono buffer its callback mixes into (sized once when opened, so the
// callback never allocates). Made only by Init, after the clips and the mixer, so at exit it is
// destroyed (and the callback stopped) before them.
struct Device {
    SDL_AudioDeviceID id = 0;
    int channels = 0;
    std::vector<float> mono;

    ~Device() { Close(); }

    void Close() {
        // An id of 0 means not open, so a second call, such as the destructor's after Shutdown,
        // does nothing and the subsystem is quit once.
        if (id == 0) return;
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        id = 0;
    }
};

Device* openDevice = nullptr;

Device& TheDevice() {
    static Device device;
    return device;
}

void Callback(void* user, Uint8* stream, int bytes) {
    Device& device = *static_cast<Device*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(sizeof(float)) / device.channels;
    while (frames > 0) {
        // A request may exceed the mono buffer: 1024 frames with a buffer of 512 take two rounds.
        const int chunk = std::min(frames, static_cast<int>(device.mono.size()));
        const std::span<float> mono(device.mono.data(), static_cast<size_t>(chunk));
        Audio::Mixer().Render(mono);
        for (float sample : mono) {
            for (int c = 0; c < device.channels; ++c)
                *out++ = sample;
        }
        frames -= chunk;
    }
}

}  // namespace

AudioMixer& Audio::Mixer() {
    static AudioMixer mixer;
    return mixer;
}

bool Audio::Init(AudioDriver driver) {
    if (driver == AudioDriver::Dummy || HasDevice()) return HasDevice();
    AudioClips::Get("coin");
    AudioClips::Music(AudioClips::kMusicBpm);
    Mixer();
    Device& device = TheDevice();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("Audio: no sound system ({}), playing silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = Callback;
    want.userdata = &device;
    SDL_AudioSpec have{};
    device.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device.id == 0) {
        Log::Error("Audio: no sound device ({}), playing silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device.channels = have.channels;
    device.mono.assign(std::max<size_t>(have.samples, 256), 0.0f);
    Log::Info("Audio: {} at {} Hz, {} channels", SDL_GetCurrentAudioDriver(), have.freq,
              have.channels);
    openDevice = &device;
    // SDL opens a device paused, so the callback first runs after this line, when the channel
    // count and buffer it reads are set.
    SDL_PauseAudioDevice(device.id, 0);
    return true;
}

void Audio::Shutdown() {
    // Closing first ends the callback, so the voices are stopped with no rendering under way.
    if (openDevice) openDevice->Close();
    openDevice = nullptr;
    Mixer().StopAll();
}

bool Audio::HasDevice() {
    return openDevice != nullptr;
}

VoiceHandle Audio::PlayOneShot(const AudioClip& clip, float volume, float pitch) {
    return Mixer().Play(clip, volume, pitch, false);
}
