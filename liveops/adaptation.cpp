/*
 * Shows parts of the interface one by one as their features come into play. Two states run side by
 * side: a flag per group in Prefs, which lasts across sessions, and the canvas groups in uiGroups,
 * which hold what is visible now. Awake shows the groups already flagged, and event handlers and
 * waiting routines deal with the rest. A handler sets the flag first, so repeated events do
 * nothing and later sessions show the group at once. The flags also link groups, since RevealAfter
 * waits on one group's flag to time another's.
 */
#include "liveops/adaptation.h"

#include "core/game_events_manager.h"
#include "core/onboarding_steps.h"
#include "core/sessions.h"
#include "goals/mission_manager.h"
#include "platform/engine/object.h"
#include "platform/store/prefs.h"
#include "platform/ui/canvas_group.h"

#include <functional>

namespace {

// Indexed by the group ids, so the order has to follow the constants in the header.
constexpr std::array<std::string_view, Adaptation::kGroupCount> kNames = {
    "STORE",      "WORLDS",    "MISSIONS",     "ACHIEVEMENTS", "COLLECTION", "ARCADE",
    "VALUEBOOST", "REPEATADS", "BOOSTREWARDS", "UPGRADES",     "COMPANIONS"};

bool MissionWaiting() {
    const MissionManager* missions = MissionManager::Active();
    return !OnboardingSteps::MissionsUnavailable() && missions != nullptr &&
           missions->GetUnclaimedMissionsCount() != 0;
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// Groups
//-------------------------------------------------------------------------------------------------

void UIGroup::Add(Object* control) {
    if (control == nullptr) return;
    // Leaves the new canvas group's state alone; SetShown in Awake sets it, which is why the
    // groups are to be filled before then.
    parts.push_back(control->AddComponent<CanvasGroup>());
}

void UIGroup::SetShown(bool shown) {
    // A hidden control does not catch the pointer either: a touch there reaches the table.
    for (CanvasGroup* part : parts) {
        part->alpha = shown ? 1.0f : 0.0f;
        part->interactable = shown;
        part->blocksRaycasts = shown;
    }
}

bool UIGroup::IsShown() const {
    return !parts.empty() && parts.front()->interactable && parts.front()->alpha > 0.0f;
}

//-------------------------------------------------------------------------------------------------
// Statuses
//-------------------------------------------------------------------------------------------------

std::string Adaptation::StatusKey(int id) {
    // The id is part of the stored key, so renumbering a group would make it read another group's
    // flag.
    return std::string(STATUS_PREFIX) + std::to_string(id);
}

bool Adaptation::GetStatus(int id) {
    return Prefs::GetFlag(StatusKey(id));
}

void Adaptation::SetStatus(int id) {
    Prefs::SetInt(StatusKey(id), 1);
}

std::string_view Adaptation::GroupName(int id) {
    return id >= 0 && id < kGroupCount ? kNames[static_cast<size_t>(id)] : std::string_view();
}

bool Adaptation::IsShown(int id) const {
    return id >= 0 && id < kGroupCount && uiGroups[static_cast<size_t>(id)].IsShown();
}

// Changes only what is visible: callers set the flag themselves and pass an id from 0 to 10, as it
// indexes the array directly.
void Adaptation::Reveal(int id) {
    uiGroups[static_cast<size_t>(id)].SetShown(true);
}

void Adaptation::StoreDelayed(int id, int source) {
    if (GetStatus(source) && !GetStatus(id)) SetStatus(id);
}

// These pairs mirror the RevealAfter calls in Awake and have to change with them. Quitting 20 s
// into the 60 s wait still stores the group, so it is there from the start next time.
void Adaptation::StoreDelayedReveals() {
    StoreDelayed(ARCADE, STORE);
    StoreDelayed(VALUEBOOST, UPGRADES);
    StoreDelayed(BOOSTREWARDS, UPGRADES);
}

//-------------------------------------------------------------------------------------------------
// Lifecycle
//-------------------------------------------------------------------------------------------------

void Adaptation::Awake() {
    Singleton<Adaptation>::Register(this, SingletonPolicy::Overwrite);
    // A session that ended without its destruction (a crash) still owes the delayed reveals.
    StoreDelayedReveals();
    for (int id = 0; id < kGroupCount; ++id)
        uiGroups[static_cast<size_t>(id)].SetShown(GetStatus(id));

    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnCollectibleLooted.Subscribe(this, &Adaptation::OnCollectibleLooted);
        hub->OnMissionCompleted.Subscribe(this, &Adaptation::OnMissionCompleted);
        hub->OnInterstitialThrown.Subscribe(this, &Adaptation::OnInterstitialThrown);
        hub->OnWorldUnlocked.Subscribe(this, &Adaptation::OnWorldUnlocked);
        hub->OnAchievementCompleted.Subscribe(this, &Adaptation::OnAchievementCompleted);
        hub->OnUpgradeAvailable.Subscribe(this, &Adaptation::OnUpgradeAvailable);
        hub->OnCompanionAvailable.Subscribe(this, &Adaptation::OnCompanionAvailable);
        subscribed = true;
    }
    if (!GetStatus(MISSIONS)) StartRoutine(WaitForMissions());
    // No wait is needed when the source was stored before: StoreDelayedReveals has then stored the
    // dependent group and the loop above has shown it.
    if (!GetStatus(STORE)) StartRoutine(RevealAfter(ARCADE, STORE));
    StartRoutine(CheckRepeatAds());
    if (!GetStatus(UPGRADES)) {
        StartRoutine(RevealAfter(BOOSTREWARDS, UPGRADES));
        StartRoutine(RevealAfter(VALUEBOOST, UPGRADES));
    }
}

void Adaptation::OnDestroy() {
    StoreDelayedReveals();
    if (!subscribed) return;
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnCollectibleLooted.Unsubscribe(this, &Adaptation::OnCollectibleLooted);
        hub->OnMissionCompleted.Unsubscribe(this, &Adaptation::OnMissionCompleted);
        hub->OnInterstitialThrown.Unsubscribe(this, &Adaptation::OnInterstitialThrown);
        hub->OnWorldUnlocked.Unsubscribe(this, &Adaptation::OnWorldUnlocked);
        hub->OnAchievementCompleted.Unsubscribe(this, &Adaptation::OnAchievementCompleted);
        hub->OnUpgradeAvailable.Unsubscribe(this, &Adaptation::OnUpgradeAvailable);
        hub->OnCompanionAvailable.Unsubscribe(this, &Adaptation::OnCompanionAvailable);
    }
    subscribed = false;
}

void Adaptation::OnApplicationQuit() {
    StoreDelayedReveals();
}

//-------------------------------------------------------------------------------------------------
// Events
//-------------------------------------------------------------------------------------------------

void Adaptation::OnInterstitialThrown() {
    if (GetStatus(STORE)) return;
    // Also ends the first wait of RevealAfter(ARCADE, STORE), which starts the arcade's delay.
    SetStatus(STORE);
    Reveal(STORE);
}

void Adaptation::OnWorldUnlocked() {
    if (GetStatus(WORLDS)) return;
    SetStatus(WORLDS);
    // The flag is set before the lesson is ready, so if the session ends during this wait the next
    // one shows the group from the start.
    StartRoutine(WaitForStep(WORLDS, OnboardingSteps::WORLD_OB()));
}

void Adaptation::OnMissionCompleted(MissionData*) {
    if (GetStatus(MISSIONS)) return;
    // Only stores: WaitForMissions, running since Awake, does the showing.
    SetStatus(MISSIONS);
}

void Adaptation::OnAchievementCompleted() {
    if (GetStatus(ACHIEVEMENTS)) return;
    SetStatus(ACHIEVEMENTS);
    Reveal(ACHIEVEMENTS);
}

void Adaptation::OnCollectibleLooted(ICollectible*) {
    if (GetStatus(COLLECTION)) return;
    SetStatus(COLLECTION);
    Reveal(COLLECTION);
}

void Adaptation::OnUpgradeAvailable() {
    if (GetStatus(UPGRADES)) return;
    // The delays of the boost rewards and the value boost count from this flag, not from the
    // moment the upgrades become visible.
    SetStatus(UPGRADES);
    StartRoutine(WaitForStep(UPGRADES, OnboardingSteps::UPGRADES_OB()));
}

void Adaptation::OnCompanionAvailable() {
    if (GetStatus(COMPANIONS)) return;
    SetStatus(COMPANIONS);
    StartRoutine(WaitForStep(COMPANIONS, OnboardingSteps::COMPANIONS_OB()));
}

//-------------------------------------------------------------------------------------------------
// Routines
//-------------------------------------------------------------------------------------------------

Routine Adaptation::WaitForStep(int id, std::string_view step) {
    // The view is kept across the wait, so the text behind step has to outlive it.
    co_await WaitUntil([step] { return OnboardingSteps::IsReady(step); });
    Reveal(id);
}

Routine Adaptation::WaitForMissions() {
    co_await WaitUntil(MissionWaiting);
    // A mission completed before this session (or before the reveal existed) is stored now.
    if (!GetStatus(MISSIONS)) SetStatus(MISSIONS);
    Reveal(MISSIONS);
}

// With the default delay, a source stored 100 s into the session brings the group up at about 160
// s.
Routine Adaptation::RevealAfter(int id, int source) {
    co_await WaitUntil([source] { return GetStatus(source); });
    co_await WaitForSeconds(revealDelay);
    if (!GetStatus(id)) SetStatus(id);
    Reveal(id);
}

Routine Adaptation::CheckRepeatAds() {
    co_await NextFrame{};
    // The first session ends here with nothing stored, so the group stays hidden; in later ones a
    // group already shown is just shown again.
    if (Sessions::IsFirstLogin()) co_return;
    if (!GetStatus(REPEATADS)) SetStatus(REPEATADS);
    Reveal(REPEATADS);
}
