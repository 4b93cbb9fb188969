/*
 * Checks how a sound source attached to an object drives the mixer shared by the whole process.
 * Sources are created in a small world and stepped, and the shared mixer is then rendered by hand
 * to hear the result. A source's own clip follows its object's state, while one-shots go on
 * without it.
 */
#include "platform/audio/audio_source.h"

#include "measure.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clips.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

namespace {

class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() {
        // Voices and counts left by earlier tests would otherwise show up in these measurements.
        Audio::Mixer().StopAll();
        Audio::ResetPlayCounts();
    }
    // Runs before the tone member is destroyed, so no voice goes on playing a clip that is gone.
    ~AudioSourceTest() override { Audio::Mixer().StopAll(); }

    World world;
    AudioClip tone{.name = "tone", .samples = std::vector<float>(4800, 0.5f)};
};

}  // namespace

TEST_F(AudioSourceTest, PlayOnAwakeLoopsUntilDisabledAndResumesWhenEnabled) {
    Object* speaker = Object::Create("speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = &tone;
    source->loop = true;
    source->playOnAwake = true;
    // Play on awake takes effect with the first step, not when the flag is set.
    EXPECT_FALSE(source->IsPlaying());
    world.Step();
    EXPECT_TRUE(source->IsPlaying());
    RenderSamples(Audio::Mixer(), tone.samples.size() * 3);
    EXPECT_TRUE(source->IsPlaying());

    speaker->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    speaker->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    // One play for the start and one for the restart on enabling; going round the loop does not
    // count.
    EXPECT_EQ(Audio::PlayCount("tone"), 2);
}

TEST_F(AudioSourceTest, VolumeAndPitchChangesReachThePlayingClip) {
    auto* source = Object::Create("speaker")->AddComponent<AudioSource>();
    source->clip = &tone;
    source->volume = 0.5f;
    source->Play();
    EXPECT_NEAR(RenderSamples(Audio::Mixer(), 64)[10], 0.25f, 1e-6f);
    source->volume = 1;
    source->pitch = 2;
    // The new volume and pitch are passed on to the playing voice during the step.
    world.Step();
    std::vector<float> out = RenderSamples(Audio::Mixer(), tone.samples.size());
    EXPECT_NEAR(out[10], 0.5f, 1e-6f);
    // The first 64 samples were already used at normal pitch; the remaining 4736 at double pitch
    // last 2368.
    EXPECT_NEAR(static_cast<double>(SoundingLength(out)), (tone.samples.size() - 64) / 2.0, 2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOutliveTheirSource) {
    Object* speaker = Object::Create("speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->volume = 0.5f;
    source->PlayOneShot(tone, 0.5f);
    source->PlayOneShot(tone, 0.5f);
    EXPECT_FALSE(source->IsPlaying());
    Object::Destroy(speaker);
    world.Step();
    EXPECT_EQ(Audio::Mixer().ActiveVoiceCount(), 2);
    // Two sounds, each the clip's 0.5 times the source's volume 0.5 times the one-shot's 0.5, make
    // 0.25.
    EXPECT_NEAR(RenderSamples(Audio::Mixer(), 64)[10], 2 * 0.5f * 0.5f * 0.5f, 1e-6f);
    EXPECT_EQ(Audio::PlayCount("tone"), 2);
}
