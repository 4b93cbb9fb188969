// The onboarding: six steps (push, loot, buy an upgrade, claim a mission, level a companion, go
// to the next world) shown one hint at a time. The hints are built with the onboarding itself;
// the completion queries read the stored steps already.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/store/prefs.h"

class Onboarding : public Behaviour {
public:
    static Onboarding* Instance() { return Singleton<Onboarding>::Get(); }

    void Awake() override { Singleton<Onboarding>::Register(this, SingletonPolicy::Overwrite); }

    /// Whether the upgrade lesson is done (stored under "UPGRADES_OB").
    static bool UpgradesCompleted() { return Prefs::GetInt("UPGRADES_OB") == 1; }
    /// Whether the companion lesson is done (stored under "COMPANIONS_OB").
    static bool CompanionsCompleted() { return Prefs::GetInt("COMPANIONS_OB") == 1; }
    /// Whether the world lesson, the last step, is done (stored under "WORLD_OB").
    static bool WorldsCompleted() { return Prefs::GetInt("WORLD_OB") == 1; }
};
