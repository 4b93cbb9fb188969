// The feature reveal: a new player does not meet the whole interface at once. Eleven groups of
// controls (the store, the worlds, the missions, the achievements, the collection, the bonus-level
// entry, the value boost, the repeated ads, the boost rewards, the upgrades and the companions)
// start hidden and come up one by one, each when a game event shows that its feature matters:
// some only once the onboarding has reached the matching lesson, some 60 s later. A group once
// revealed is stored and shown from the start of every later session.
//
// The scene builds the groups over the real controls (scenes/adaptation_setup.cpp) and puts the
// reveal on the level manager's object, which lives as long as the game scene: its waiting
// routines go on while another play area shows.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CanvasGroup;
class ICollectible;
class MissionData;
class Object;

/// One revealable group: the canvas groups of its controls, shown and hidden together. Hidden is
/// fully transparent, not interactable and lets the pointer through; shown is opaque and
/// interactable.
struct UIGroup {
    std::vector<CanvasGroup*> parts;

    /// Adds a canvas group to `control` (reusing none) and makes it part of this group.
    void Add(Object* control);
    void SetShown(bool shown);
    /// Whether the group is shown (a group without controls never is).
    bool IsShown() const;
};

class Adaptation : public Behaviour {
public:
    static Adaptation* Instance() { return Singleton<Adaptation>::Get(); }

    // The groups' ids, also the suffix of their store keys.
    static constexpr int STORE = 0;
    static constexpr int WORLDS = 1;
    static constexpr int MISSIONS = 2;
    static constexpr int ACHIEVEMENTS = 3;
    static constexpr int COLLECTION = 4;
    static constexpr int ARCADE = 5;
    static constexpr int VALUEBOOST = 6;
    static constexpr int REPEATADS = 7;
    static constexpr int BOOSTREWARDS = 8;
    static constexpr int UPGRADES = 9;
    static constexpr int COMPANIONS = 10;
    static constexpr int kGroupCount = 11;

    static constexpr std::string_view STATUS_PREFIX = "ADAPTATION_STATUS_";

    /// Seconds between the store's reveal and the arcade's, and between the upgrades' status and
    /// the boost rewards' and the value boost's.
    float revealDelay = 60.0f;

    /// The groups by id; set before the object becomes active.
    std::array<UIGroup, kGroupCount> uiGroups;

    /// The store key of a group ("ADAPTATION_STATUS_9" for the upgrades).
    static std::string StatusKey(int id);
    /// Whether a group's reveal is stored; SetStatus stores it.
    static bool GetStatus(int id);
    static void SetStatus(int id);
    /// The group's name as the summaries write it ("STORE", "BOOSTREWARDS"), or "" for no group.
    static std::string_view GroupName(int id);

    /// Whether a group is shown now.
    bool IsShown(int id) const;

    /// Shows every stored group, subscribes to the hub and starts the waiting routines.
    void Awake() override;
    /// Stores the delayed reveals whose source is stored, then lets go of the hub.
    void OnDestroy() override;
    /// The same store as at destruction: the store closes before the objects go at quit.
    void OnApplicationQuit() override;

    void OnInterstitialThrown();
    void OnWorldUnlocked();
    void OnMissionCompleted(MissionData* mission);
    void OnAchievementCompleted();
    void OnCollectibleLooted(ICollectible* collectible);
    void OnUpgradeAvailable();
    void OnCompanionAvailable();

private:
    void Reveal(int id);
    /// Stores `id` if `source` is stored and `id` is not (a reveal whose wait was cut short).
    static void StoreDelayed(int id, int source);
    void StoreDelayedReveals();

    /// Shows `id` once the onboarding step `step` may begin (at once when it already may).
    Routine WaitForStep(int id, std::string_view step);
    /// Shows the missions once their lesson is open with a mission waiting to be claimed.
    Routine WaitForMissions();
    /// Once `source` is stored, waits the delay, then stores and shows `id`.
    Routine RevealAfter(int id, int source);
    /// Stores and shows the repeated ads from the second session on. It waits one frame, for
    /// the clock to count this session, whatever order the first frame runs in.
    Routine CheckRepeatAds();

    bool subscribed = false;
};
