// The onboarding's part of the game scene: the onboarding itself on the managers' object, and
// its hints on the main screen (under the windows), each pointing at the control of its step:
// the push button, the table where the coins land, the upgrades, missions, companions and map
// buttons, and the 2x value button. The map's travel to another world is the world hint's
// control: it completes the world step.
#pragma once

#include "ui/onboarding_hint.h"

#include <array>

struct GameSceneParts;
class Object;
class Onboarding;

class OnboardingSetup {
public:
    /// Object names of the hints, in the steps' order, then the 2x value ad's.
    static constexpr std::array<const char*, 7> kHintNames = {
        "Click Hint",      "Loot Hint",  "Upgrades Hint", "Missions Hint",
        "Companions Hint", "World Hint", "Reward Ad Hint"};

    /// Adds the onboarding and its hints to a game scene whose main screen, windows, companions
    /// and rewards are built.
    static Onboarding* Build(GameSceneParts& parts);
};
