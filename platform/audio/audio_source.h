// A sound player on an object, as the game's managers use it: one clip that plays once or
// loops (music) at the source's volume and pitch, and fire-and-forget one-shots (effects).
// Everything goes through the program's mixer (Audio::Mixer).
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/behaviour.h"

class AudioSource : public Behaviour {
public:
    const AudioClip* clip = nullptr;
    /// Linear gain of the clip and of this source's one-shots (1 = as made).
    float volume = 1;
    /// 2 plays an octave up in half the time.
    float pitch = 1;
    bool loop = false;
    /// Play the clip on the first frame and whenever the source is enabled again.
    bool playOnAwake = false;

    /// Starts the clip from its beginning, replacing what Play started before.
    void Play();
    /// Stops the clip (one-shots already started play on).
    void Stop();
    /// The clip at volume × volumeScale and the source's pitch, to its end, even if the source
    /// stops or its object goes away.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    /// Whether the clip started by Play is still sounding.
    bool IsPlaying() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Hands changes of volume, pitch and loop to the playing voice.
    void Update() override;

private:
    VoiceHandle voice;
    float sentVolume = 1;
    float sentPitch = 1;
    bool sentLoop = false;
    bool started = false;
};
