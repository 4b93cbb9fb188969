// The rewards' part of the game scene: the 2x value timer with its button and countdown under
// the help button and its window, and the boost manager with its two offer buttons below that,
// down the left edge, with the collecting hand and the coin rain's corners.
//
// Units are canvas units of the 720x1280 overlay (y up), and world units for the table.
#pragma once

class BoostManager;
class Canvas;
class DoubleValueManager;
class GUIManager;
class Object;

struct RewardsParts {
    BoostManager* boosts = nullptr;
    DoubleValueManager* doubleValue = nullptr;
    /// The play screen's 2x value button.
    Object* doubleValueButton = nullptr;
};

class RewardsScreen {
public:
    /// Object names of the boost slot buttons ("Boost Button 0", …) and the 2x value button.
    static constexpr const char* kBoostButtonPrefix = "Boost Button ";
    static constexpr const char* kDoubleValueButton = "Double Value Button";

    /// Builds the managers on `managers`, their buttons and window on `overlay`, and the hand
    /// over the table under `coreArea`; the slot buttons are handed to `gui`.
    static RewardsParts Build(Canvas* overlay, Object* managers, Object* coreArea, GUIManager& gui);
};
