/*
 * Measures the built-in sound effects and the music as sample data, since nobody listens during a
 * test run. Effects are checked for length, loudness and a quiet end, compared pair by pair, and
 * sorted into bright and dark by how often their waveform crosses zero. The music is checked for
 * its length, its loop seam and its beat at several tempos.
 */
#include "platform/audio/audio_clips.h"

#include "measure.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(AudioClips, EveryEffectIsShortAudibleAndEndsInSilence) {
    LogCapture log;
    for (std::string_view name : AudioClips::Names()) {
        // Music is a loop many seconds long, so the limits for effects do not fit it; it has its
        // own test below.
        if (name == "music") continue;
        const AudioClip& clip = AudioClips::Get(name);
        EXPECT_EQ(clip.name, name);
        EXPECT_GT(clip.Length(), 0.03f) << name;
        EXPECT_LT(clip.Length(), 2.0f) << name;
        const std::vector<float> out = RenderClip(clip);
        EXPECT_GT(Peak(out), 0.5f) << name;
        EXPECT_GT(Rms(out), 0.03f) << name;
        // Nothing may sound after the clip's own samples have run out.
        EXPECT_LE(SoundingLength(out), clip.samples.size()) << name;
        // The last millisecond is quiet, so the end does not click.
        EXPECT_LT(Peak(std::span(clip.samples).last(48)), 0.02f) << name;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(AudioClips, EveryClipSoundsDifferent) {
    const auto names = AudioClips::Names();
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            const auto& a = AudioClips::Get(names[i]).samples;
            const auto& b = AudioClips::Get(names[j]).samples;
            const size_t n = std::min(a.size(), b.size());
            std::vector<float> difference(n);
            for (size_t k = 0; k < n; ++k)
                difference[k] = a[k] - b[k];
            const float louder = std::max(Rms(std::span(a).first(n)), Rms(std::span(b).first(n)));
            // Only the length both clips share is compared. A mere volume copy fails too: the same
            // sound at 0.8 of the level differs by 0.2 of the louder one, below the required half.
            EXPECT_GT(Rms(difference), 0.5f * louder) << names[i] << " vs " << names[j];
        }
    }
}

TEST(AudioClips, BrightAndDarkSoundsSitWhereTheyShould) {
    struct Case {
        const char* name;
        float minCrossings;
        float maxCrossings;
    };
    for (const Case& c :
         {Case{"coin", 4000, 12000}, Case{"key", 3000, 20000}, Case{"click", 1500, 6000},
          Case{"press", 0, 1000}, Case{"earthquake", 0, 400}, Case{"dynamite", 0, 1500}}) {
        const float crossings = CrossingsPerSecond(AudioClips::Get(c.name).samples);
        EXPECT_GE(crossings, c.minCrossings) << c.name;
        EXPECT_LE(crossings, c.maxCrossings) << c.name;
    }
}

TEST(AudioClips, MusicLoopsWholeBarsWithAKickOnEveryBeat) {
    EXPECT_EQ(AudioClips::Get("music").bpm, AudioClips::kMusicBpm);
    for (float bpm : {60.0f, 85.0f, 120.0f}) {
        const AudioClip& music = AudioClips::Music(bpm);
        EXPECT_EQ(music.bpm, bpm);
        // The same address shows that a tempo is built once and then reused.
        EXPECT_EQ(&AudioClips::Music(bpm), &music);
        const float beatSeconds = 60 / bpm;
        // Sixteen beats are four bars of four: 16 seconds at 60 bpm and 8 seconds at 120, exact to
        // one sample so the loop keeps time.
        EXPECT_NEAR(music.Length(), 16 * beatSeconds, 1.0f / AudioClip::kSampleRate);
        const std::span<const float> samples = music.samples;
        EXPECT_LT(Peak(samples.last(48)), 0.02f) << bpm;  // a quiet seam
        const auto window = static_cast<size_t>(0.03f * AudioClip::kSampleRate);
        // Each beat's first 30 ms must be clearly louder than the 30 ms before it. Beat 0 is left
        // out because nothing precedes it and the subtraction would wrap around.
        for (int beat = 1; beat < 16; ++beat) {
            const auto at = static_cast<size_t>(beat * beatSeconds * AudioClip::kSampleRate);
            EXPECT_GT(Rms(samples.subspan(at, window)),
                      1.5f * Rms(samples.subspan(at - window, window)))
                << bpm << " beat " << beat;
        }
    }
}

TEST(AudioClips, UnknownNamesAndTemposFallBackSafely) {
    Log::SetMuted(true);
    LogCapture log;
    EXPECT_TRUE(AudioClips::Get("trumpet").samples.empty());
    EXPECT_EQ(AudioClips::Music(0).bpm, AudioClips::kMusicBpm);
    EXPECT_EQ(AudioClips::Music(std::nanf("")).bpm, AudioClips::kMusicBpm);
    // One error each for the unknown name, the zero tempo and the NaN tempo.
    EXPECT_EQ(log.ErrorCount(), 3);
    Log::SetMuted(false);
}
