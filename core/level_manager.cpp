/*
 * Shows one play area by switching its root on and the others off, and lets routines outlive such
 * a switch. The Enable methods and the start lead to SwitchLevel, which ends by scheduling an
 * announcement for the end of the frame. The press counters gather meanwhile, until a pause or
 * quit sends them.
 */
#include "core/level_manager.h"

#include "core/game_events_manager.h"
#include "core/i_rhythm_game.h"
#include "platform/engine/hook.h"
#include "platform/services/services.h"

void HostedRoutine::Start(Behaviour& owner, Routine routine) {
    // Ends an earlier routine first, while `host` still tells which object runs it.
    Stop();
    LevelManager* levels = LevelManager::Instance();
    onLevelManager = levels != nullptr;
    host = onLevelManager ? static_cast<Behaviour*>(levels) : &owner;
    handle = host->StartRoutine(std::move(routine));
}

void HostedRoutine::Stop() {
    // A level manager that has gone took its routines with it.
    const bool hostAlive = !onLevelManager || LevelManager::Instance() == host;
    if (host != nullptr && hostAlive) host->StopRoutine(handle);
    Clear();
}

void LevelManager::Start() {
    SwitchLevel(core);
}

void LevelManager::OnApplicationPause(bool paused) {
    if (paused) SendTrackers();
}

void LevelManager::OnApplicationQuit() {
    SendTrackers();
}

void LevelManager::SendTrackers() {
    AnalyticsService& analytics = Services::Analytics();
    analytics.NewDesignEvent("tracker:pigButton", pigButtonPresses);
    analytics.NewDesignEvent("tracker:flappyButton", flappyButtonPresses);
    // Zeroed once sent, so that 3 presses reported at a pause are not reported again at the quit.
    pigButtonPresses = 0;
    flappyButtonPresses = 0;
}

void LevelManager::EnableCore() {
    SwitchLevel(core);
}

void LevelManager::EnablePig() {
    ++pigButtonPresses;
    SwitchLevel(pig);
}

void LevelManager::EnableRhythm() {
    SwitchLevel(rhythm);
}

void LevelManager::EnableFlappy() {
    ++flappyButtonPresses;
    SwitchLevel(flappy);
}

void LevelManager::SwitchLevel(Object* toEnable) {
    // The rhythm game keeps its area while it plays.
    if (const IRhythmGame* rhythm = Hook<IRhythmGame>::Get(); rhythm && rhythm->IsPlaying()) {
        if (arcadeButton != nullptr) arcadeButton->SetActive(true);
        if (coreButton != nullptr) coreButton->SetActive(false);
        return;
    }
    // Here `rhythm` is the area root again, as the local of that name ended with the if. A null
    // `toEnable` hides all four areas.
    for (Object* area : {pig, rhythm, core, flappy}) {
        if (area != nullptr) area->SetActive(area == toEnable);
    }
    const bool toPig = toEnable != nullptr && toEnable == pig;
    if (arcadeButton != nullptr) arcadeButton->SetActive(!toPig);
    if (coreButton != nullptr) coreButton->SetActive(toPig);

    if (pendingAnnouncement) StopRoutine(pendingAnnouncement);
    pendingAnnouncement = StartRoutine(AnnounceSceneChange());
}

Routine LevelManager::AnnounceSceneChange() {
    co_await EndOfFrame{};
    // Cleared before the event is raised, so that a listener that switches area starts a fresh
    // announcement and does not stop this running one.
    pendingAnnouncement = {};
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnGameplaySceneChanged.Raise();
}

Transform* LevelManager::ActiveLevel() const {
    // With no core root set CoreActive() holds, so this returns nullptr without looking at the
    // other areas.
    if (CoreActive()) return Core();
    if (PigActive()) return Pig();
    if (RhythmActive()) return Rhythm();
    return nullptr;
}
