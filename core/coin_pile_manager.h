// One denomination's row of the coin-pile display: its piles, in child order, filled from left
// to right with the coins the wallet holds, a full pile at a time.
#pragma once

#include "platform/engine/behaviour.h"

#include <vector>

class PileUI;
class Transform;
struct CoinData;

class CoinPileManager : public Behaviour {
public:
    const CoinData* relatedCoin = nullptr;
    std::vector<PileUI*> piles;

    const CoinData* Coin() const { return relatedCoin; }

    /// Names the row after the coin and puts one pile on each of its slots (the children).
    void Init(const CoinData* coin);
    /// Shows `numOfCoins` (clamped to what the piles hold); `usedCoins` is not used.
    void UpdateNumberOfCoinsDisplayed(int numOfCoins, bool instant, bool usedCoins,
                                      Transform* target, int layer);
    /// Full piles first, then the rest on the next pile, then empty piles.
    void UpdatePilesLeftToRight(int numOfCoins, bool instant, Transform* target, int layer);
};
