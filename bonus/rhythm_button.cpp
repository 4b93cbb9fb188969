/*
 * Turns press and release events into cap movement and a HitBeat call. PressingButton, shared by
 * the whole class, pairs them: a release moves the cap only after an accepted press.
 */
#include "bonus/rhythm_button.h"

#include "bonus/rhythm_manager.h"
#include "core/level_manager.h"
#include "core/loading_manager.h"

void RhythmButton::Awake() {
    Singleton<RhythmButton>::Register(this, SingletonPolicy::KeepFirst);
    PressingButton = false;
}

void RhythmButton::OnDestroy() {
    BonusButton::OnDestroy();
    // Has to precede Unregister, after which Active() would no longer be this button. Destroying a
    // duplicate leaves the shared flag alone.
    if (Active() == this) PressingButton = false;
    Singleton<RhythmButton>::Unregister(this);
}

bool RhythmButton::AcceptsPresses() const {
    const LevelManager* levels = LevelManager::Instance();
    return levels != nullptr && levels->RhythmActive() && !LoadingManager::IsLoading();
}

void RhythmButton::OnButtonDown() {
    if (!AcceptsPresses()) return;
    PressingButton = true;
    Push();
}

void RhythmButton::OnButtonUp() {
    if (!AcceptsPresses() || !PressingButton) return;
    PressingButton = false;
    Release();
}

void RhythmButton::Push() {
    CapDown();
    RhythmManager* rhythm = manager != nullptr ? manager : RhythmManager::Instance();
    if (rhythm != nullptr) rhythm->HitBeat();
}

void RhythmButton::Release() {
    CapUp();
}
