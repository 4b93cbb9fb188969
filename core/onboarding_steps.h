// The onboarding's finished lessons as the store keeps them. The upgrades, the companions and the
// new-world window wait for them; the onboarding itself (which derives from this) writes them.
#pragma once

#include "platform/store/prefs.h"

struct OnboardingSteps {
    /// Whether the upgrade lesson is done (stored under "UPGRADES_OB").
    static bool UpgradesCompleted() { return Prefs::GetInt("UPGRADES_OB") == 1; }
    /// Whether the companion lesson is done (stored under "COMPANIONS_OB").
    static bool CompanionsCompleted() { return Prefs::GetInt("COMPANIONS_OB") == 1; }
    /// Whether the world lesson, the last step, is done (stored under "WORLD_OB").
    static bool WorldsCompleted() { return Prefs::GetInt("WORLD_OB") == 1; }
};
