/*
 * Turns presses of the flap button into commands for the current run: the first press of a run
 * that is set up starts the round, and later ones flap the coin. The run's state is kept in the
 * manager, so each handler asks it before acting.
 */
#include "bonus/flappy_button.h"

#include "bonus/flappy_coin_manager.h"
#include "bonus/flappy_player.h"
#include "core/level_manager.h"
#include "platform/services/services.h"

void FlappyButton::Awake() {
    Singleton<FlappyButton>::Register(this, SingletonPolicy::KeepFirst);
}

void FlappyButton::OnDestroy() {
    BonusButton::OnDestroy();
    Singleton<FlappyButton>::Unregister(this);
}

FlappyCoinManager* FlappyButton::Manager() const {
    return manager != nullptr ? manager : FlappyCoinManager::Instance();
}

void FlappyButton::Press() {
    const LevelManager* levels = LevelManager::Instance();
    FlappyCoinManager* run = Manager();
    if (levels == nullptr || !levels->FlappyActive() || run == nullptr || !run->PlayerAlive())
        return;
    if (!run->Playing()) {
        run->StartRound();
        return;
    }
    // The press that starts the round has returned above, so it is not counted and leaves the cap
    // up.
    ++buttonPresses;
    Services::Haptics().LightImpact();
    CapDown();
    if (run->player != nullptr) run->player->Flap();
}

void FlappyButton::Lift() {
    const LevelManager* levels = LevelManager::Instance();
    const FlappyCoinManager* run = Manager();
    if (levels == nullptr || !levels->FlappyActive() || run == nullptr || !run->Playing()) return;
    CapUp();
}
