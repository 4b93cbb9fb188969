// The game's sounds, synthesized the first time any is asked for (there are no sound files):
// short effects looked up by name, and the rhythm level's looping music bed at any tempo.
#pragma once

#include "platform/audio/audio_clip.h"

#include <span>
#include <string_view>

class AudioClips {
public:
    /// Tempo of the "music" clip, in beats per minute.
    static constexpr float kMusicBpm = 100;

    /// The clip of that name (see Names). An unknown name logs one line and gives a silent clip.
    static const AudioClip& Get(std::string_view name);
    /// Every name Get knows: the effects ("coin", "spend", "press", "release", "collectible",
    /// "key", "click", "flap", "score", "death", "upgrade", "earthquake", "dynamite", "hammer",
    /// "mole", "bomber") and "music".
    static std::span<const std::string_view> Names();
    /// The looping music bed, four bars of 4/4 at this tempo (beats per minute, 30..300; other
    /// values log one line and use kMusicBpm). Made once per tempo; every bed is named "music".
    static const AudioClip& Music(float bpm);
};
