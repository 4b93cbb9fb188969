// The game's sound output: one mixer for the whole program, heard through the SDL sound device
// in window mode. Headless there is no device at all; the mixer still takes every play (so the
// counts tell what the game played) and renders when a test asks it to.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

#include <string_view>

enum class AudioDriver {
    Dummy,  ///< no device: nothing is heard, the mixer runs only when rendered by hand
    Sdl,    ///< the system's sound device, fed by SDL's audio thread
};

class Audio {
public:
    /// Opens the sound output. Without a call (or with Dummy) there is no device. When SDL cannot
    /// open a device, one line is logged and the game carries on silent. Returns HasDevice().
    static bool Init(AudioDriver driver);
    /// Closes the device (if any) and stops every voice.
    static void Shutdown();
    static bool HasDevice();

    /// The program's one mixer (it exists with or without a device).
    static AudioMixer& Mixer();
    /// Fire and forget: the clip on a free voice at this volume (linear) and pitch.
    static VoiceHandle PlayOneShot(const AudioClip& clip, float volume = 1.0f, float pitch = 1.0f);
    /// How many times a clip of this name was played since the last ResetPlayCounts.
    static int PlayCount(std::string_view clipName) { return Mixer().PlayCount(clipName); }
    static void ResetPlayCounts() { Mixer().ResetPlayCounts(); }
};
