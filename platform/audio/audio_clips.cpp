// Sections: [effects] one recipe per effect  [music] the rhythm bed  [registry] lookup and cache
#include "platform/audio/audio_clips.h"

#include "platform/audio/synth.h"
#include "platform/log/log.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Normalize scales a finished effect until its loudest sample sits at this level, so the
// amplitudes inside a recipe set just the balance between its layers, not the final loudness. An
// effect at volume 1 over the music bed can reach 0.8 + 0.6 = 1.4, which the mixer clamps to 1.
constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.6f;

// [effects] ----------------------------------------------------------------------------------

// A bright clink: two pairs of slightly detuned high partials that die away fast.
void Coin(SynthBuffer& b) {
    // The 14 Hz gap between 2637 and 2651 makes the pair beat about 14 times a second, a shimmer
    // that one tone would not have; the upper pair beats at 21 Hz. After 0.28 s a decay of 0.07 s
    // has run through about four time constants, down to roughly 2 %, so the ending is not heard
    // as a cut.
    b.Add(Tone{.length = 0.28f, .startHz = 2637, .endHz = 2637, .amplitude = 0.5f, .decay = 0.07f});
    b.Add(Tone{.length = 0.28f, .startHz = 2651, .endHz = 2651, .amplitude = 0.3f, .decay = 0.06f});
    b.Add(Tone{.length = 0.2f, .startHz = 3951, .endHz = 3951, .amplitude = 0.35f, .decay = 0.04f});
    b.Add(Tone{.length = 0.2f, .startHz = 3972, .endHz = 3972, .amplitude = 0.2f, .decay = 0.035f});
    b.Add(NoiseBurst{.length = 0.012f, .amplitude = 0.2f, .decay = 0.004f, .highpassHz = 5000});
}

// Coins leaving: a short shuffle of noise under two falling clinks.
void Spend(SynthBuffer& b) {
    b.Add(NoiseBurst{.length = 0.14f,
                     .amplitude = 0.3f,
                     .attack = 0.01f,
                     .decay = 0.04f,
                     .lowpassStartHz = 6000,
                     .lowpassEndHz = 3000,
                     .highpassHz = 1800});
    b.Add(Tone{.length = 0.2f,
               .startHz = 1976,
               .endHz = 1976,
               .amplitude = 0.45f,
               .wave = Wave::Triangle,
               .decay = 0.07f});
    // Starts while the first clink still rings and ends at 0.33 s, inside the 0.35 s that kEffects
    // gives this recipe.
    b.Add(Tone{.start = 0.07f,
               .length = 0.26f,
               .startHz = 1568,
               .endHz = 1568,
               .amplitude = 0.45f,
               .wave = Wave::Triangle,
               .decay = 0.09f});
}

// The big button going down: a soft low thump with a plastic tick on top.
void Press(SynthBuffer& b) {
    b.Add(Tone{.length = 0.13f, .startHz = 220, .endHz = 105, .amplitude = 0.8f, .decay = 0.04f});
    b.Add(Tone{.length = 0.025f,
               .startHz = 900,
               .endHz = 620,
               .amplitude = 0.3f,
               .wave = Wave::Triangle,
               .decay = 0.008f});
    b.Add(
        NoiseBurst{.length = 0.015f, .amplitude = 0.15f, .decay = 0.004f, .lowpassStartHz = 2500});
}

// The button springing back: lighter and rising.
void Release(SynthBuffer& b) {
    b.Add(Tone{.length = 0.08f, .startHz = 330, .endHz = 400, .amplitude = 0.6f, .decay = 0.025f});
    b.Add(
        Tone{.length = 0.015f, .startHz = 1400, .endHz = 1400, .amplitude = 0.2f, .decay = 0.005f});
}

// A sparkle: a quick rising major arpeggio and a high shimmer.
void Collectible(SynthBuffer& b) {
    const std::array<float, 4> notes = {1047, 1319, 1568, 2093};
    // The notes start 0.06 s apart but last 0.3 s, so they pile up into a chord: the fourth enters
    // at 0.18 s while the first three still sound.
    for (size_t i = 0; i < notes.size(); ++i) {
        b.Add(Tone{.start = 0.06f * static_cast<float>(i),
                   .length = 0.3f,
                   .startHz = notes[i],
                   .endHz = notes[i],
                   .amplitude = 0.45f,
                   .wave = Wave::Triangle,
                   .decay = 0.12f});
    }
    // Joins the last note at 0.18 s, an octave above its 2093 Hz, and ends at 0.58 s, just inside
    // the recipe's 0.6 s.
    b.Add(Tone{.start = 0.18f,
               .length = 0.4f,
               .startHz = 4186,
               .endHz = 4186,
               .amplitude = 0.12f,
               .attack = 0.02f,
               .decay = 0.15f});
}

// Keys on a ring: two bell strikes with inharmonic partials.
void Key(SynthBuffer& b) {
    // Ratios that are not whole numbers make the ear hear metal rather than a plain pitched note;
    // the higher the partial, the weaker and shorter it is. The three arrays are read with the
    // same index, so they must keep the same length. The highest partial, 2093 * 5.4 = 11302 Hz,
    // stays below half the sample rate, above which it would fold back to a wrong pitch.
    const std::array<float, 3> ratios = {1.0f, 2.76f, 5.4f};
    const std::array<float, 3> amplitudes = {0.5f, 0.3f, 0.15f};
    const std::array<float, 3> decays = {0.15f, 0.08f, 0.04f};
    const std::array<float, 2> strikes = {1760, 2093};
    for (size_t s = 0; s < strikes.size(); ++s) {
        for (size_t p = 0; p < ratios.size(); ++p) {
            const float hz = strikes[s] * ratios[p];
            b.Add(Tone{.start = 0.09f * static_cast<float>(s),
                       .length = 0.4f,
                       .startHz = hz,
                       .endHz = hz,
                       .amplitude = amplitudes[p],
                       .decay = decays[p]});
        }
    }
}

// An interface click: a tiny blip and a tick.
void Click(SynthBuffer& b) {
    b.Add(
        Tone{.length = 0.035f, .startHz = 1500, .endHz = 1150, .amplitude = 0.8f, .decay = 0.009f});
    b.Add(NoiseBurst{.length = 0.01f, .amplitude = 0.25f, .decay = 0.003f, .highpassHz = 3000});
}

// A wing beat: a swish of noise opening upwards.
void Flap(SynthBuffer& b) {
    b.Add(NoiseBurst{.length = 0.15f,
                     .amplitude = 0.8f,
                     .attack = 0.025f,
                     .decay = 0.05f,
                     .lowpassStartHz = 600,
                     .lowpassEndHz = 2800,
                     .highpassHz = 300});
    b.Add(Tone{.length = 0.1f,
               .startHz = 300,
               .endHz = 520,
               .amplitude = 0.15f,
               .attack = 0.01f,
               .decay = 0.04f});
}

// A point scored: two rising soft square notes.
void Score(SynthBuffer& b) {
    b.Add(Tone{.length = 0.1f,
               .startHz = 1319,
               .endHz = 1319,
               .amplitude = 0.4f,
               .wave = Wave::Square,
               .decay = 0.06f,
               .lowpassHz = 3000});
    b.Add(Tone{.start = 0.08f,
               .length = 0.26f,
               .startHz = 1760,
               .endHz = 1760,
               .amplitude = 0.4f,
               .wave = Wave::Square,
               .decay = 0.1f,
               .lowpassHz = 3500});
}

// A fall: a long descending square sweep over a dull thud.
void Death(SynthBuffer& b) {
    // The glide is exponential, so the pitch drops by equal intervals in equal times: halfway
    // through it is near 239 Hz, the square root of 520 * 110, not the 315 Hz of a straight line.
    b.Add(Tone{.length = 0.58f,
               .startHz = 520,
               .endHz = 110,
               .amplitude = 0.5f,
               .wave = Wave::Square,
               .decay = 0.3f,
               .lowpassHz = 1800});
    b.Add(NoiseBurst{.length = 0.2f, .amplitude = 0.35f, .decay = 0.08f, .lowpassStartHz = 800});
}

// A level gained: a fast rising arpeggio of filtered saws.
void Upgrade(SynthBuffer& b) {
    const std::array<float, 5> notes = {523, 659, 784, 1047, 1319};
    // The last note starts at 4 * 0.055 = 0.22 s and ends at 0.62 s. Another note or a wider step
    // has to keep start plus length within the recipe's 0.7 s.
    for (size_t i = 0; i < notes.size(); ++i) {
        b.Add(Tone{.start = 0.055f * static_cast<float>(i),
                   .length = 0.4f,
                   .startHz = notes[i],
                   .endHz = notes[i],
                   .amplitude = 0.35f,
                   .wave = Wave::Saw,
                   .decay = 0.15f,
                   .lowpassHz = 2500});
    }
}

// The ground shaking: a long, swelling low rumble of filtered noise over a sub tone.
void Earthquake(SynthBuffer& b) {
    // The tremolo swings the level between half and full seven times a second. Both layers last
    // exactly the recipe's 1.6 s, so lengthening one means raising the seconds in kEffects too, or
    // its closing fade is lost.
    b.Add(NoiseBurst{.length = 1.6f,
                     .amplitude = 1.0f,
                     .attack = 0.15f,
                     .decay = 0.8f,
                     .lowpassStartHz = 140,
                     .lowpassEndHz = 90,
                     .highpassHz = 25,
                     .tremoloHz = 7,
                     .tremoloDepth = 0.5f});
    b.Add(Tone{.length = 1.6f,
               .startHz = 45,
               .endHz = 38,
               .amplitude = 0.25f,
               .attack = 0.1f,
               .decay = 0.7f});
}

// A blast: noise whose brightness closes down fast, and a deep thump.
void Dynamite(SynthBuffer& b) {
    b.Add(NoiseBurst{.length = 0.9f,
                     .amplitude = 1.0f,
                     .attack = 0.001f,
                     .decay = 0.25f,
                     .lowpassStartHz = 4000,
                     .lowpassEndHz = 200});
    b.Add(Tone{.length = 0.5f, .startHz = 90, .endHz = 40, .amplitude = 0.8f, .decay = 0.15f});
}

// Metal struck: an impact tick and three inharmonic partials.
void Hammer(SynthBuffer& b) {
    b.Add(NoiseBurst{.length = 0.03f, .amplitude = 0.4f, .decay = 0.01f, .lowpassStartHz = 3000});
    const std::array<float, 3> partials = {420, 1137, 1862};
    const std::array<float, 3> amplitudes = {0.5f, 0.3f, 0.2f};
    const std::array<float, 3> decays = {0.2f, 0.1f, 0.05f};
    for (size_t i = 0; i < partials.size(); ++i) {
        b.Add(Tone{.length = 0.48f,
                   .startHz = partials[i],
                   .endHz = partials[i],
                   .amplitude = amplitudes[i],
                   .decay = decays[i]});
    }
    b.Add(Tone{.length = 0.1f, .startHz = 140, .endHz = 90, .amplitude = 0.5f, .decay = 0.04f});
}

// A mole popping out: a squeaky upward chirp that settles.
void Mole(SynthBuffer& b) {
    b.Add(NoiseBurst{.length = 0.02f, .amplitude = 0.3f, .decay = 0.006f, .lowpassStartHz = 1500});
    b.Add(Tone{.length = 0.09f,
               .startHz = 280,
               .endHz = 900,
               .amplitude = 0.6f,
               .wave = Wave::Triangle,
               .decay = 0.06f});
    // Picks up at the 900 Hz the first chirp reached, at the moment that one ends, so the two are
    // heard as one sound. Change the end of one and the start of the other together.
    b.Add(Tone{.start = 0.09f,
               .length = 0.11f,
               .startHz = 900,
               .endHz = 700,
               .amplitude = 0.4f,
               .wave = Wave::Triangle,
               .decay = 0.04f});
}

// A bomb dropped: a falling whistle, then the boom.
void Bomber(SynthBuffer& b) {
    // The decay of 1.5 s is much longer than the tone, so the whistle loses only about a quarter
    // of its level and stays audible right up to the boom.
    b.Add(Tone{.length = 0.45f,
               .startHz = 2000,
               .endHz = 700,
               .amplitude = 0.3f,
               .attack = 0.05f,
               .decay = 1.5f});
    // Both layers of the boom start at 0.45 s, the length of the whistle, so the three numbers
    // have to move together.
    b.Add(NoiseBurst{.start = 0.45f,
                     .length = 0.5f,
                     .amplitude = 1.0f,
                     .decay = 0.2f,
                     .lowpassStartHz = 2500,
                     .lowpassEndHz = 150});
    b.Add(Tone{.start = 0.45f,
               .length = 0.4f,
               .startHz = 80,
               .endHz = 40,
               .amplitude = 0.7f,
               .decay = 0.12f});
}

// One row of the effect table. seconds sizes the buffer and must cover the start plus length of
// the recipe's latest layer: Key needs 0.09 + 0.4 = 0.49 and gets 0.5. SynthBuffer::Add drops
// whatever runs past the end, closing fade included, so too small a value can end in a click.
struct EffectRecipe {
    std::string_view name;
    float seconds;
    void (*build)(SynthBuffer&);
};

// Row order is part of the sound: Registry seeds the noise by position, so a row inserted in the
// middle changes the noise of the effects after it. The array size must match the rows, as a
// larger one leaves entries with a null build that Registry would call. Names have to differ,
// because the map keeps just the first of two equal ones.
constexpr std::array<EffectRecipe, 16> kEffects = {{
    {"coin", 0.3f, Coin},
    {"spend", 0.35f, Spend},
    {"press", 0.15f, Press},
    {"release", 0.1f, Release},
    {"collectible", 0.6f, Collectible},
    {"key", 0.5f, Key},
    {"click", 0.04f, Click},
    {"flap", 0.16f, Flap},
    {"score", 0.35f, Score},
    {"death", 0.6f, Death},
    {"upgrade", 0.7f, Upgrade},
    {"earthquake", 1.6f, Earthquake},
    {"dynamite", 0.9f, Dynamite},
    {"hammer", 0.5f, Hammer},
    {"mole", 0.22f, Mole},
    {"bomber", 1.0f, Bomber},
}};

// Get tests this name before it looks at the effects, so an effect with the same name could not be
// reached.
constexpr std::string_view kMusicName = "music";

// Derived from kEffects at compile time, so the list cannot drift from the table; the extra last
// place is for the music. It has static storage, which keeps the span returned by Names valid.
constexpr auto kNames = [] {
    std::array<std::string_view, kEffects.size() + 1> names{};
    for (size_t i = 0; i < kEffects.size(); ++i)
        names[i] = kEffects[i].name;
    names.back() = kMusicName;
    return names;
}();

// [music] ------------------------------------------------------------------------------------

// Four bars of 4/4 over A minor, F, C and G: kick on every beat, snare on two and four, hats on
// the off-beats, a bass line in eighths and a quiet sine pad. Every note ends inside the loop,
// so the seam is silent.
AudioClip MakeMusic(float bpm) {
    constexpr int kBars = 4;
    // Needs a finite tempo above zero, which Music checks before calling. At 100 bpm a beat is 0.6
    // s, a bar 2.4 s and the whole loop 9.6 s, about 460800 samples.
    const float beat = 60.0f / bpm;
    const float bar = 4 * beat;
    // The fixed seed gives a tempo the same bed on every run. Snares and hats draw in turn from
    // this buffer's one noise generator, so reordering the calls below changes how they sound.
    SynthBuffer b(kBars * bar, 0x5EED);
    const std::array<float, kBars> roots = {110.0f, 87.31f, 130.81f, 98.0f};
    for (int barIndex = 0; barIndex < kBars; ++barIndex) {
        const float root = roots[barIndex];
        const float barStart = barIndex * bar;
        // A minor chord on the first bar, major on the others.
        const float third = barIndex == 0 ? 1.1892f : 1.2599f;
        // Root, third and fifth, an octave above the bass root; 3.0 is the fifth, 1.5, doubled.
        // The first bar gives 220, about 261.6 and 330 Hz.
        for (float ratio : {2.0f, 2.0f * third, 3.0f}) {
            b.Add(Tone{.start = barStart,
                       .length = bar - 0.02f,
                       .startHz = root * ratio,
                       .endHz = root * ratio,
                       .amplitude = 0.06f,
                       .attack = 0.08f,
                       .decay = 2.0f});
        }
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
            const float t = barStart + beatIndex * beat;
            // At 100 bpm the 0.3 s cap applies. Above 180 bpm nine tenths of a beat is shorter and
            // takes over: at 300 bpm the kick lasts 0.18 s of a 0.2 s beat and still ends before
            // the next one.
            b.Add(Tone{.start = t,
                       .length = std::min(0.3f, beat * 0.9f),
                       .startHz = 130,
                       .endHz = 45,
                       .amplitude = 0.8f,
                       .decay = 0.1f});
            // beatIndex counts from 0, so 1 and 3 are beats two and four. At the 300 bpm limit a
            // beat is 0.2 s, and a 0.15 s snare on the last beat still ends before the seam.
            if (beatIndex % 2 == 1) {
                b.Add(NoiseBurst{.start = t,
                                 .length = 0.15f,
                                 .amplitude = 0.3f,
                                 .decay = 0.05f,
                                 .lowpassStartHz = 6000,
                                 .highpassHz = 1200});
            }
            b.Add(NoiseBurst{.start = t + beat / 2,
                             .length = 0.05f,
                             .amplitude = 0.2f,
                             .decay = 0.015f,
                             .highpassHz = 7000});
            // The root falls on the beat and its octave on the off-beat. A note fills 0.45 of a
            // beat in a slot of 0.5, so neighbours stay separate and the second ends at 0.95 of
            // the beat.
            for (int eighth = 0; eighth < 2; ++eighth) {
                const float hz = root * (eighth == 0 ? 1.0f : 2.0f);
                b.Add(Tone{.start = t + eighth * beat / 2,
                           .length = beat * 0.45f,
                           .startHz = hz,
                           .endHz = hz,
                           .amplitude = 0.4f,
                           .wave = Wave::Triangle,
                           .decay = beat * 0.4f,
                           .lowpassHz = 600});
            }
        }
    }
    b.Normalize(kMusicPeak);
    return AudioClip{.name = std::string(kMusicName), .samples = b.Release(), .bpm = bpm};
}

// [registry] ---------------------------------------------------------------------------------

struct Registry {
    // Filled by the constructor and not changed afterwards, so Get can read it without a lock and
    // hand out references that stay good. std::less<> lets find take a string_view without
    // building a string.
    std::map<std::string, AudioClip, std::less<>> effects;
    // Grows while the program runs, so it is used under musicMutex. Each bed sits behind its own
    // pointer, so adding a tempo does not move one that a voice is playing.
    std::map<float, std::unique_ptr<AudioClip>> music;
    std::mutex musicMutex;
    // Has no samples, so the mixer counts a play of it under "silence" but starts no voice.
    AudioClip silence{.name = "silence", .samples = {}};

    Registry() {
        // Rises by one per row, so each effect has its own repeatable noise. It starts at 1
        // because SynthBuffer turns 0 into 1, which would give the first two rows the same noise.
        uint32_t seed = 1;
        for (const EffectRecipe& recipe : kEffects) {
            SynthBuffer buffer(recipe.seconds, seed++);
            recipe.build(buffer);
            buffer.Normalize(kEffectPeak);
            effects.emplace(recipe.name, AudioClip{.name = std::string(recipe.name),
                                                   .samples = buffer.Release()});
        }
    }
};

// The first call synthesizes the whole effect table before it returns. Should several threads
// arrive together, the language lets one build the registry while the others wait.
Registry& Clips() {
    static Registry registry;
    return registry;
}

}  // namespace

const AudioClip& AudioClips::Get(std::string_view name) {
    if (name == kMusicName) return Music(kMusicBpm);
    Registry& registry = Clips();
    const auto found = registry.effects.find(name);
    if (found != registry.effects.end()) return found->second;
    Log::Error("AudioClips: no clip named \"{}\", playing silence", name);
    return registry.silence;
}

std::span<const std::string_view> AudioClips::Names() {
    return kNames;
}

const AudioClip& AudioClips::Music(float bpm) {
    // isfinite needs its own test: NaN is neither below 30 nor above 300, and as a map key it
    // would break the ordering. The range keeps the loop between 3.2 s at 300 bpm and 32 s at 30
    // bpm.
    if (!std::isfinite(bpm) || bpm < 30 || bpm > 300) {
        Log::Error("AudioClips: music tempo {} is out of range, using {}", bpm, kMusicBpm);
        bpm = kMusicBpm;
    }
    Registry& registry = Clips();
    // Held while the bed is made, so two threads asking for the same new tempo share one bed; a
    // request for another tempo waits as well.
    std::lock_guard lock(registry.musicMutex);
    // A new tempo first gets an empty pointer here, which the next line fills. The key is the
    // exact float, so 100 and 100.5 are two beds, both kept until the program ends.
    std::unique_ptr<AudioClip>& bed = registry.music[bpm];
    if (!bed) bed = std::make_unique<AudioClip>(MakeMusic(bpm));
    return *bed;
}
