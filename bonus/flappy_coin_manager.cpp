/*
 * Carries a flappy run from set-up to reward. StartGame marks the coin alive and starts the
 * Gameplay routine, which idles until StartRound sets playing, then spawns, scrolls and removes
 * pipes frame by frame until PlayerLost clears playerAlive. The two flags together tell the stage:
 * alive without playing is the wait for the first press, both set is flight, and playing without
 * alive is the pause before the reward.
 */
#include "bonus/flappy_coin_manager.h"

#include "bonus/flappy_button.h"
#include "bonus/flappy_pipes.h"
#include "bonus/flappy_player.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/sfx_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

void FlappyCoinManager::Awake() {
    Singleton<FlappyCoinManager>::Register(this, SingletonPolicy::KeepFirst);
}

void FlappyCoinManager::OnDestroy() {
    Singleton<FlappyCoinManager>::Unregister(this);
}

void FlappyCoinManager::OnApplicationPause(bool paused) {
    if (paused) SendTracker();
}

void FlappyCoinManager::OnApplicationQuit() {
    SendTracker();
}

void FlappyCoinManager::SendTracker() {
    Services::Analytics().NewDesignEvent("tracker:flappyButton", FlappyButton::buttonPresses);
    FlappyButton::buttonPresses = 0;
}

// Rises in a straight line and then stays at 1: with the cap at 20, score 5 gives 0.25 and score
// 30 gives 1. A cap of zero or less means full difficulty at once, which also avoids a division by
// zero.
float FlappyCoinManager::DifficultyAt(int atScore) const {
    if (difficultyMinMaxPipes <= 0) return 1.0f;
    return static_cast<float>(std::min(atScore, difficultyMinMaxPipes)) /
           static_cast<float>(difficultyMinMaxPipes);
}

// With the default speeds, difficulty 0.25 gives 0.5 + 0.25 x 2.0 = 1.0 crossing per second.
float FlappyCoinManager::SpeedAt(float difficulty) const {
    return glm::mix(startSpeed, maxSpeed, difficulty);
}

float FlappyCoinManager::SpawnIntervalAt(float difficulty) const {
    return glm::mix(startSpawnInterval, maxSpawnInterval, difficulty);
}

// At the default values, score 10 gives 100 x (50 + 10) = 6000 push values; without an active
// upgrade manager the bare 6000 is returned.
BigNumber FlappyCoinManager::GetMinimumReward() const {
    const BigNumber base(static_cast<double>(multiplierPerPoint) *
                         (static_cast<double>(minimumRewardMultiplier) + score));
    const UpgradeManager* upgrades = UpgradeManager::Active();
    return upgrades != nullptr ? base * upgrades->GetCurrentPushValue() : base;
}

void FlappyCoinManager::StartGame() {
    // Playing stays set between the hit and the reward, so testing both flags also refuses a new
    // run while the old routine has still to pay out the current score.
    if (playing || playerAlive) return;
    const LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || !levels->FlappyActive()) {
        Log::Info("FlappyCoinManager: the flappy area is not shown; no run starts");
        return;
    }
    playing = false;
    playerAlive = true;
    score = 0;
    ShowScore();
    ClearMoving();
    if (startHint != nullptr) startHint->SetActive(true);
    if (player != nullptr && playerStartPos != nullptr)
        player->ResetPlayer(playerStartPos->Position());
    StartRoutine(Gameplay());
}

// Does not check the run's state itself; FlappyButton::Press calls it only for a run that is set
// up and not yet playing. The coin has been falling since StartGame, hence the second reset.
void FlappyCoinManager::StartRound() {
    playing = true;
    if (startHint != nullptr) startHint->SetActive(false);
    if (player != nullptr && playerStartPos != nullptr)
        player->ResetPlayer(playerStartPos->Position());
}

void FlappyCoinManager::Score() {
    ++score;
    ShowScore();
    Services::Haptics().Success();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->FlappyCoinScore();
}

// Clearing this flag alone ends the flight loop in Gameplay; playing stays set, so the routine
// goes on to the reward.
void FlappyCoinManager::PlayerLost() {
    playerAlive = false;
    Services::Haptics().Failure();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->FlappyCoinDeath();
}

// Listed objects are destroyed by Gameplay or ClearMoving through these raw pointers, so nothing
// else may destroy them while they are in the list.
void FlappyCoinManager::AddToMoving(Object* object) {
    if (object != nullptr) spawnedPipes.push_back(&object->transform());
}

void FlappyCoinManager::ShowScore() {
    if (scorePrefixStr == "null") scorePrefixStr = Localization::Get(scorePrefixPhrase);
    if (rewardPrefixStr == "null") rewardPrefixStr = Localization::Get(rewardPrefixPhrase);
    if (scoreDisplay != nullptr) scoreDisplay->text = fmt::format("{0} {1}", scorePrefixStr, score);
    if (rewardDisplay != nullptr) {
        rewardDisplay->text = rewardPrefixStr + " <sprite=0> " + GetMinimumReward().ToString();
    }
}

// Both loops of Gameplay ask this every frame, but nothing asks it after the hit, which is why
// leaving during the final delay does not cancel the reward. A missing level manager counts as
// having left.
bool FlappyCoinManager::AbandonedByLeaving() {
    const LevelManager* levels = LevelManager::Instance();
    if (levels != nullptr && levels->FlappyActive()) return false;
    // A run left for another area is lost: nothing could play it, and a new one may start.
    playing = false;
    playerAlive = false;
    ClearMoving();
    return true;
}

void FlappyCoinManager::ClearMoving() {
    for (Transform* moving : spawnedPipes)
        Object::Destroy(moving->gameObject());
    spawnedPipes.clear();
}

Routine FlappyCoinManager::Gameplay() {
    float interval = SpawnIntervalAt(DifficultyAt(score));
    float spawnTimer = 0.0f;
    const glm::vec3 start = spawnPoint != nullptr ? spawnPoint->Position() : glm::vec3(0.0f);
    // The whole way from spawn to despawn point, so a speed of 0.5 moves a pipe half of it each
    // second and the crossing takes 2 seconds.
    const glm::vec3 scroll =
        despawnPoint != nullptr ? despawnPoint->Position() - start : glm::vec3(0.0f);
    const float removalDistance = glm::length(scroll);

    while (!playing) {
        if (!playerAlive) co_return;
        if (AbandonedByLeaving()) co_return;
        co_await NextFrame{};
    }

    while (playerAlive) {
        if (AbandonedByLeaving()) co_return;
        spawnTimer += Time::deltaTime();
        const float difficulty = DifficultyAt(score);
        const float speed = SpeedAt(difficulty);
        if (spawnTimer >= interval && pipesPrefab) {
            Object* pipes = pipesPrefab();
            Transform* area =
                LevelManager::Instance() != nullptr ? LevelManager::Instance()->Flappy() : nullptr;
            pipes->transform().SetParent(area);
            pipes->transform().SetPositionAndRotation(
                start, spawnPoint != nullptr ? spawnPoint->Rotation() : glm::quat(1, 0, 0, 0));
            if (FlappyPipes* pair = pipes->GetComponent<FlappyPipes>()) pair->Init(difficulty);
            AddToMoving(pipes);
            // Subtracting keeps the overshoot: a timer at 1.02 against an interval of 1.0 starts
            // the next wait at 0.02, so the rhythm does not drift with the frame rate.
            spawnTimer -= interval;
            interval = SpawnIntervalAt(difficulty);
        }
        // Distance is measured from the spawn point for everything in the list, so a puff born at
        // the coin only travels the rest of the way. Removal comes before the move, which then
        // touches no destroyed object.
        std::erase_if(spawnedPipes, [&](Transform* moving) {
            if (glm::length(moving->Position() - start) < removalDistance) return false;
            Object::Destroy(moving->gameObject());
            return true;
        });
        for (Transform* moving : spawnedPipes)
            moving->SetPosition(moving->Position() + scroll * speed * Time::deltaTime());
        co_await NextFrame{};
    }

    // The pipes stand still from here on, since the loop that moved them has ended; they stay
    // listed until the next StartGame clears them.
    co_await WaitForSeconds(loseScreenDelay);
    if (GUIManager* gui = GUIManager::Active()) gui->ShowBonusRewardWindow(GetMinimumReward());
    playing = false;
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnFlappyCoinPlayed.Raise(score);
    if (LevelManager* levels = LevelManager::Instance()) levels->EnableCore();
}
