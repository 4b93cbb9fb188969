// The lane of the piggy-bank level and the roll: the reward sections laid out along the lane
// (each lane level keeps the layout it was first given, across bowls and restarts), the roll
// that the chosen power sets off (the pig spins on the spot while the lane rushes towards it and
// it smashes the rewards it meets), and after it the reward window with the deposit target
// times the power's multiplier, a new, higher target and the way back to the table. It also
// makes the pig's menu button wiggle while a full fill is affordable.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

class AnimatorController;
class Object;
class Transform;

class PigManager : public Behaviour {
public:
    static PigManager* Instance() { return Singleton<PigManager>::Get(); }

    static constexpr const char* LAST_FIRST_LEVEL = "LAST_FIRST_LEVEL";
    static constexpr int wiggle = Animator::StringToHash("wiggle");
    /// "PIG_REWARD_ID_" + the lane level: the section template it was given.
    static std::string REWARD_ID_KEY(int level);

    /// The reward section templates (each has a text label and PigReward objects).
    std::vector<Pool::Factory> rewardsPrefabs;
    /// The world from which the piggy bank is offered.
    int availableAtWorld = 1;
    /// Length of one section along the lane and the world z of the first one.
    float sectionDepth = 3.0f;
    float sectionStartZ = 15.0f;
    int visibleSections = 15;
    /// Top lane speed (world units per second) and the speed gained per second.
    float baseSpeed = 10.0f;
    float acceleration = 1.0f;
    /// Seconds of the roll at power 0 (the power is added), then of the pause before the reward.
    float rollingTime = 2.0f;
    float postRollingDelay = 1.5f;
    /// The pig's spin: degrees per unit of speed per second.
    float rollingSpeedModifier = 180.0f;
    /// The reward multiplier at power 0 and at power 1.
    glm::vec2 minMaxMultiplier{3.5f, 10.0f};
    Transform* piggyIdlePosition = nullptr;
    /// Parent of the sections; shown only while the pig is ready or rolling.
    Transform* spawnPoint = nullptr;
    /// The pig (its rigid body is kinematic except while it rolls).
    Transform* piggyBank = nullptr;
    Transform* piles = nullptr;
    Transform* pilesNormalPosition = nullptr;
    Transform* pilesHiddenPosition = nullptr;
    /// Shown at top speed; played when the pig becomes ready.
    Object* speedLines = nullptr;
    ObjectTemplate readyToBowlEffect;
    /// The menu button that opens the pig area.
    Animator* pigButtonAnim = nullptr;
    /// The sections now on the lane, nearest first.
    std::vector<Transform*> spawnedSections;

    /// The reward multiplier of a power (0 … 1).
    float MultiplierFor(float power) const;
    /// The lane levels a roll passed, from how far the nearest section travelled (world units).
    int LevelsPassed(float travelled) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The arrow stopped at `power`: the roll begins.
    void PowerSelected(float power);
    /// The piles step aside, the ready effect plays and the lane shows.
    void SpawnReadyToBowlEffects();
    /// The pig's menu button wiggles (and the hub hears it) while a full fill is affordable.
    void UpdateNotificationDot();
    /// One more lane level passed (stored).
    void LevelPassed();

    bool IsBowling() const { return isBowling; }
    int AvailableAtWorld() const { return availableAtWorld; }
    int LastFirstLevel() const { return lastFirstLevel; }
    /// The multiplier of the last roll (0 before the first).
    float LastMultiplier() const { return lastMultiplier; }

private:
    void OnGameplaySceneChanged();
    void SetupVisualRewards();
    void ClearSections();
    void PigToRest();
    void ShowLane(bool shown);
    Routine BowlPig(float power);

    bool isBowling = false;
    int lastFirstLevel = 0;
    float lastMultiplier = 0.0f;
    RoutineHandle spin;
};
