// The flappy coin bonus level: a coin hangs at a fixed place in its own play area, falls under
// gravity and flaps up at each press of the flap button, while pairs of pipes scroll toward it.
// Each gap flown through scores a point; pipes come faster, more often and narrower as the score
// grows, up to a cap. Touching a pipe or the ground ends the run, and the bonus reward window
// then offers (50 + score) x 100 push values. Offered from the second world on.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"

#include <string>
#include <vector>

class FlappyPlayer;
class Object;
class Text;
class Transform;

class FlappyCoinManager : public Behaviour {
public:
    /// The first flappy level registered.
    static FlappyCoinManager* Instance() { return Singleton<FlappyCoinManager>::Get(); }

    /// First world in which the level is offered.
    int availableAtWorld = 2;
    /// Builds one pipe pair (an object with FlappyPipes).
    Pool::Factory pipesPrefab;
    /// Where pipes appear, and where they are removed.
    Transform* spawnPoint = nullptr;
    Transform* despawnPoint = nullptr;
    /// Scroll speed in spawn-to-despawn crossings per second, at score 0 and at the cap.
    float startSpeed = 0.5f;
    float maxSpeed = 2.5f;
    /// Seconds between pipes at score 0 and at the cap.
    float startSpawnInterval = 1.0f;
    float maxSpawnInterval = 0.5f;
    /// Score at which the difficulty stops growing.
    int difficultyMinMaxPipes = 20;
    /// Push values per point of the reward base, and points added to the score for it.
    float multiplierPerPoint = 100.0f;
    float minimumRewardMultiplier = 50.0f;
    /// Tags of the scoring triggers in the gaps and of the solid pipe parts.
    std::string scoreTag = "FlappyScore";
    std::string wallTag = "FlappyScore";
    /// Seconds between the hit and the reward window.
    float loseScreenDelay = 1.0f;
    Transform* playerStartPos = nullptr;
    /// The coin character (set when the level is built).
    FlappyPlayer* player = nullptr;
    /// Shows "<prefix> <score>".
    Text* scoreDisplay = nullptr;
    std::string scorePrefixPhrase = "flappy_score_prefix";
    /// "null" until looked up.
    std::string scorePrefixStr = "null";
    /// Shows "<prefix> <gold> <what the run would pay now>".
    Text* rewardDisplay = nullptr;
    std::string rewardPrefixPhrase = "flappy_reward_prefix";
    std::string rewardPrefixStr = "null";
    /// The how-to, up until the first press.
    Object* startHint = nullptr;

    /// Points of the current run.
    int score = 0;
    /// Everything that scrolls: pipes and flap effects.
    std::vector<Transform*> spawnedPipes;

    /// The run has begun (first press) and has not been rewarded yet.
    bool Playing() const { return playing; }
    /// A run is set up and the coin has not hit anything yet.
    bool PlayerAlive() const { return playerAlive; }
    int AvailableAtWorld() const { return availableAtWorld; }
    const std::string& ScoreTag() const { return scoreTag; }
    const std::string& WallTag() const { return wallTag; }

    void Awake() override;
    void OnDestroy() override;
    /// Report the flap presses.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Sets a run up in the shown flappy area (the coin bounces once and falls); ignored during
    /// a run, and with one log line while the flappy area is not shown. Leaving the area ends
    /// the run unpaid (before the hit; once the coin has hit, the reward still comes).
    void StartGame();
    /// The first press of a run: play begins and the coin starts again from its place.
    void StartRound();
    /// A gap flown through.
    void Score();
    /// The coin hit something solid.
    void PlayerLost();
    /// Lets `object` scroll with the pipes (and be removed with them).
    void AddToMoving(Object* object);
    /// What the current score would pay: (minimumRewardMultiplier + score) x multiplierPerPoint
    /// push values (5000 at the start of a run).
    BigNumber GetMinimumReward() const;

    /// Difficulty progress at a score: 0 at score 0, 1 from difficultyMinMaxPipes on.
    float DifficultyAt(int atScore) const;
    /// Scroll speed (crossings per second) and seconds between pipes at a difficulty.
    float SpeedAt(float difficulty) const;
    float SpawnIntervalAt(float difficulty) const;

private:
    Routine Gameplay();
    void ShowScore();
    void ClearMoving();
    /// Ends the run without a reward when the flappy area is no longer shown; whether it did.
    bool AbandonedByLeaving();
    void SendTracker();

    bool playing = false;
    bool playerAlive = false;
};
