// The coin piles in the real game, headless, with the remote switch on: one row per
// denomination behind the table, and after some play every row is headed for what the wallet
// holds.
#include "game_fixture.h"

#include "core/coin_pile_manager.h"
#include "core/pile_manager.h"
#include "core/pile_ui.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "scenes/autoplay_bot.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST_F(GameFixture, WithPilesOnTheRowsShowTheWallet) {
    remoteArguments = {"piles_enabled=1"};
    Boot();
    ASSERT_TRUE(PlayerCurrency::Active()->UsePiles);
    PileManager* piles = PileManager::Active();
    const PlayerWallet* wallet = PlayerWallet::Active();
    ASSERT_NE(piles, nullptr);
    ASSERT_EQ(piles->coinPileManagers.size(), wallet->AllCoinsSorted().size());

    AutoplayBot::Attach(*world);
    StepSeconds(20.0);
    int held = 0;
    for (const CoinData* coin : wallet->AllCoinsSorted()) {
        SCOPED_TRACE(coin->name);
        const CoinPileManager* row = piles->coinPileManagers.at(coin);
        float shown = 0.0f;
        for (const PileUI* pile : row->piles)
            shown += pile->targetFill * static_cast<float>(piles->MaxCoinsPerPile());
        const int capacity = piles->MaxCoinsPerPile() * static_cast<int>(row->piles.size());
        EXPECT_NEAR(shown, std::min(wallet->GetAvailableCoinsFor(coin), capacity), 0.01f);
        held += wallet->GetAvailableCoinsFor(coin);
    }
    EXPECT_GT(held, 0);
}
