// The rhythm game, the daily bonus level, in its own play area. For 45 s notes are made bar by
// bar at a tempo drawn for the run, each sliding down the track to the hit ring with a value.
// A press of the rhythm button hits the oldest note in reach: the closer to the ring, the more
// of its value counts, times a combo multiplier that grows with every hit and shrinks with every
// miss. When the time is up and the last note is gone, the bonus reward window offers the score
// times the push value, and the day's bonus counts as played.
#pragma once

#include "bonus/beat_data.h"
#include "core/big_number.h"
#include "core/i_rhythm_game.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

class AudioSource;
class Camera;
class Object;
class RhythmBeat;
class Text;
class Transform;

class RhythmManager : public Behaviour, public IRhythmGame {
public:
    /// The first rhythm game registered.
    static RhythmManager* Instance() { return Singleton<RhythmManager>::Get(); }

    /// Bounds of the combo multiplier; a run starts at the lower one.
    glm::vec2 global_minMaxMultiplier{2.0f, 8.0f};
    /// Range of a note's value.
    glm::vec2 minMaxMultiplier{5.0f, 50.0f};
    /// Show "x{combo}" and the score.
    Text* globalMultiplierDisplay = nullptr;
    Text* scoreDisplay = nullptr;
    /// Shows "<prefix> <gold> <what the score pays now>".
    Text* rewardDisplay = nullptr;
    std::string rewardPrefixPhrase = "rhythm_reward_prefix";
    std::string rewardPrefixStr = "null";
    /// The how-to shown at the start of a run.
    Object* startHint = nullptr;
    /// Shows the seconds left for new bars.
    Text* timeDisplay = nullptr;
    ObjectTemplate rhythmBeatPrefab;
    /// The camera the track is seen through (the notes' value labels face it).
    Camera* trackCamera = nullptr;
    /// Parent of the notes, and the two ends of the track (where notes start, the hit ring).
    Transform* rhythmTrack = nullptr;
    Transform* rhythmBeat_SpawnPoint = nullptr;
    Transform* rhythmBeat_EndPoint = nullptr;
    /// Seconds during which new bars start.
    float gameDuration = 45.0f;
    /// A note takes 10 / beatSpeed seconds from spawn to the ring.
    float beatSpeed = 1.0f;
    /// A hit closer than this to the ring is perfect; a press reaches notes at most maxDistance
    /// from it (world units).
    float perfectDistance = 0.25f;
    float maxDistance = 1.25f;
    /// Where the rating floats up on the overlay (canvas units).
    float textOffsetX = -1.0f;
    float textOffsetY = -1.0f;
    /// Tempos in beats per minute; one is drawn per run.
    std::vector<float> bpm{60.0f, 75.0f, 85.0f, 100.0f, 120.0f};
    /// Bar patterns; one is drawn per bar.
    std::vector<BeatData> beatData;
    /// Plays the music bed at the run's tempo.
    AudioSource* musicPlayer = nullptr;
    /// Seconds the how-to stays up at the start of a run.
    float startHintSeconds = 4.0f;

    int currentBPMIndex = 0;
    int totalBeatsSpawned = 0;
    int totalPerfectBeats = 0;
    /// Seconds since the run started.
    float gameTimer = 0.0f;
    /// The score, in push values.
    float totalMultiplier = 0.0f;
    /// The combo multiplier.
    float globalMultiplier = 2.0f;
    /// Notes on the track, oldest first.
    std::vector<RhythmBeat*> spawnedBeats;

    bool IsPlaying() const override { return isPlaying; }
    /// The run's tempo (beats per minute).
    float Tempo() const;

    void Awake() override;
    void OnDestroy() override;

    /// Dresses every bar pattern in the active art style (the time manager's first frame).
    void Initialize();
    /// Starts a run (the rhythm area is already shown).
    void StartGame();
    /// A press of the rhythm button: hits the oldest note within reach of the ring, if any.
    void HitBeat();
    /// A note is done, hit or missed: scores it and takes it off the track.
    void BeatDone(RhythmBeat* beat);
    /// The seconds one slot of a bar pattern lasts at the run's tempo.
    float SlotSeconds(const BeatData& bar) const;
    /// What the score pays: the score times the push value.
    BigNumber Reward() const;

private:
    Routine BarLoop();
    Routine GameTimer();
    void SpawnBeat(const BeatData& bar);
    void UpdateDisplays();
    void GiveReward();
    /// The rating sprite of a note that ended `distance` from the ring (perfect … miss).
    int RatingSprite(bool hit, float distance) const;

    bool isPlaying = false;
};
