// The achievement chains: goals that follow the lifetime statistics, complete and pay out. Built
// with the goals subsystem; until then the achievements window has nothing to refresh.
#pragma once

#include "core/game_events_manager.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class AchievementManager : public Behaviour {
public:
    static AchievementManager* Active() { return Singleton<AchievementManager>::Get(); }

    void Awake() override {
        Singleton<AchievementManager>::Register(this, SingletonPolicy::KeepFirst);
    }
    void Start() override {
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnAchievementsWindowOpened.Subscribe(this, &AchievementManager::UpdateUIs);
    }
    void OnDestroy() override {
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnAchievementsWindowOpened.Unsubscribe(this, &AchievementManager::UpdateUIs);
    }

    /// Redraws every category of the achievements window and its notice wiggle.
    void UpdateUIs() {}
};
