// A gift of the daily login calendar and of the daily free-gift ad series: what it shows and
// what it pays when taken (gold worth push values, collectibles, special chests or diamonds
// dropped onto the table). Gifts are designer data (data/daily_gifts.json), grouped in tiers:
// one tier per calendar day or per step of the ad series, from which each gift is drawn.
#pragma once

#include "core/big_number.h"
#include "platform/engine/routine.h"
#include "platform/pool/pool.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What a gift's template is, which decides how it is paid.
enum class FreeGiftRewardKind { Coin, Collectible, SpecialChest, Diamond };

struct FreeGiftRewardData {
    /// The icon, an item sprite of the atlas, shown as "<sprite=0>" (empty: the gold coin).
    std::string spriteAsset;
    ObjectTemplate rewardPrefab;
    FreeGiftRewardKind kind = FreeGiftRewardKind::Coin;
    /// Push values for coins; the count for the other kinds.
    BigNumber amountToSpawn{1.0};
};

struct FreeGiftRewardDataTier {
    std::vector<FreeGiftRewardData> rewards;
};

/// The gift tiers of both calendars, read from data/daily_gifts.json (again on a reload).
struct FreeGiftData {
    static constexpr std::string_view kFileName = "daily_gifts.json";

    /// One tier per day of the login calendar (seven).
    std::vector<FreeGiftRewardDataTier> loginTiers;
    /// One tier per gift of the daily ad series (three).
    std::vector<FreeGiftRewardDataTier> freeGiftTiers;

    static constexpr int kLoginDays = 7;
    static constexpr int kFreeGifts = 3;

    static FreeGiftData BuiltIn();
    /// A damaged file or tier gets one error line and the built-in tiers.
    static FreeGiftData Load(const std::filesystem::path& file);
    static const FreeGiftData& Get();
};

/// The gift `id` of tier `rewardTier`, or nullptr after one error line naming `owner`.
const FreeGiftRewardData* GiftById(const std::vector<FreeGiftRewardDataTier>& tiers, int rewardTier,
                                   int id, std::string_view owner);
/// Draws a gift of `rewardTier` uniformly (its index in `id`). While the collection is complete
/// a collectible is drawn again, unless the tier holds nothing else. nullptr (id -1) after one
/// error line for a tier that does not exist or is empty.
const FreeGiftRewardData* DrawGift(const std::vector<FreeGiftRewardDataTier>& tiers, int rewardTier,
                                   int& id, std::string_view owner);
/// Pays a gift onto the table: one loot of gold, or its pieces dropped one by one from the pipe
/// `spawnDelay` seconds apart. A collectible without a collection to draw from, or with the
/// collection complete, pays gold instead.
Routine PayGift(FreeGiftRewardData reward, float spawnDelay);
