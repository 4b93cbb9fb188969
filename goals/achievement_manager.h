// The achievement chains: goals that follow the lifetime statistics, complete and pay out. Built
// with the goals subsystem; until then the achievements window has nothing to refresh.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class AchievementManager : public Behaviour {
public:
    static AchievementManager* Active() { return Singleton<AchievementManager>::Get(); }

    void Awake() override {
        Singleton<AchievementManager>::Register(this, SingletonPolicy::KeepFirst);
    }

    /// Redraws every category of the achievements window and its notice wiggle.
    void UpdateUIs() {}
};
