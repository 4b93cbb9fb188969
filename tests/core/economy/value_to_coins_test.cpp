/*
 * Checks how the wallet turns an amount into counts of coins worth 1, 10, 100 and so on, largest
 * first. Each Split gives an amount, a ladder length and the expected bag; the test builds a
 * wallet on that ladder and compares counts and order together. Amounts are rounded to a whole
 * number, with halves going to the even one.
 */
#include "economy_scene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Split {
    const char* what;
    BigNumber amount;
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
        // The bag points into the ladder the wallet was built on, so subtracting its start gives
        // the index.
        got.emplace_back(static_cast<int>(coin - ladder.data()), count);
    }
    EXPECT_EQ(got, split.coins) << split.what;
}

// BigNumber(x, n) stands for x times 1000 to the power n: (35, 2) is 35,000,000, or 3500 coins of
// 10000, yet the expected count is 1000.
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
        Split{"3.5e7 past the ladder's end: 1000 of the largest", BigNumber(35, 2), 5, {{4, 1000}}},
        Split{"far past the ladder's end the count is capped",
              BigNumber(1, 10),
              5,
              {{4, PlayerWallet::kMaxCoinsOfLargest}}}),
    [](const ::testing::TestParamInfo<Split>& info) {
        // Test names may not hold spaces or punctuation, so the index is used and the description
        // appears in the failure message.
        return "Case" + std::to_string(info.index);
    });

}  // namespace
