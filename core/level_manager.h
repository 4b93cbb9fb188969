// The four play areas of the game scene, side by side: the main table ("core"), the piggy-bank
// lane ("pig"), the rhythm stage and the flappy course. One is shown at a time; the bonus-level
// entries switch to theirs, the end of every bonus level back to the table, and each switch is
// announced once, at the end of its frame, with the hub's OnGameplaySceneChanged.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"
#include "platform/engine/transform.h"
#include "platform/engine/world_value.h"

class LevelManager : public Behaviour {
public:
    static LevelManager* Instance() { return Singleton<LevelManager>::Get(); }

    /// Presses of the pig and flappy entries since they were last reported (the usage trackers
    /// "tracker:pigButton" and "tracker:flappyButton", sent when the app pauses or quits).
    static inline WorldValue<int> pigButtonPresses{0};
    static inline WorldValue<int> flappyButtonPresses{0};

    /// The area roots, set when the scene is built.
    Object* core = nullptr;
    Object* pig = nullptr;
    Object* rhythm = nullptr;
    Object* flappy = nullptr;
    /// Back to the table (shown in the pig area) and to the bonus levels (shown elsewhere).
    Object* coreButton = nullptr;
    Object* arcadeButton = nullptr;

    /// The first level manager registers itself; a later one lives on unregistered.
    void Awake() override { Singleton<LevelManager>::Register(this, SingletonPolicy::KeepFirst); }
    /// The table is the start state.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void EnableCore();
    /// Counts a press of the pig entry, then switches.
    void EnablePig();
    void EnableRhythm();
    /// Counts a press of the flappy entry, then switches.
    void EnableFlappy();
    /// Shows exactly the area `toEnable` (one of the four roots) and the matching button, and
    /// announces the change at the end of the frame (several switches in one frame: one
    /// announcement). Refused while the rhythm game plays.
    void SwitchLevel(Object* toEnable);

    /// The table counts as shown while its root is not set.
    bool CoreActive() const { return core == nullptr || core->ActiveInHierarchy(); }
    bool PigActive() const { return IsShown(pig); }
    bool RhythmActive() const { return IsShown(rhythm); }
    bool FlappyActive() const { return IsShown(flappy); }
    Transform* Core() const { return RootOf(core); }
    Transform* Pig() const { return RootOf(pig); }
    Transform* Rhythm() const { return RootOf(rhythm); }
    Transform* Flappy() const { return RootOf(flappy); }
    /// The shown area's root: core, else pig, else rhythm; nullptr otherwise (the flappy course
    /// is never reported, so coins dropped there are looted at once).
    Transform* ActiveLevel() const;

private:
    static bool IsShown(const Object* area) { return area != nullptr && area->ActiveInHierarchy(); }
    static Transform* RootOf(Object* area) {
        return area != nullptr ? &area->transform() : nullptr;
    }
    Routine AnnounceSceneChange();
    void SendTrackers();

    RoutineHandle pendingAnnouncement;
};

/// A routine run by the level manager's object, which every switch of play area leaves active,
/// so that it outlives the area its owner sits in (run by the owner itself while there is no
/// level manager). The owner stops it when it goes away or is put back in the pool.
class HostedRoutine {
public:
    void Start(Behaviour& owner, Routine routine);
    /// Ends the routine if it still runs (nothing when its host is gone).
    void Stop();
    /// Forgets the routine without stopping it (the routine itself is ending).
    void Clear() { *this = {}; }

private:
    Behaviour* host = nullptr;
    bool onLevelManager = false;
    RoutineHandle handle;
};

/// Whether the main table is the shown play area (true while there is no level manager).
inline bool CoreAreaActive() {
    const LevelManager* levels = LevelManager::Instance();
    return levels == nullptr || levels->CoreActive();
}

/// Whether the piggy-bank lane is the shown play area.
inline bool PigAreaActive() {
    const LevelManager* levels = LevelManager::Instance();
    return levels != nullptr && levels->PigActive();
}

/// The main table's root, or nullptr (no level manager, or no root set).
inline Transform* CoreAreaRoot() {
    const LevelManager* levels = LevelManager::Instance();
    return levels != nullptr ? levels->Core() : nullptr;
}
