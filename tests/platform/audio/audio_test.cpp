/*
 * Covers the global audio entry point in two setups. Without a device, plays must still be counted
 * so that other tests can check them. With SDL, sound must travel from this thread through the
 * device callback into a file.
 */
#include "platform/audio/audio.h"

#include "measure.h"
#include "platform/audio/audio_clips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

TEST(Audio, HeadlessHasNoDeviceButCountsWhatPlayed) {
    // Init reports whether a device was opened, so false is the expected answer for the dummy
    // driver, not a failure.
    EXPECT_FALSE(Audio::Init(AudioDriver::Dummy));
    EXPECT_FALSE(Audio::HasDevice());
    Audio::ResetPlayCounts();
    Audio::PlayOneShot(AudioClips::Get("coin"), 0.3f);
    Audio::PlayOneShot(AudioClips::Get("coin"), 0.3f, 1.2f);
    Audio::PlayOneShot(AudioClips::Get("key"));
    EXPECT_EQ(Audio::PlayCount("coin"), 2);
    EXPECT_EQ(Audio::PlayCount("key"), 1);
    EXPECT_EQ(Audio::PlayCount("death"), 0);
    Audio::ResetPlayCounts();
    EXPECT_EQ(Audio::PlayCount("coin"), 0);
    Audio::Shutdown();
    EXPECT_EQ(Audio::Mixer().ActiveVoiceCount(), 0);
}

// SDL's "disk" driver writes what the callback mixes to a file: the whole path from a play on
// this thread to samples produced on the audio thread.
TEST(Audio, SdlDeviceMixesOnTheAudioThread) {
    // The process id keeps test runs going on at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quibbet_audio_" + std::to_string(getpid()));
    // SDL reads these variables while it opens the device, so they are set before Init and removed
    // right after it.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    const bool opened = Audio::Init(AudioDriver::Sdl);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (!opened) GTEST_SKIP() << "no disk audio driver in this SDL";
    Audio::PlayOneShot(AudioClips::Get("coin"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A stereo float frame takes 8 bytes, so 48000 * 8 / 2 is 192,000 bytes, half a second at 48
    // kHz. The deadline ends the wait if the callback never delivers.
    while (std::chrono::steady_clock::now() < deadline &&
           (!std::filesystem::exists(file) || std::filesystem::file_size(file) < 48000 * 8 / 2)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The device is closed before the file is read, so nothing is still writing to it.
    Audio::Shutdown();
    EXPECT_FALSE(Audio::HasDevice());
    std::ifstream in(file, std::ios::binary);
    std::vector<float> stereo(48000);
    in.read(reinterpret_cast<char*>(stereo.data()), stereo.size() * sizeof(float));
    // A short file fills only part of the buffer; the rest is cut off and only samples really read
    // are measured.
    stereo.resize(static_cast<size_t>(in.gcount()) / sizeof(float));
    std::filesystem::remove(file);
    EXPECT_GT(Peak(stereo), 0.5f);
}
