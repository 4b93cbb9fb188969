/*
 * The hub that woke last takes the slot Instance() reads.
 */
#include "core/game_events_manager.h"

#include "platform/engine/object.h"

void GameEventsManager::Awake() {
    Singleton<GameEventsManager>::Register(this, SingletonPolicy::Overwrite);
    Object::DontDestroyOnLoad(gameObject());
}
