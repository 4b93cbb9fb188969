// The coin-pile display of the game scene: the rows of piles behind the far end of the table,
// one per denomination, eight piles a row; the display only fills when piles are on.
#pragma once

class Object;
class PileManager;

class PileDisplay {
public:
    /// Piles in one row, and the gap between two of them (world units).
    static constexpr int kPilesPerRow = 8;
    static constexpr float kPileSpacing = 1.1f;
    /// Radius of a pile's stack and the height of one coin in it (world units).
    static constexpr float kPileRadius = 0.3f;
    static constexpr float kCoinHeight = 0.05f;
    /// The front row's place: on a shelf just behind the table's far wall, as high as the wall
    /// (world units).
    static constexpr float kDepth = 7.9f;
    static constexpr float kShelfHeight = 1.5f;

    /// The display with its pile manager under `coreArea`, before the scene's first frame.
    static PileManager* Build(Object* coreArea);
};
