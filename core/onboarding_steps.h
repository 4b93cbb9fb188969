// The onboarding's lessons as the store keeps them: the six steps in their fixed order, each
// done when its key holds 1. The upgrades, the companions, the new-world window and the feature
// reveal ask these; the onboarding itself (which derives from this) writes them.
#pragma once

#include <array>
#include <string_view>

struct OnboardingSteps {
    /// The steps in the order a new player meets them; each name is also its store key.
    static constexpr std::array<std::string_view, 6> OB_ORDER = {
        "CLICK_OB", "LOOT_OB", "UPGRADES_OB", "MISSION_OB", "COMPANIONS_OB", "WORLD_OB"};
    /// The key of the hint that points at the 2x value ad, outside the order.
    static constexpr std::string_view REWARDAD_OB = "REWARDADS_ONBOARDING";

    static constexpr std::string_view CLICK_OB() { return OB_ORDER[0]; }
    static constexpr std::string_view LOOT_OB() { return OB_ORDER[1]; }
    static constexpr std::string_view UPGRADES_OB() { return OB_ORDER[2]; }
    static constexpr std::string_view MISSION_OB() { return OB_ORDER[3]; }
    static constexpr std::string_view COMPANIONS_OB() { return OB_ORDER[4]; }
    static constexpr std::string_view WORLD_OB() { return OB_ORDER[5]; }

    /// Whether every step before `key` is done (always for the first step); false for a key that
    /// is not a step. Whether `key` itself is done does not matter.
    static bool IsReady(std::string_view key);
    /// Marks `key` done in the store.
    static void SetStatus(std::string_view key);
    /// Whether `key` is done in the store.
    static bool GetStatus(std::string_view key);

    /// Whether the upgrade lesson is done.
    static bool UpgradesCompleted() { return GetStatus(UPGRADES_OB()); }
    /// Whether the companion lesson is done.
    static bool CompanionsCompleted() { return GetStatus(COMPANIONS_OB()); }
    /// Whether the world lesson, the last step, is done.
    static bool WorldsCompleted() { return GetStatus(WORLD_OB()); }

    /// Whether a step is closed to completion: the step before it is not done yet, or it is done.
    static bool PushUnavailable() { return GetStatus(CLICK_OB()); }
    static bool LootUnavailable() { return Unavailable(1); }
    static bool UpgradesUnavailable() { return Unavailable(2); }
    static bool MissionsUnavailable() { return Unavailable(3); }
    static bool CompanionsUnavailable() { return Unavailable(4); }
    static bool WorldsUnavailable() { return Unavailable(5); }

    /// The number of steps done, counted in order (the open step's index; 6 when all are done).
    static int StepsDone();

private:
    static bool Unavailable(int step) {
        return !GetStatus(OB_ORDER[step - 1]) || GetStatus(OB_ORDER[step]);
    }
};
