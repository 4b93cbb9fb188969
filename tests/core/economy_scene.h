// A running world with the event hub, a wallet on a short coin ladder and the currency: the
// smallest scene in which gold is earned, spent and split into coins.
#pragma once

#include "core/coin_data.h"
#include "core/game_data.h"
#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "core/sfx_manager.h"
#include "platform/engine/object.h"
#include "support/world_fixture.h"

#include <vector>

/// The first `count` denominations of the built-in ladder (1, 10, 100, ...).
inline std::vector<CoinData> Ladder(int count) {
    std::vector<CoinData> coins = GameData::BuiltInCoins();
    coins.resize(count);
    return coins;
}

inline std::vector<const CoinData*> Pointers(const std::vector<CoinData>& coins) {
    std::vector<const CoinData*> pointers;
    for (const CoinData& coin : coins)
        pointers.push_back(&coin);
    return pointers;
}

class EconomyScene : public WorldFixture {
protected:
    explicit EconomyScene(int denominations = 5) : ladder(Ladder(denominations)) {
        Object* root = Object::Create("Economy");
        hub = root->AddComponent<GameEventsManager>();
        wallet = root->AddComponent<PlayerWallet>(Pointers(ladder));
        currency = root->AddComponent<PlayerCurrency>();
        root->AddComponent<SFXManager>();
    }

    /// The ladder's coin worth 10^index.
    const CoinData* Coin(int index) const { return &ladder[index]; }

    std::vector<CoinData> ladder;
    GameEventsManager* hub;
    PlayerWallet* wallet;
    PlayerCurrency* currency;
};
