// The coin-pile display behind the table: one row of piles per denomination, showing the coins
// the wallet holds when the remote setting "piles_enabled" is 1. It builds the rows, keeps the
// display moved to the row of the most valuable denomination held, and tells looted coins where
// to land (the top of their pile).
#pragma once

#include "core/coin_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/engine/transform.h"

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <vector>

class CoinPileManager;

class PileManager : public Behaviour {
public:
    static PileManager* Active() { return Singleton<PileManager>::Get(); }

    /// Coins in one full pile.
    int maxHeightPerPile = 100;
    /// Speed of a pile's fill change (5: a change takes 0.2 s).
    float fillSpeed = 5.0f;
    /// Height of one coin in a pile (world units).
    float yOffset = 0.25f;
    /// Local depth of the display at the first row.
    float startingZ = 10.85f;
    /// Depth step between the rows of two neighbouring denominations.
    float zOffsetBetweenPiles = 0.5f;
    /// Builds one denomination's row; its children are the pile slots.
    std::function<Object*()> pilePrefab;
    /// Builds one pile (an object with a PileUI).
    std::function<Object*()> pileSliderPrefab;

    const CoinData* lastDisplayedCoin = nullptr;
    int lastDisplayedCoinIndex = 0;
    std::map<const CoinData*, std::vector<Transform*>> coinPiles;
    std::map<const CoinData*, CoinPileManager*> coinPileManagers;

    int MaxCoinsPerPile() const { return maxHeightPerPile; }
    float FillSpeed() const { return fillSpeed; }
    const std::function<Object*()>& PileSliderPrefab() const { return pileSliderPrefab; }

    void Awake() override { Singleton<PileManager>::Register(this, SingletonPolicy::KeepFirst); }

    /// Builds one row per denomination, in ladder order.
    void Init(const std::vector<const CoinData*>& allCoins);
    /// Shows `coinAmount` coins of `relatedCoin`. `usedCoins` marks a spend; spent coins fly to
    /// `target` on render layer `layer` (no target: nothing flies; layer -1: the looted layer).
    void UpdateCoinPileAmount(const CoinData* relatedCoin, int coinAmount, bool instant,
                              bool usedCoins, Transform* target, int layer);
    /// The pile slot that the next coin of `coin` lands on when `availableCoins` are held.
    Transform* GetPileForCoin(int availableCoins, const CoinData* coin);
    /// The point on `pile` where the next coin lands when `availableCoins` are held.
    glm::vec3 GetTargetPositionForCoin(int availableCoins, Transform* pile) const;
    glm::vec3 GetTargetPositionForCoin(int availableCoins, const CoinData* coin);
    /// Kept for the remote switch: the piles stay as they are.
    void DisablePiles() {}

private:
    std::vector<const CoinData*> ladder;
};
