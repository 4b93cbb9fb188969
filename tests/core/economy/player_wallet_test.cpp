/*
 * Checks that the coins held in the wallet stay in step with the gold balance while gold is
 * earned, spent, deposited and reloaded. The currency changes the balance and, with UsePiles on,
 * the wallet's coin counts follow; the counts are also kept in the preferences under a key per
 * coin and world. Coin(0) to Coin(4) are worth 1, 10, 100, 1000 and 10000.
 */
#include "economy_scene.h"

#include "core/lootable_currency.h"
#include "core/player_balance_ui.h"
#include "core/ppfs.h"
#include "platform/engine/transform.h"
#include "platform/physics/layer_mask.h"
#include "platform/pool/pool.h"
#include "platform/store/prefs.h"

#include <glm/glm.hpp>

#include <vector>

#include <gtest/gtest.h>

namespace {

class Wallet : public EconomyScene {
protected:
    /// Piles on, first frame run (the wallet is loaded).
    void StartWithPiles() {
        // This must come before the first step, because the wallet loads its coins in that frame.
        currency->UsePiles = true;
        Step();
    }
    int Held(int index) const { return wallet->GetAvailableCoinsFor(Coin(index)); }
};

TEST_F(Wallet, WithoutPilesNoCoinsAreCounted) {
    Step();
    currency->AddMoney(352, false);
    wallet->SaveWallet();
    EXPECT_EQ(Held(2), 0);
    EXPECT_FALSE(Prefs::HasKey("PLAYER_WALLET_Gold_0"));
}

TEST_F(Wallet, LootedGoldAddsItsCoins) {
    StartWithPiles();
    currency->AddMoney(352, false);
    // 352 gives 3 hundreds, 5 tens and 2 ones; 20 then brings the tens to 7.
    currency->AddMoney(20, false);
    EXPECT_EQ(Held(2), 3);
    EXPECT_EQ(Held(1), 7);
    EXPECT_EQ(Held(0), 2);
}

TEST_F(Wallet, AnInstantUpdateRebuildsTheCoinsFromTheBalanceAndStoresThem) {
    StartWithPiles();
    // Nine coins of 10000 that the balance does not back. They vanish only if the counts are
    // rebuilt from the 1200, not if coins are merely added.
    wallet->availableCoins[Coin(4)] = 9;
    currency->AddMoney(1200, true);
    EXPECT_EQ(Held(4), 0);
    EXPECT_EQ(Held(3), 1);
    EXPECT_EQ(Held(2), 2);
    EXPECT_EQ(Prefs::GetInt("PLAYER_WALLET_Platinum_0"), 1);
    EXPECT_EQ(Prefs::GetInt("PLAYER_WALLET_Gold_0"), 2);
}

TEST_F(Wallet, SpendingFromPilesTakesCoinsAndGivesChange) {
    StartWithPiles();
    currency->AddMoney(530, false);
    ASSERT_EQ(Held(2), 5);
    ASSERT_EQ(Held(1), 3);

    currency->UseMoney(250);
    // 3 hundreds taken (50 too many, no change possible in hundreds), then 5 tens back.
    EXPECT_EQ(Held(2), 2);
    // The change arrives over the next frames: 2 hundreds and 3 + 5 tens make the 280 left of 530.
    StepFrames(3);
    EXPECT_EQ(Held(2), 2);
    EXPECT_EQ(Held(1), 8);
    EXPECT_EQ(Held(0), 0);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(280));
}

TEST_F(Wallet, StoredCoinsThatMatchTheBalanceAreKept) {
    PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", 120);
    // 12 tens make 120, so they are kept although a fresh split would give 1 hundred and 2 tens.
    Prefs::SetInt("PLAYER_WALLET_Silver_0", 12);
    StartWithPiles();
    EXPECT_EQ(Held(1), 12);
    EXPECT_EQ(Held(2), 0);
}

TEST_F(Wallet, StoredCoinsThatDoNotAddUpAreRebuiltFromTheBalance) {
    PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", 120);
    // 3 tens make 30, not 120, so the stored count is discarded and overwritten.
    Prefs::SetInt("PLAYER_WALLET_Silver_0", 3);
    StartWithPiles();
    EXPECT_EQ(Held(2), 1);
    EXPECT_EQ(Held(1), 2);
    EXPECT_EQ(Prefs::GetInt("PLAYER_WALLET_Silver_0"), 2);
}

TEST_F(Wallet, WithoutPilesADepositFliesItsCoinsFromTheBalanceToTheTarget) {
    LayerMask::SetLayerName(20, "PigDeposit");
    std::vector<Object*> built;
    for (const CoinData& coin : ladder) {
        Pool::RegisterTemplate(coin.prefab.name, [&built, &coin] {
            Object* object = Object::Create(coin.name);
            object->AddComponent<LootableCurrency>()->data = &coin;
            built.push_back(object);
            return object;
        });
    }
    Object* lane = Object::Create("Lane");
    Object* pig = Object::Create("Pig", lane);
    pig->transform().SetPosition({4.0f, -2.0f, 8.0f});
    PlayerBalanceUI::CurrencyUI_WorldPos = {0.0f, 6.0f, 5.0f};
    Step();
    currency->AddMoney(100, false);

    // 21 splits into two tens and a one. The balance drops at once, before the coins have landed.
    currency->DepositMoney(21, &pig->transform());
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(79));
    ASSERT_EQ(built.size(), 1u);  // one coin at a time, 0.05 s apart
    EXPECT_EQ(built[0]->transform().Parent(), &lane->transform());
    EXPECT_EQ(built[0]->layer, 20);
    StepSeconds(1.0);
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(Pool::DespawnedCount("Silver Coin"), 2);
    EXPECT_EQ(Pool::DespawnedCount("Bronze Coin"), 1);
    EXPECT_LT(glm::distance(built[2]->transform().Position(), pig->transform().Position()), 1e-4f);
    LayerMask::ResetNames();
}

TEST_F(Wallet, KeysNameTheCoinAndTheWorld) {
    EXPECT_EQ(PlayerWallet::PLAYER_WALLET_KEY(3, *Coin(2)), "PLAYER_WALLET_Gold_3");
    EXPECT_EQ(PlayerCurrency::TOTAL_PRESSES_KEY(3), "TOTAL_BUTTON_PRESSES_3");
}

}  // namespace
