// The visual account of the gold balance: how many physical coins of each denomination the
// player holds. It splits any amount into coins of the decimal ladder (ValueToCoins), which is
// also how a push decides which coins drop. With the coin-pile display on (PlayerCurrency's
// UsePiles) the counts drive the piles behind the table, and spending takes coins from them.
#pragma once

#include "core/big_number.h"
#include "core/coin_data.h"
#include "core/coin_spawn_data.h"
#include "core/game_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <map>
#include <string>
#include <vector>

class Transform;

class PlayerWallet : public Behaviour {
public:
    static PlayerWallet* Active() { return Singleton<PlayerWallet>::Get(); }

    /// The most coins of the largest denomination one split hands out (an amount far beyond the
    /// ladder would otherwise ask for more coins than could ever be dropped or counted).
    static constexpr int kMaxCoinsOfLargest = 10000;

    /// `coins`: the ladder, ascending, the i-th worth 10^i (the game data's by default).
    explicit PlayerWallet(std::vector<const CoinData*> coins = GameData::SortedCoins());

    /// The denominations, ascending.
    std::vector<const CoinData*> coinData_sorted;
    /// Period of the repeated rebuild, in seconds (only when piles are on at creation).
    float resetInterval = 1.0f;
    /// Pause between coins flown out of the balance, in seconds.
    float useCoinSpawnInterval = 0.05f;
    /// Coins held per denomination.
    std::map<const CoinData*, int> availableCoins;
    /// Ladder index i -> the denomination worth 10^i.
    std::map<int, const CoinData*> coinsPowerOfTenEquiv;

    void Awake() override;

    /// Splits an amount into coins, largest denomination first. An amount of magnitude 0 is
    /// first rounded to whole gold (halves to the even neighbour); fractions of larger amounts
    /// are dropped. Beyond the largest coin, as many of it as the amount holds (at most
    /// kMaxCoinsOfLargest), then the rest down the ladder.
    CoinSpawnData ValueToCoins(BigNumber rawValue) const;
    void AddToWallet(const BigNumber& amount) { AddToWallet(ValueToCoins(amount)); }
    /// Adds the coins of the bag (piles on only) and shows them on the piles.
    void AddToWallet(const CoinSpawnData& data);
    /// Takes `amount` out of the coins: from the piles (giving change) when they are on; else,
    /// with a target, flies that many coins from the balance to it on render layer `layer`.
    void UseFromWallet(const BigNumber& amount, Transform* target, int layer);
    /// Reads the counts of `worldId` (piles on only); a wallet that does not add up to the
    /// balance is rebuilt from it.
    void LoadWallet(int worldId);
    /// Rebuilds the counts from the balance and stores them (piles on only).
    void ResetWallet();
    /// Stores every count for the current world (piles on only).
    void SaveWallet();
    int GetAvailableCoinsFor(const CoinData* coin) const;
    const std::vector<const CoinData*>& AllCoinsSorted() const { return coinData_sorted; }

    /// "PLAYER_WALLET_" + coin name + "_" + world id.
    static std::string PLAYER_WALLET_KEY(int worldId, const CoinData& coin);
    /// The landing effect of spent coins: the piggy bank's deposit effect while its area is
    /// shown, none otherwise.
    static ObjectTemplate DepositLandEffect();

private:
    static bool UsePiles();
    /// The pile form: takes coins from the largest denomination down, giving change.
    Routine UseFromWalletAsync(BigNumber amount, Transform* target, int layer);
    /// Flies the bag's coins one by one from the balance point to `target`.
    Routine UseFromWallet(CoinSpawnData data, Transform* target, int layer);
};
