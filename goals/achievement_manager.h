// The achievement chains: every achievement follows its lifetime total or level from the first
// frame on, and the achievements window shows one row per chain (the first link not yet claimed,
// or the last once all are). A claim drops the link's reward from the pipe as collectibles, one
// a frame, or pays gold once there is no collection left to fill. The achievements button's
// marker wiggles while something can be claimed.
#pragma once

#include "goals/achievement.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/events/event.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class AchievementUI;
class AchievementsWindow;
class Animator;
class Button;
class Object;

class AchievementManager : public Behaviour {
public:
    static AchievementManager* Instance() { return Singleton<AchievementManager>::Get(); }

    /// Raised by the claim-all button: every completed, unclaimed row claims itself. (It lives
    /// with the manager, as the rows do, so rows never awake still leave nothing behind.)
    Event<> OnClaimAll;

    /// Every achievement of the game (set with the scene; FromData makes them from the data).
    std::vector<std::unique_ptr<Achievement>> achievements;
    /// The window the rows go in (its instance when not set).
    AchievementsWindow* achievementsWindow = nullptr;
    /// The marker on the achievements button (its animator takes the bool "wiggle"), and the
    /// claim-all button of the window.
    Animator* notifAnim = nullptr;
    Object* notifMarker = nullptr;
    Button* claimAllButton = nullptr;
    /// A collectible's worth in push values while the game has no collection to fill.
    double collectibleValueInPushValues = 10.0;

    /// Each category's achievements in chain order, and their rows, parallel.
    std::map<AchievementCategory, std::vector<Achievement*>> categorizedAchievements;
    std::map<AchievementCategory, std::vector<AchievementUI*>> categorizedAchievementUIs;

    /// Fresh achievements for the links of `data`.
    static std::vector<std::unique_ptr<Achievement>> FromData(const AchievementsData& data);

    /// Takes the instance slot; the window's opening redraws the chains.
    void Awake() override;
    /// The set-up: loads every achievement, follows its source, builds the rows chain by chain
    /// and shows one per chain.
    void Start() override;
    /// Stores every achievement's progress and lets go of everything followed.
    void OnDestroy() override;

    /// The one visible row of a chain; the row of one achievement; every chain and the marker.
    void UpdateUI(AchievementCategory category);
    void UpdateUI(Achievement* achi);
    void UpdateUIs();

    /// The claim-all button's action.
    void ClaimAll();
    /// Drops `reward` collectibles (or their worth in gold), one a frame.
    void GiveAchievementReward(double reward);

    /// How many achievements are completed and not claimed.
    int ClaimableCount();

private:
    void OnAchievementProgress(Achievement* achi);
    void OnAchievementCompleted(Achievement* achi);
    void OnAchievementRewardClaimed(Achievement* achi);
    Routine GiveAchievementRewardAsync(double reward);
    /// The live upgrade or companion a level achievement names; false when there is none
    /// (after an error line, the first time for a chain in `reported`).
    bool FindRelated(Achievement& achi, std::set<AchievementCategory>& reported);
    /// Follows (or leaves) the notice that feeds `achi`.
    void FollowSource(Achievement* achi, bool follow);
    bool WindowOpen() const;
    /// Whether the row at `index` of its chain is the one to show.
    static bool ShouldShow(const std::vector<Achievement*>& chain, size_t index);

    /// The achievements that were set up (their handlers are let go at destruction).
    std::vector<Achievement*> followed;
};
