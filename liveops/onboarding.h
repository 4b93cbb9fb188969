// The onboarding: leads a new player through six steps (push the button, loot coins, buy an
// upgrade, claim a mission, level a companion, go to the next world) one hint at a time, plus an
// independent hint at the 2x value ad. A step's hint shows only once every earlier step is done,
// and some wait until the player can actually do the step. Each completion is stored at once, so
// the onboarding resumes where it stopped; the push count of the first step is not stored.
//
// The statistics, the missions and the 2x value timer tell it what the player did through the
// hooks it registers; the world hint's control calls WorldsDone.
#pragma once

#include "core/onboarding_steps.h"
#include "goals/i_mission_onboarding.h"
#include "goals/i_stat_onboarding.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "rewards/i_reward_ad_onboarding.h"

#include <array>
#include <functional>
#include <string_view>

class Object;

class Onboarding : public Behaviour,
                   public OnboardingSteps,
                   public IStatOnboarding,
                   public IMissionOnboarding,
                   public IRewardAdOnboarding {
public:
    static Onboarding* Instance() { return Singleton<Onboarding>::Get(); }

    /// Pushes of one run that complete the first step.
    static constexpr int PUSHES_REQUIRED = 10;
    /// Seconds after the upgrade step before the 2x value ad's hint shows.
    float rewardAdHintDelay = 60.0f;

    /// The hint of each step, in the order of OB_ORDER (nullptr: that step shows nothing).
    std::array<Object*, 6> onboardings{};
    /// The hint at the 2x value ad.
    Object* rewardAdOnboarding = nullptr;

    void Awake() override;
    /// Hides every hint, completes the world step for a player already past the first world,
    /// and shows (or waits to show) the first open step's hint.
    void Start() override;

    /// Counts a push while the first step is open; the PUSHES_REQUIRED-th completes it.
    void PushButtonDone() override;
    void LootDone() override;
    void UpgradesDone() override;
    void MissionsDone() override;
    void CompanionsDone() override;
    void WorldsDone();
    /// The 2x value ad was watched: its hint is done for good.
    void RewardAdsDone() override;
    /// Shows the 2x value ad's hint unless it is done.
    void ShowRewardAdOnboarding();

    /// Pushes counted during this run while the first step is open.
    int PushesDone() const { return pushesDone; }

    /// Whether each step's waiting condition holds now: gold for the cheapest upgrade, a
    /// mission waiting to be claimed, gold for the cheapest companion level, the second world
    /// open.
    static bool CanBuyUpgrade();
    static bool HasMissionToClaim();
    static bool CanBuyCompanion();
    static bool SecondWorldUnlocked();

private:
    /// Waits (checking every frame) until the step's condition holds, then shows its hint;
    /// ends without showing when the step was done meanwhile.
    Routine UpgradesOnboarding();
    Routine MissionsOnboarding();
    Routine CompanionsOnboarding();
    Routine WorldsOnboarding();
    Routine ShowWhen(int step, std::function<bool()> condition);
    Routine ShowRewardAdLater(float seconds);

    /// Logs `line`, stores the step (by its index in OB_ORDER) done and hides its hint.
    void Complete(int step, std::string_view line);
    /// Shows or hides the hint of a step (by its index in OB_ORDER).
    void ShowHint(int step, bool show);
    /// Shows the step's hint when `ready`, else starts its waiting routine.
    void ShowOrWait(int step, bool ready, Routine (Onboarding::*wait)());

    int pushesDone = 0;
};
