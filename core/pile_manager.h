// The coin-pile display behind the table: one row of piles per denomination, showing the coins
// the wallet holds when the remote setting "piles_enabled" is 1. The rows, their fill animation
// and the flying coins of a spend are built with the pile display itself; until then the wallet's
// calls land here and show nothing.
#pragma once

#include "core/coin_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/engine/transform.h"

#include <glm/vec3.hpp>

#include <vector>

class PileManager : public Behaviour {
public:
    static PileManager* Active() { return Singleton<PileManager>::Get(); }

    void Awake() override { Singleton<PileManager>::Register(this, SingletonPolicy::KeepFirst); }

    /// Builds one row per denomination, in ladder order.
    void Init(const std::vector<const CoinData*>& allCoins) { (void)allCoins; }
    /// Shows `coinAmount` coins of `relatedCoin`. `usedCoins` marks a spend; spent coins fly to
    /// `target` on render layer `layer` (no target: nothing flies; layer -1: the looted layer).
    void UpdateCoinPileAmount(const CoinData* relatedCoin, int coinAmount, bool instant,
                              bool usedCoins, Transform* target, int layer) {
        (void)relatedCoin, (void)coinAmount, (void)instant, (void)usedCoins, (void)target,
            (void)layer;
    }
    /// The pile slot that the next coin of `coin` lands on when `availableCoins` are held.
    Transform* GetPileForCoin(int availableCoins, const CoinData* coin) {
        (void)availableCoins, (void)coin;
        return nullptr;
    }
    /// The point on `pile` where the next coin lands when `availableCoins` are held.
    glm::vec3 GetTargetPositionForCoin(int availableCoins, Transform* pile) {
        (void)availableCoins;
        return pile != nullptr ? pile->Position() : glm::vec3(0.0f);
    }
};
