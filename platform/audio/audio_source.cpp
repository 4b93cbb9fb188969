/*
 * Plays one clip through one mixer voice and remembers the last volume, pitch and loop handed
 * over, so Update calls the mixer just when one of them differs. One-shots leave no handle behind,
 * so Stop cannot reach them.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"

void AudioSource::Play() {
    AudioMixer& mixer = Audio::Mixer();
    mixer.Stop(voice);
    voice = {};
    if (!clip) return;
    voice = mixer.Play(*clip, volume, pitch, loop);
    sentVolume = volume;
    sentPitch = pitch;
    sentLoop = loop;
}

void AudioSource::Stop() {
    Audio::Mixer().Stop(voice);
    voice = {};
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    Audio::Mixer().Play(oneShot, volume * volumeScale, pitch, false);
}

bool AudioSource::IsPlaying() const {
    return Audio::Mixer().IsPlaying(voice);
}

void AudioSource::Start() {
    started = true;
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    // Until Start has run, started is false, which keeps the clip from being started here and then
    // again by Start.
    if (started && playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Update() {
    if (!voice.IsValid()) return;
    AudioMixer& mixer = Audio::Mixer();
    if (volume != sentVolume) mixer.SetVolume(voice, sentVolume = volume);
    if (pitch != sentPitch) mixer.SetPitch(voice, sentPitch = pitch);
    if (loop != sentLoop) mixer.SetLoop(voice, sentLoop = loop);
}
