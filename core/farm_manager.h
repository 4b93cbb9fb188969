// A marker of the game scene's farm: nothing but its instance.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

class FarmManager : public Behaviour {
public:
    static FarmManager* Instance() { return Singleton<FarmManager>::Get(); }

    /// The first farm manager registers itself; a later one lives on unregistered.
    void Awake() override { Singleton<FarmManager>::Register(this, SingletonPolicy::KeepFirst); }
};
