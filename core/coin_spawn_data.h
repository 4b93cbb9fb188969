// A bag of coins to drop or to hold: denomination -> count, in the order the denominations were
// first added (the spawner drops them in that order, largest first after a split).
#pragma once

#include "core/coin_data.h"

#include <utility>
#include <vector>

class Object;

struct CoinSpawnData {
    std::vector<std::pair<const CoinData*, int>> CoinToSpawnData;

    /// Adds `amount` coins of `coin`, inserting the denomination at the end when it is new.
    void AddCoinToSpawn(const CoinData* coin, int amount = 1);
    /// What the coins of the bag are worth together.
    BigNumber TotalValue() const;
};

/// A coin that was dropped on the table, with its denomination.
struct SpawnedCoin {
    Object* SpawnedObject = nullptr;
    const CoinData* RelatedData = nullptr;
};
