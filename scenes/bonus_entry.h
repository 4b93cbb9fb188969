// The ways into the bonus levels: the arcade window with one card per level (its picture painted
// in the level's own colours and shapes), the three invitation windows (the daily rhythm bonus,
// the piggy bank, the flappy coin) that the time manager's promotions and the arcade open, and
// on the main screen the arcade button and the daily-bonus and flappy buttons beside the pig's.
#pragma once

#include <glm/vec2.hpp>

class Canvas;
class GUIManager;
class LevelManager;
class Object;

class BonusEntry {
public:
    /// The cards' pictures in the interface atlas.
    static constexpr const char* kPigPicture = "arcade_pig";
    static constexpr const char* kRhythmPicture = "arcade_rhythm";
    static constexpr const char* kFlappyPicture = "arcade_flappy";
    /// The arcade button's size and place from the screen's bottom right corner; the pig level's
    /// way back to the table takes the same place while the arcade button hides.
    static constexpr glm::vec2 kArcadeButtonSize{180.0f, 110.0f};
    static constexpr glm::vec2 kArcadeButtonPosition{-24.0f, 245.0f};

    /// Builds the windows into `gui` on `overlay`, the arcade button for `levels`, and the
    /// daily-bonus and flappy buttons under `bonusMenu` (the main-screen parts that close with
    /// the table).
    static void Build(Canvas& overlay, GUIManager& gui, LevelManager& levels, Object& bonusMenu);
};
