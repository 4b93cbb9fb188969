/*
 * Renders the software mixer straight into buffers and measures the samples, with no audio device
 * involved. Simple clips, a constant level and a sine, make gain, pitch and looping readable from
 * the output. Voices are addressed by handles, and much of the testing is about their life: when a
 * one-shot frees its slot, who gives way when the mixer is full, and what an outdated handle may
 * still do. A last test changes voices while another thread renders.
 */
#include "platform/audio/audio_mixer.h"

#include "measure.h"
#include "platform/audio/audio_clips.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace {

// With a constant level, any rendered sample shows the gain directly, and a gap in playback shows
// as a dip.
AudioClip Constant(float level, float seconds, const char* name = "constant") {
    return AudioClip{.name = name,
                     .samples = std::vector<float>(
                         static_cast<size_t>(seconds * AudioClip::kSampleRate), level)};
}

AudioClip Sine(float hz, float seconds) {
    AudioClip clip{.name = "sine", .samples = {}};
    clip.samples.resize(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * hz *
                                          static_cast<float>(i) / AudioClip::kSampleRate);
    }
    return clip;
}

}  // namespace

TEST(AudioMixer, MasterVolumeScalesEverythingFromFullToSilent) {
    const AudioClip& coin = AudioClips::Get("coin");
    const float clipPeak = Peak(coin.samples);
    struct Case {
        float setDecibels;
        float storedDecibels;
        float gain;
    };
    // Gain is 10^(dB/20), so -6.0206 dB halves and +6.0206 dB doubles. Settings under -80 are
    // stored as -80, which counts as silence.
    for (const Case& c : {Case{0, 0, 1}, Case{-6.0206f, -6.0206f, 0.5f}, Case{-80, -80, 0},
                          Case{-500, -80, 0}, Case{6.0206f, 6.0206f, 2}}) {
        AudioMixer mixer;
        ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.setDecibels));
        float stored = 1;
        ASSERT_TRUE(mixer.GetFloat("MasterVolume", stored));
        EXPECT_FLOAT_EQ(stored, c.storedDecibels);
        mixer.Play(coin, 0.5f);
        const std::vector<float> out = RenderSamples(mixer, coin.samples.size());
        // At +6.0206 dB the play volume of 0.5 and the gain of 2 cancel out, so the peak is the
        // clip's own. The min allows for output being limited to 1.
        EXPECT_NEAR(Peak(out), std::min(1.0f, clipPeak * 0.5f * c.gain), 1e-4f) << c.setDecibels;
        if (c.gain == 0) {
            // By the formula -80 dB would still leave a gain of 0.0001, which the tolerance above
            // would let through. Only this exact check proves real silence.
            EXPECT_EQ(Peak(out), 0.0f);
        }
    }
}

TEST(AudioMixer, RejectsUnknownParametersAndNonNumbers) {
    Log::SetMuted(true);
    LogCapture log;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", -20));
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0));
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", std::nanf("")));
    float value = 7;
    EXPECT_FALSE(mixer.GetFloat("MusicVolume", value));
    // A failed read leaves the caller's variable as it was, and the refused NaN has not replaced
    // the -20 read next.
    EXPECT_EQ(value, 7);
    ASSERT_TRUE(mixer.GetFloat("MasterVolume", value));
    EXPECT_EQ(value, -20);
    // Three calls were refused but two errors are counted, so a refusal is not always logged.
    EXPECT_EQ(log.ErrorCount(), 2);
    Log::SetMuted(false);
}

TEST(AudioMixer, PitchResamplesLengthAndFrequency) {
    const AudioClip sine = Sine(1000, 0.5f);
    const size_t length = sine.samples.size();
    for (float pitch : {1.0f, 2.0f, 0.5f, 1.5f}) {
        AudioMixer mixer;
        const VoiceHandle voice = mixer.Play(sine, 1, pitch);
        const auto expected = static_cast<size_t>(static_cast<float>(length) / pitch);
        // Stops 512 samples short of the expected end, where the voice must still play; the next
        // 1024 go 512 past it. At pitch 2, 24,000 samples shrink to 12,000.
        std::vector<float> out = RenderSamples(mixer, expected - 512);
        EXPECT_TRUE(mixer.IsPlaying(voice)) << pitch;
        const std::vector<float> tail = RenderSamples(mixer, 1024);
        EXPECT_FALSE(mixer.IsPlaying(voice)) << pitch;
        out.insert(out.end(), tail.begin(), tail.end());
        EXPECT_NEAR(static_cast<double>(SoundingLength(out)), static_cast<double>(expected), 2)
            << pitch;
        // A sine crosses zero twice per cycle, so 1000 Hz gives 2000 crossings a second, and 3000
        // at pitch 1.5. One percent either way is accepted.
        EXPECT_NEAR(CrossingsPerSecond(std::span(out).first(expected)), 2000 * pitch, 20 * pitch)
            << pitch;
        EXPECT_NEAR(Peak(out), 0.5f, 0.01f) << pitch;
    }
}

TEST(AudioMixer, OneShotsEndAndFreeTheirSlots) {
    AudioMixer mixer;
    const AudioClip& click = AudioClips::Get("click");
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        voices.push_back(mixer.Play(click));
    EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
    RenderSamples(mixer, click.samples.size() + 512);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
    for (VoiceHandle voice : voices)
        EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.IsPlaying(mixer.Play(click)));
}

TEST(AudioMixer, ManyVoicesSumAndAFullMixerGivesUpTheOldestOneShot) {
    AudioMixer mixer;
    const AudioClip quiet = Constant(0.01f, 1);
    std::vector<VoiceHandle> voices;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        voices.push_back(mixer.Play(quiet));
    // All slots are sounding, so each output sample is the sum of kMaxVoices equal levels.
    EXPECT_NEAR(RenderSamples(mixer, 64)[63], 0.01f * AudioMixer::kMaxVoices, 1e-5f);

    const VoiceHandle late = mixer.Play(quiet);
    ASSERT_TRUE(late.IsValid());
    // The new sound takes the first voice's slot. Both handles now name the same slot, yet only
    // the new one counts as playing, so a handle must carry more than its slot number.
    EXPECT_EQ(late.slot, voices[0].slot);
    EXPECT_FALSE(mixer.IsPlaying(voices[0]));
    mixer.Stop(voices[0]);  // a stale handle must not stop the sound now in its slot
    EXPECT_TRUE(mixer.IsPlaying(late));
    EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
}

TEST(AudioMixer, LoopsPlayOnUntilStopped) {
    AudioMixer mixer;
    const AudioClip level = Constant(0.25f, 0.01f);
    // The clip is 480 samples long, and at pitch 1.3 the read position does not land exactly on
    // its end (480 / 1.3 is about 369.2). Blending across the seam therefore has to wrap to the
    // start.
    const VoiceHandle loop = mixer.Play(level, 1, 1.3f, true);
    const std::vector<float> out = RenderSamples(mixer, level.samples.size() * 5);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_NEAR(*std::min_element(out.begin(), out.end()), 0.25f, 1e-6f);  // no gap at the seam
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsPlaying(loop));
    EXPECT_EQ(Peak(RenderSamples(mixer, 64)), 0.0f);

    // Loops are never taken over: with every voice looping a new sound is dropped, but counted.
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        mixer.Play(level, 1, 1, true);
    EXPECT_FALSE(mixer.Play(level).IsValid());
    // One play from the first loop, kMaxVoices loops that filled the mixer, and the dropped one.
    EXPECT_EQ(mixer.PlayCount("constant"), AudioMixer::kMaxVoices + 2);
}

TEST(AudioMixer, BadVolumeOrPitchLogsAndPlaysSafely) {
    Log::SetMuted(true);
    LogCapture log;
    AudioMixer mixer;
    const AudioClip level = Constant(0.5f, 0.1f);
    mixer.Play(level, std::nanf(""));
    mixer.Play(level, -1);
    // Both a NaN and a negative volume play as silence.
    EXPECT_EQ(Peak(RenderSamples(mixer, 256)), 0.0f);
    mixer.StopAll();
    const VoiceHandle voice = mixer.Play(level, 1, 0);
    mixer.SetPitch(voice, -3);
    // Pitch 0 and a change to -3 both leave the sound at normal speed, so it lasts exactly the
    // clip's length. Rendering twice that length would reveal a longer one.
    EXPECT_EQ(SoundingLength(RenderSamples(mixer, level.samples.size() * 2)), level.samples.size());
    EXPECT_EQ(log.ErrorCount(), 4);
    Log::SetMuted(false);
}

TEST(AudioMixer, ChangesWhileRenderingOnAnotherThreadAreSafe) {
    AudioMixer mixer;
    const AudioClip& coin = AudioClips::Get("coin");
    std::atomic<bool> done = false;
    // Renders without pause, so that plays, volume changes and stops keep meeting a render in
    // progress.
    std::thread audioThread([&] {
        std::vector<float> buffer(512);
        while (!done)
            mixer.Render(buffer);
    });
    for (int i = 0; i < 2000; ++i) {
        // Every third sound loops, and odd ones are not stopped, so loops such as 3 and 9 stay and
        // pile up.
        const VoiceHandle voice = mixer.Play(coin, 0.1f, 1 + (i % 7) * 0.1f, i % 3 == 0);
        mixer.SetVolume(voice, 0.2f);
        if (i % 2 == 0) mixer.Stop(voice);
    }
    done = true;
    audioThread.join();
    // Plays that found no free voice are counted as well, so the total is exact however the two
    // threads interleave.
    EXPECT_EQ(mixer.PlayCount("coin"), 2000);
    EXPECT_LE(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
}
