/*
 * Collects coins as one counted entry per denomination and adds up their worth.
 */
#include "core/coin_spawn_data.h"

void CoinSpawnData::AddCoinToSpawn(const CoinData* coin, int amount) {
    for (auto& [held, count] : CoinToSpawnData) {
        // Records are matched by address, so an equal copy would get its own entry.
        if (held == coin) {
            count += amount;
            return;
        }
    }
    CoinToSpawnData.emplace_back(coin, amount);
}

BigNumber CoinSpawnData::TotalValue() const {
    BigNumber total;
    for (const auto& [coin, count] : CoinToSpawnData)
        total += coin->rawValue * static_cast<double>(count);
    return total;
}
