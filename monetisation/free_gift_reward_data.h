// A gift of the daily login calendar and of the daily free-gift ad series: what it shows and
// what it pays when taken (gold worth push values, collectibles, special chests or diamonds
// dropped onto the table). Gifts are designer data, grouped in tiers: one tier per calendar day
// or per step of the ad series, from which each gift is drawn.
#pragma once

#include "core/big_number.h"
#include "platform/pool/pool.h"

#include <string>
#include <vector>

/// What a gift's template is, which decides how it is paid.
enum class FreeGiftRewardKind { Coin, Collectible, SpecialChest, Diamond };

struct FreeGiftRewardData {
    /// The icon, an item sprite of the atlas, shown as "<sprite=0>".
    std::string spriteAsset;
    ObjectTemplate rewardPrefab;
    FreeGiftRewardKind kind = FreeGiftRewardKind::Coin;
    /// Push values for coins; the count for the other kinds.
    BigNumber amountToSpawn{1.0};
};

struct FreeGiftRewardDataTier {
    std::vector<FreeGiftRewardData> rewards;
};
