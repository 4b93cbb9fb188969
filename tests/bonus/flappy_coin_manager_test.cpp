// The flappy coin level in its own play area: difficulty by score up to the cap, a point per
// gap, the end of a run on the first solid touch during play, and what a run pays.
#include "bonus/flappy_coin_manager.h"

#include "bonus/flappy_area.h"
#include "bonus/flappy_pipes.h"
#include "bonus/flappy_player.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Runs : public Behaviour {
public:
    std::vector<int> scores;
    void Played(int score) { scores.push_back(score); }
};

// The level manager with the table and the flappy area built as in the game.
class FlappyLevel : public WorldFixture {
protected:
    void SetUp() override {
        hub = Object::Create("Hub")->AddComponent<GameEventsManager>();
        runs = hub->gameObject()->AddComponent<Runs>();
        hub->OnFlappyCoinPlayed.Subscribe(runs, &Runs::Played);
        levels = Object::Create("Levels")->AddComponent<LevelManager>();
        levels->core = Object::Create("Core");
        levels->flappy = Object::Create("Flappy");
        levels->flappy->SetActive(false);
        parts = FlappyArea::Build(levels->flappy, 8);
        run = parts.manager;
        Step();
    }

    /// Into the flappy area, a run set up and begun with the space bar.
    void StartPlaying() {
        levels->EnableFlappy();
        run->StartGame();
        Step();
        Space();
        ASSERT_TRUE(run->Playing());
    }
    void Space() {
        Input::QueueKey(Key::Space, true);
        Step();
        Input::QueueKey(Key::Space, false);
        Step();
    }
    /// A pipe pair placed by hand (it scrolls from there), its gap's middle at height `gapY`.
    FlappyPipes* PipesAt(float x, float gapY) {
        Object* pair = run->pipesPrefab();
        pair->transform().SetParent(levels->Flappy());
        FlappyPipes* pipes = pair->GetComponent<FlappyPipes>();
        pipes->minOffset = pipes->maxOffset = 0.0f;
        pair->transform().SetPosition({x, gapY, 0.0f});
        pipes->Init(0.0f);
        run->AddToMoving(pair);
        return pipes;
    }
    /// Holds the coin still in the air at its place.
    void Hover() {
        Rigidbody2D* body = parts.player->rb;
        body->SetGravityScale(0.0f);
        body->SetVelocity({0.0f, 0.0f});
    }
    glm::vec3 Coin() const { return parts.player->transform().Position(); }

    GameEventsManager* hub = nullptr;
    Runs* runs = nullptr;
    LevelManager* levels = nullptr;
    FlappyAreaParts parts;
    FlappyCoinManager* run = nullptr;
};

TEST_F(FlappyLevel, DifficultyGrowsWithTheScoreUpToItsCap) {
    struct Case {
        int score;
        float speed;     // crossings per second
        float interval;  // seconds between pipes
        float gap;       // between the pipes' mouths
    };
    const Case cases[] = {
        {0, 0.5f, 1.0f, 3.6f},  {10, 1.5f, 0.75f, 2.3f}, {19, 2.4f, 0.525f, 1.13f},
        {20, 2.5f, 0.5f, 1.0f}, {35, 2.5f, 0.5f, 1.0f},
    };
    FlappyPipes* pipes = PipesAt(0.0f, 0.0f);
    for (const Case& c : cases) {
        const float d = run->DifficultyAt(c.score);
        EXPECT_NEAR(run->SpeedAt(d), c.speed, 1e-4f) << "score " << c.score;
        EXPECT_NEAR(run->SpawnIntervalAt(d), c.interval, 1e-4f) << "score " << c.score;
        pipes->Init(d);
        const float gap = pipes->pipeUp->LocalPosition().y - pipes->pipeDown->LocalPosition().y;
        EXPECT_NEAR(gap, c.gap, 1e-4f) << "score " << c.score;
        EXPECT_NEAR(pipes->gapTrigger->size().y, c.gap, 1e-4f) << "the trigger fills the gap";
    }
}

TEST_F(FlappyLevel, ThePayGrowsByAHundredPushValuesAPoint) {
    // Without an upgrade manager a push value is 1.
    EXPECT_EQ(run->GetMinimumReward(), BigNumber(5000));
    run->score = 7;
    EXPECT_EQ(run->GetMinimumReward(), BigNumber(5700));
}

TEST_F(FlappyLevel, ARunStartsOnlyInTheShownAreaAndOnlyOnce) {
    run->StartGame();
    EXPECT_FALSE(run->PlayerAlive()) << "the area is hidden: no run that no press could play";

    levels->EnableFlappy();
    run->StartGame();
    ASSERT_TRUE(run->PlayerAlive());
    EXPECT_FALSE(run->Playing());
    run->score = 3;
    run->StartGame();
    EXPECT_EQ(run->score, 3) << "a second start during a run is ignored";
}

TEST_F(FlappyLevel, LeavingTheAreaLosesTheRunAndLetsANewOneStart) {
    StartPlaying();
    StepSeconds(0.5);
    levels->EnableCore();
    StepSeconds(0.5);
    EXPECT_FALSE(run->Playing());
    EXPECT_FALSE(run->PlayerAlive());
    EXPECT_TRUE(run->spawnedPipes.empty());
    EXPECT_TRUE(runs->scores.empty()) << "an unfinished run pays nothing";

    levels->EnableFlappy();
    run->StartGame();
    EXPECT_TRUE(run->PlayerAlive());
}

TEST_F(FlappyLevel, BeforeTheFirstPressTheCoinRestsOnTheGroundUnharmed) {
    levels->EnableFlappy();
    run->StartGame();
    StepSeconds(3.0);
    EXPECT_TRUE(run->PlayerAlive());
    EXPECT_LT(Coin().y, run->playerStartPos->Position().y - 2.0f) << "it fell to the ground";
    Space();
    EXPECT_TRUE(run->Playing());
    StepSeconds(0.2);
    EXPECT_GT(Coin().y, run->playerStartPos->Position().y) << "play starts from the start place";
}

TEST_F(FlappyLevel, AFlapAddsItsImpulseToTheFall) {
    StartPlaying();
    StepSeconds(1.0);
    const float falling = parts.player->rb->velocity().y;
    ASSERT_LT(falling, -3.0f);
    Input::QueueKey(Key::Space, true);
    Step();
    EXPECT_NEAR(parts.player->rb->velocity().y, falling + parts.player->flapForce, 0.5f);
}

TEST_F(FlappyLevel, AGapScoresOnceHoweverOftenItIsCrossed) {
    StartPlaying();
    Hover();
    FlappyPipes* pipes = PipesAt(Coin().x + 1.0f, Coin().y);
    StepSeconds(0.5);
    EXPECT_EQ(run->score, 1);
    EXPECT_TRUE(run->PlayerAlive()) << "the middle of the gap touches no pipe";
    // Back in front of the coin: its trigger went off with the first point.
    pipes->transform().SetPosition({Coin().x + 1.0f, Coin().y, 0.0f});
    StepSeconds(0.5);
    EXPECT_EQ(run->score, 1);
}

TEST_F(FlappyLevel, TouchingAPipeEndsTheRunAndPaysAfterADelay) {
    StartPlaying();
    Hover();
    PipesAt(Coin().x + 1.5f, Coin().y - 2.2f);  // the upper pipe at the coin's height
    StepSeconds(0.3);
    ASSERT_FALSE(run->PlayerAlive());
    EXPECT_EQ(parts.player->rb->bodyType(), RigidbodyType2D::Kinematic) << "it stops dead";
    EXPECT_TRUE(run->Playing()) << "until the reward";
    EXPECT_TRUE(levels->FlappyActive());
    EXPECT_TRUE(runs->scores.empty());

    StepSeconds(run->loseScreenDelay + 0.1);
    EXPECT_FALSE(run->Playing());
    EXPECT_EQ(runs->scores, std::vector<int>{0});
    EXPECT_TRUE(levels->CoreActive());
}

TEST_F(FlappyLevel, AnOvershootOfTheSpawnTimerCountsTowardTheNextPipe) {
    StartPlaying();
    Hover();
    parts.player->GetComponent<CircleCollider2D>()->enabled = false;
    // Frames of 0.3 s: the first pipe comes at 1.2 s with 0.2 s over, the next at 2.1 s
    // (at 2.4 s if the overshoot were dropped).
    Time::SetTimeScale(18.0);
    StepFrames(4);
    EXPECT_EQ(run->spawnedPipes.size(), 1u);
    StepFrames(3);
    EXPECT_EQ(run->spawnedPipes.size(), 2u);
}

TEST_F(FlappyLevel, PipesComeAtTheirIntervalAndGoAtTheFarEnd) {
    StartPlaying();
    Hover();
    // Out of the pipes' way: the ceiling keeps it there.
    parts.player->rb->SetGravityScale(-1.0f);
    StepSeconds(2.05);
    EXPECT_EQ(run->spawnedPipes.size(), 2u) << "one a second at score 0";
    // A pipe crosses in two seconds: the first is gone once it has.
    StepSeconds(1.0);
    EXPECT_EQ(run->spawnedPipes.size(), 2u);
    for (const Transform* moving : run->spawnedPipes)
        EXPECT_GT(moving->Position().x, run->despawnPoint->Position().x);
}

}  // namespace
