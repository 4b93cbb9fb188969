/*
 * Checks how a gold balance is held as coins from a ladder whose values rise tenfold, and how
 * those coins are stored, rebuilt, spent and flown to a target. With piles on, adding or using
 * money through the currency also changes the wallet's coin counts; with piles off no counts are
 * kept, and a deposit to a target takes its coins from the pool. Stored balances and coin counts
 * must be written before the first Step, which loads them. The parameterised part tests the split
 * into coins directly, on ladders of different lengths.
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
#include <utility>

namespace {

class Wallet : public EconomyScene {
protected:
    /// Piles on, first frame run (the wallet is loaded).
    void StartWithPiles() {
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
    currency->AddMoney(20, false);
    // 352 brings 3 hundreds, 5 tens and 2 ones, and 20 brings 2 more tens, so the tens reach 7.
    // Coins are added per loot, not recomputed from the total.
    EXPECT_EQ(Held(2), 3);
    EXPECT_EQ(Held(1), 7);
    EXPECT_EQ(Held(0), 2);
}

TEST_F(Wallet, AnInstantUpdateRebuildsTheCoinsFromTheBalanceAndStoresThem) {
    StartWithPiles();
    // A count that the balance cannot explain. The instant update must discard it and split 1200
    // afresh into one thousand and two hundreds.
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
    StepFrames(3);
    EXPECT_EQ(Held(2), 2);
    // The 3 tens held plus 5 in change. Coins and balance agree again: 2 x 100 + 8 x 10 = 280.
    EXPECT_EQ(Held(1), 8);
    EXPECT_EQ(Held(0), 0);
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(280));
}

TEST_F(Wallet, StoredCoinsThatMatchTheBalanceAreKept) {
    PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", 120);
    // 12 tens are worth exactly 120, so they are kept as stored, even though one hundred and two
    // tens would be fewer coins.
    Prefs::SetInt("PLAYER_WALLET_Silver_0", 12);
    StartWithPiles();
    EXPECT_EQ(Held(1), 12);
    EXPECT_EQ(Held(2), 0);
}

TEST_F(Wallet, StoredCoinsThatDoNotAddUpAreRebuiltFromTheBalance) {
    PPFS::SetAlphaN("PLAYER_GOLD_BALANCE", 120);
    // 3 tens are worth 30, not 120, so the stored split is dropped for one hundred and two tens,
    // and the new count of 2 overwrites the 3.
    Prefs::SetInt("PLAYER_WALLET_Silver_0", 3);
    StartWithPiles();
    EXPECT_EQ(Held(2), 1);
    EXPECT_EQ(Held(1), 2);
    EXPECT_EQ(Prefs::GetInt("PLAYER_WALLET_Silver_0"), 2);
}

TEST_F(Wallet, WithoutPilesADepositFliesItsCoinsFromTheBalanceToTheTarget) {
    LayerMask::ResetNames();  // names left by an earlier test of this program
    LayerMask::SetLayerName(20, "PigDeposit");
    std::vector<Object*> built;
    for (const CoinData& coin : ladder) {
        // The captured coin refers to an element of the ladder, not to a loop copy, so it stays
        // valid when the pool builds an object later.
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
    // The flight's starting point, set by hand because this test creates no balance display to
    // provide it.
    PlayerBalanceUI::CurrencyUI_WorldPos = {0.0f, 6.0f, 5.0f};
    Step();
    currency->AddMoney(100, false);

    currency->DepositMoney(21, &pig->transform());
    // The balance drops at once, before the coins have arrived.
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(79));
    ASSERT_EQ(built.size(), 1u);  // one coin at a time, 0.05 s apart
    EXPECT_EQ(built[0]->transform().Parent(), &lane->transform());
    EXPECT_EQ(built[0]->layer, 20);
    StepSeconds(1.0);
    // 21 is two tens and a one, so three objects are built in all, and each has gone back to the
    // pool by now.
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

namespace {

struct Split {
    const char* what;
    BigNumber amount;
    // Length of the ladder; the coin at index i is worth 10 to the power i.
    int denominations;
    /// (ladder index, count) in the order the bag holds them.
    std::vector<std::pair<int, int>> coins;
};

class ValueToCoins : public WorldFixture, public ::testing::WithParamInterface<Split> {};

TEST_P(ValueToCoins, SplitsIntoTheDecimalLadderLargestFirst) {
    const Split& split = GetParam();
    const std::vector<CoinData> ladder = Ladder(split.denominations);
    PlayerWallet* wallet = Object::Create("Wallet")->AddComponent<PlayerWallet>(Pointers(ladder));

    const CoinSpawnData bag = wallet->ValueToCoins(split.amount);

    std::vector<std::pair<int, int>> got;
    for (const auto& [coin, count] : bag.CoinToSpawnData) {
        // The bag's keys point into the ladder vector, so the pointer difference is the coin's
        // index.
        got.emplace_back(static_cast<int>(coin - ladder.data()), count);
    }
    EXPECT_EQ(got, split.coins) << split.what;
}

// Magnitudes count in thousands: (123.456789, 2) is 123456789, and (1.002, 2) is 1002000, one coin
// of index 6 and two of index 3. Halves round to the even neighbour. When the ladder is too short,
// its largest coin takes the excess: 12345 with three coins gives 123 hundreds, 4 tens and 5 ones.
// (1, 10) is 10^30, which would need 10^26 of the largest coin, more than an int can count, hence
// the cap.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ValueToCoins,
    ::testing::Values(
        Split{"352: hundreds, tens, ones in that order", 352, 5, {{2, 3}, {1, 5}, {0, 2}}},
        Split{"999.5 rounds to the even 1000", 999.5, 5, {{3, 1}}},
        Split{"2.5 rounds to the even 2", 2.5, 5, {{0, 2}}}, Split{"0.4 gives nothing", 0.4, 5, {}},
        Split{"zero gives nothing", 0, 5, {}}, Split{"a debt gives nothing", -250, 5, {}},
        Split{"(0.3, 1) is 300", BigNumber(0.3, 1), 5, {{2, 3}}},
        Split{"digits of a larger magnitude",
              BigNumber(123.456789, 2),
              10,
              {{8, 1}, {7, 2}, {6, 3}, {5, 4}, {4, 5}, {3, 6}, {2, 7}, {1, 8}, {0, 9}}},
        Split{"a fraction of a larger amount is dropped", BigNumber(1.0005, 1), 5, {{3, 1}}},
        Split{"zero digits are skipped", BigNumber(1.002, 2), 8, {{6, 1}, {3, 2}}},
        Split{"3.5e7 past the ladder's end: 3500 of the largest", BigNumber(35, 2), 5, {{4, 3500}}},
        Split{"past the ladder's end the rest goes down it", 12345, 3, {{2, 123}, {1, 4}, {0, 5}}},
        Split{"far past the ladder's end the count is capped",
              BigNumber(1, 10),
              5,
              {{4, PlayerWallet::kMaxCoinsOfLargest}}}),
    [](const ::testing::TestParamInfo<Split>& info) {
        return "Case" + std::to_string(info.index);
    });

}  // namespace
