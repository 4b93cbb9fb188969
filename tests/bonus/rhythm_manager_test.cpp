// The rhythm game in its own play area: the hit windows and what a note is worth, the combo
// going up and down between its bounds, the bar timing, and the end of a run once the last
// note is gone, with the area held while it plays.
#include "bonus/rhythm_manager.h"

#include "bonus/rhythm_area.h"
#include "bonus/rhythm_beat.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/text.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace {

class Ends : public Behaviour {
public:
    std::vector<std::string> events;
    void Perfect() { events.push_back("perfect"); }
    void Played() { events.push_back("played"); }
};

// The level manager with the table and the rhythm area built as in the game.
class RhythmLevel : public WorldFixture {
protected:
    void SetUp() override {
        hub = Object::Create("Hub")->AddComponent<GameEventsManager>();
        ends = hub->gameObject()->AddComponent<Ends>();
        hub->OnPerfectBonusLevelPlayed.Subscribe(ends, &Ends::Perfect);
        hub->OnBonusLevelPlayed.Subscribe(ends, &Ends::Played);
        levels = Object::Create("Levels")->AddComponent<LevelManager>();
        levels->core = Object::Create("Core");
        levels->rhythm = Object::Create("Rhythm");
        levels->rhythm->SetActive(false);
        rhythm = RhythmArea::Build(levels->rhythm, 8).manager;
        Step();
        levels->EnableRhythm();
        Step();
    }

    /// A still note of `value` this far before the ring, the newest on the track.
    RhythmBeat* NoteAt(float distance, float value, float speed = 0.0f) {
        Transform* end = rhythm->rhythmBeat_EndPoint;
        Object* note =
            Pool::Spawn(rhythm->rhythmBeatPrefab, end->Position() + glm::vec3(0.0f, 0.0f, distance),
                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f), rhythm->rhythmTrack);
        RhythmBeat* beat = note->GetComponent<RhythmBeat>();
        rhythm->spawnedBeats.push_back(beat);
        beat->Initialize(nullptr, value, speed, end, nullptr, {});
        return beat;
    }
    /// One note of value 10, hit, or let through the ring.
    void Hit() {
        NoteAt(0.0f, 10.0f);
        rhythm->HitBeat();
    }
    void Miss() {
        NoteAt(0.01f, 10.0f, 1000.0f);
        StepFrames(2);
    }
    /// A run at 120 beats per minute of bars of four plain beats, `seconds` long.
    void StartShortRun(float seconds) {
        rhythm->bpm = {120.0f};
        rhythm->beatData.resize(1);
        rhythm->beatData[0].beatsInBar = 4;
        rhythm->beatData[0].subdivisions = 1;
        rhythm->gameDuration = seconds;
        rhythm->StartGame();
        ASSERT_TRUE(rhythm->IsPlaying());
    }

    GameEventsManager* hub = nullptr;
    Ends* ends = nullptr;
    LevelManager* levels = nullptr;
    RhythmManager* rhythm = nullptr;
};

TEST_F(RhythmLevel, ACloserHitIsWorthMoreOfTheNote) {
    struct Case {
        float distance;
        bool hit;
        float score;  // the first hit of a run counts with combo 3
        int perfect;
    };
    const Case cases[] = {
        {0.0f, true, 30.0f, 1}, {0.24f, true, 30.0f, 1}, {0.75f, true, 16.5f, 0},
        {1.25f, true, 3.0f, 0}, {1.3f, false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        rhythm->totalMultiplier = 0.0f;
        rhythm->globalMultiplier = 2.0f;
        rhythm->totalPerfectBeats = 0;
        RhythmBeat* beat = NoteAt(c.distance, 10.0f);
        rhythm->HitBeat();
        EXPECT_EQ(beat->Looted, c.hit) << "at " << c.distance;
        EXPECT_NEAR(rhythm->totalMultiplier, c.score, 1e-3f) << "at " << c.distance;
        EXPECT_EQ(rhythm->totalPerfectBeats, c.perfect) << "at " << c.distance;
        EXPECT_EQ(rhythm->globalMultiplier, c.hit ? 3.0f : 2.0f) << "at " << c.distance;
        rhythm->spawnedBeats.clear();
    }
}

TEST_F(RhythmLevel, ANoteShowsItsValueOnlyOnTheNearPartOfTheTrack) {
    // Ten seconds from the spawn to the ring: the value is hidden at first, fades in over the
    // middle of the way and is fully shown well before the ring.
    Transform* end = rhythm->rhythmBeat_EndPoint;
    const float way = glm::distance(rhythm->rhythmBeat_SpawnPoint->Position(), end->Position());
    RhythmBeat* beat = NoteAt(way, 10.0f, 1.0f);
    ASSERT_NE(beat->display, nullptr);
    EXPECT_EQ(beat->display->text, "10");
    EXPECT_EQ(beat->display->color.a, 0.0f);
    StepSeconds(3.0);
    EXPECT_EQ(beat->display->color.a, 0.0f) << "shown at three tenths of the way";
    StepSeconds(2.0);
    EXPECT_GT(beat->display->color.a, 0.0f);
    EXPECT_LT(beat->display->color.a, 1.0f);
    StepSeconds(2.0);
    EXPECT_EQ(beat->display->color.a, 1.0f) << "not fully shown at seven tenths of the way";
}

TEST_F(RhythmLevel, OnePressHitsOnlyTheOldestNoteInReach) {
    RhythmBeat* older = NoteAt(1.0f, 10.0f);
    RhythmBeat* nearer = NoteAt(0.1f, 10.0f);
    rhythm->HitBeat();
    EXPECT_TRUE(older->Looted);
    EXPECT_FALSE(nearer->Looted);
    ASSERT_EQ(rhythm->spawnedBeats.size(), 1u);
    EXPECT_EQ(rhythm->spawnedBeats.front(), nearer);
}

TEST_F(RhythmLevel, TheComboClimbsWithHitsAndFallsWithMissesWithinItsBounds) {
    for (float expected : {3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 8.0f}) {
        Hit();
        EXPECT_EQ(rhythm->globalMultiplier, expected);
    }
    // A miss still pays a tenth of the note, at the lowered combo.
    const float before = rhythm->totalMultiplier;
    Miss();
    EXPECT_EQ(rhythm->globalMultiplier, 7.0f);
    EXPECT_NEAR(rhythm->totalMultiplier - before, 7.0f, 1e-3f);
    for (float expected : {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 2.0f}) {
        Miss();
        EXPECT_EQ(rhythm->globalMultiplier, expected);
    }
    EXPECT_TRUE(rhythm->spawnedBeats.empty());
}

TEST_F(RhythmLevel, BarsKeepTheTempoWithATrailingSlot) {
    BeatData sixteenths;
    sixteenths.subdivisions = 4;
    rhythm->bpm = {120.0f};
    rhythm->currentBPMIndex = 0;
    EXPECT_FLOAT_EQ(rhythm->SlotSeconds(sixteenths), 0.125f);

    // Plain beats: one note each half second, then a silent slot before the next bar.
    StartShortRun(45.0f);
    StepSeconds(2.1);
    EXPECT_EQ(rhythm->totalBeatsSpawned, 4);
    StepSeconds(0.8);
    EXPECT_EQ(rhythm->totalBeatsSpawned, 4) << "the trailing slot";
    StepSeconds(0.35);
    EXPECT_EQ(rhythm->totalBeatsSpawned, 5);
}

TEST_F(RhythmLevel, TheRunEndsOnceTheLastNoteIsGoneAndHoldsItsAreaTillThen) {
    StartShortRun(1.0f);
    levels->EnableCore();
    EXPECT_TRUE(levels->RhythmActive()) << "no switch while it plays";
    // One bar of four notes; none is pressed, each takes ten seconds to the ring.
    StepSeconds(12.5);
    EXPECT_EQ(rhythm->totalBeatsSpawned, 4);
    EXPECT_TRUE(rhythm->spawnedBeats.empty());
    EXPECT_TRUE(rhythm->IsPlaying()) << "a second after the last note";
    EXPECT_TRUE(ends->events.empty());
    StepSeconds(1.0);
    EXPECT_FALSE(rhythm->IsPlaying());
    EXPECT_EQ(ends->events, std::vector<std::string>{"played"});
    EXPECT_TRUE(levels->CoreActive());
    // Four misses at combo 2, each paying a tenth of its value (5 to 50).
    EXPECT_GE(rhythm->totalMultiplier, 4 * 2 * 0.5f);
    EXPECT_LE(rhythm->totalMultiplier, 4 * 2 * 5.0f);
}

TEST_F(RhythmLevel, AllPerfectRaisesThePerfectNoticeFirst) {
    StartShortRun(1.0f);
    while (rhythm->IsPlaying()) {
        if (!rhythm->spawnedBeats.empty() && rhythm->spawnedBeats.front()->DistanceToEnd() < 0.1f) {
            rhythm->HitBeat();
        }
        Step();
    }
    EXPECT_EQ(rhythm->totalPerfectBeats, 4);
    EXPECT_EQ(ends->events, (std::vector<std::string>{"perfect", "played"}));
}

TEST_F(RhythmLevel, ARunStartsOnlyInTheShownAreaAndOnlyOnce) {
    levels->EnableCore();
    Step();
    rhythm->StartGame();
    EXPECT_FALSE(rhythm->IsPlaying());
    levels->EnableRhythm();
    StartShortRun(45.0f);
    StepSeconds(1.0);
    const int spawned = rhythm->totalBeatsSpawned;
    rhythm->StartGame();
    EXPECT_EQ(rhythm->totalBeatsSpawned, spawned) << "a second start during a run is ignored";
}

}  // namespace
