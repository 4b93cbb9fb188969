// The game's icons, painted by code into a PixelCanvas: shaded coins with a rim and an embossed
// star, a key, a chest, a diamond, rating stars, the level-up arrow and a few collectible
// shapes. Every icon fills its canvas with a soft shadow below it.
#pragma once

#include <glm/vec4.hpp>

class PixelCanvas;

enum class ItemShape { Coin, Key, Chest, Diamond, Star, Arrow, Heart, Crown, Orb };

/// What tells one coin from another besides its colour: the number of sides of its edge (0 for
/// round) and the pips struck on its face (0 for none).
struct CoinMarks {
    int sides = 0;
    int pips = 0;
};

class SpriteArt {
public:
    /// An item icon in its main colour `primary` and its trim colour `secondary` (the chest's
    /// metal, the crown's jewels, the arrow on the level badge; unused by the others).
    static void DrawItem(PixelCanvas& canvas, ItemShape shape, glm::vec4 primary,
                         glm::vec4 secondary);
    /// A coin in `color` with its edge shape and pips.
    static void DrawCoin(PixelCanvas& canvas, glm::vec4 color, CoinMarks marks);
    /// A rating icon: 0 the best (a glowing gold star with sparkles), 1 a gold star, 2 a
    /// silver star, 3 a miss (a dull grey star). Other ranks draw as a miss.
    static void DrawRating(PixelCanvas& canvas, int rank);

    static constexpr glm::vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
    static constexpr glm::vec4 kSilver{0.8f, 0.84f, 0.9f, 1.0f};
    static constexpr glm::vec4 kWood{0.62f, 0.36f, 0.18f, 1.0f};
    static constexpr glm::vec4 kDiamond{0.35f, 0.85f, 1.0f, 1.0f};
    static constexpr glm::vec4 kLevelGreen{0.3f, 0.78f, 0.3f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
};
