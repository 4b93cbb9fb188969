/*
 * Turns the designers' gift file into tiers of gifts, picks a gift from a tier and pays it onto
 * the table. Load starts from the built-in tiers and replaces each calendar's list only if
 * ReadTiers accepts it, so one bad list leaves the other in use. DrawGift picks at random and
 * hands back an index, and GiftById finds a gift again by tier and index. PayGift is a coroutine
 * that looks the spawning managers up for each piece, since its waits can outlast a scene.
 */
#include "monetisation/free_gift_reward_data.h"

#include "core/data_fields.h"
#include "core/data_path.h"
#include "core/data_readers.h"
#include "core/i_collection.h"
#include "core/spawn_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "progression/upgrade_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <utility>

namespace {

// The exact spelling of each kind in the file. The comparison is case-sensitive, so "coin" is
// refused.
constexpr std::array<std::pair<FreeGiftRewardKind, std::string_view>, 4> kKindNames{{
    {FreeGiftRewardKind::Coin, "Coin"},
    {FreeGiftRewardKind::Collectible, "Collectible"},
    {FreeGiftRewardKind::SpecialChest, "SpecialChest"},
    {FreeGiftRewardKind::Diamond, "Diamond"},
}};

FreeGiftRewardData Gift(FreeGiftRewardKind kind, double amount, std::string sprite = {}) {
    FreeGiftRewardData gift;
    gift.kind = kind;
    gift.amountToSpawn = BigNumber(amount);
    gift.spriteAsset = std::move(sprite);
    return gift;
}

std::optional<FreeGiftRewardData> ReadGift(const nlohmann::json& record,
                                           const std::string& context) {
    DataFields fields(record, context);
    if (!fields.IsObject()) return std::nullopt;
    FreeGiftRewardData gift;
    const nlohmann::json* kind = fields.Find("kind");
    const auto named = std::find_if(kKindNames.begin(), kKindNames.end(), [&](const auto& entry) {
        return kind != nullptr && kind->is_string() && kind->get<std::string>() == entry.second;
    });
    if (named == kKindNames.end()) {
        fields.Reject("kind", "not a gift kind", "the gift left out");
        return std::nullopt;
    }
    gift.kind = named->first;
    double amount = 0.0;
    fields.Require("amount", amount);
    // Written as a negated test so that NaN is refused along with zero and negatives; an amount
    // left unset stays 0 and is refused too.
    if (!(amount > 0.0)) {
        fields.Reject("amount", "must be above 0", "the gift left out");
        return std::nullopt;
    }
    gift.amountToSpawn = BigNumber(amount);
    if (fields.Find("sprite") != nullptr) ReadText(fields, "sprite", gift.spriteAsset);
    fields.ReportUnknownFields();
    return gift;
}

/// `count` tiers of at least one gift each, or nothing after one error line.
std::optional<std::vector<FreeGiftRewardDataTier>> ReadTiers(DataFields& fields,
                                                             std::string_view name, int count) {
    const nlohmann::json* list = fields.Find(name);
    // The count must match exactly, because a tier's position in the list is its calendar day or
    // its step in the series.
    if (list == nullptr || !list->is_array() || static_cast<int>(list->size()) != count) {
        fields.Reject(name, fmt::format("needs {} tiers", count), "the built-in gifts");
        return std::nullopt;
    }
    std::vector<FreeGiftRewardDataTier> tiers(static_cast<size_t>(count));
    for (size_t t = 0; t < list->size(); ++t) {
        const nlohmann::json& tier = (*list)[t];
        const std::string context = fields.Context(name) + "[" + std::to_string(t) + "]";
        // A tier that is not an array skips this loop and so ends up empty. Refused gifts leave no
        // gap: if entry 0 of the file is refused, entry 1 gets id 0.
        for (size_t g = 0; tier.is_array() && g < tier.size(); ++g) {
            if (std::optional<FreeGiftRewardData> gift =
                    ReadGift(tier[g], context + "[" + std::to_string(g) + "]"))
                tiers[t].rewards.push_back(std::move(*gift));
        }
        // One empty tier discards the whole list, since it would leave DrawGift nothing to draw on
        // that day or step.
        if (tiers[t].rewards.empty()) {
            Log::Error("{}: no usable gift; using the built-in gifts", context);
            return std::nullopt;
        }
    }
    return tiers;
}

/// The gifts' own random stream: drawing a gift leaves the game's shared one (coins, pickups,
/// runners) alone, so the table plays the same with or without the calendars, and seeded runs
/// draw the same gifts.
int DrawIndex(int count) {
    static std::mt19937 stream(0x51f7c0deu);
    // Both bounds are inclusive, so a count of 3 gives 0, 1 or 2. The count must be at least 1,
    // which Tier ensures for DrawGift by refusing empty tiers.
    return std::uniform_int_distribution<int>(0, count - 1)(stream);
}

bool CollectionComplete() {
    const ICollection* collection = Hook<ICollection>::Get();
    return collection != nullptr && collection->IsComplete();
}

/// Where gifts come out: the pipe's mouth (the origin without a spawner target).
glm::vec3 CoinSpawnPoint() {
    const SpawnManager* spawner = SpawnManager::Active();
    const Transform* target = spawner != nullptr ? spawner->GetSpawnTarget() : nullptr;
    return target != nullptr ? target->Position() : glm::vec3(0.0f);
}

BigNumber PushValue() {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    return upgrades != nullptr ? upgrades->GetCurrentPushValue() : BigNumber();
}

void DropCoins(const BigNumber& amount) {
    if (SpawnManager* spawner = SpawnManager::Active()) spawner->SpawnSpecificRawAmount(amount);
}

const FreeGiftRewardDataTier* Tier(const std::vector<FreeGiftRewardDataTier>& tiers, int rewardTier,
                                   std::string_view owner) {
    if (rewardTier < 0 || rewardTier >= static_cast<int>(tiers.size()) ||
        tiers[static_cast<size_t>(rewardTier)].rewards.empty()) {
        Log::Error("{}: no gifts in tier {}", owner, rewardTier);
        return nullptr;
    }
    return &tiers[static_cast<size_t>(rewardTier)];
}

}  // namespace

FreeGiftData FreeGiftData::BuiltIn() {
    FreeGiftData data;
    // Day 0 offers 50 push values and day 6 offers 350. The chest count uses integer division: 1
    // for days 0 to 2, 2 for days 3 to 5 and 3 for day 6.
    for (int day = 0; day < kLoginDays; ++day) {
        data.loginTiers.push_back(
            {{Gift(FreeGiftRewardKind::Coin, 50.0 * (day + 1)),
              Gift(FreeGiftRewardKind::SpecialChest, 1.0 + day / 3, "icon_special_chest")}});
    }
    for (int gift = 0; gift < kFreeGifts; ++gift) {
        data.freeGiftTiers.push_back({{Gift(FreeGiftRewardKind::Coin, 20.0 * (gift + 1)),
                                       Gift(FreeGiftRewardKind::Diamond, 1.0, "icon_diamond")}});
    }
    return data;
}

FreeGiftData FreeGiftData::Load(const std::filesystem::path& file) {
    const std::optional<nlohmann::json> json = ReadJsonObject(file, "the built-in gifts");
    if (!json) return BuiltIn();
    DataFields fields(*json, kFileName);
    std::optional<std::vector<FreeGiftRewardDataTier>> login =
        ReadTiers(fields, "login", kLoginDays);
    std::optional<std::vector<FreeGiftRewardDataTier>> gifts =
        ReadTiers(fields, "freeGifts", kFreeGifts);
    fields.ReportUnknownFields();
    FreeGiftData data = BuiltIn();
    if (login) data.loginTiers = std::move(*login);
    if (gifts) data.freeGiftTiers = std::move(*gifts);
    return data;
}

const FreeGiftData& FreeGiftData::Get() {
    return DesignerFile<FreeGiftData>().Get();
}

// The pointer leads into `tiers` and is good only while that vector stays unchanged. An id of -1,
// as left by a failed draw, gives nullptr.
const FreeGiftRewardData* GiftById(const std::vector<FreeGiftRewardDataTier>& tiers, int rewardTier,
                                   int id, std::string_view owner) {
    const FreeGiftRewardDataTier* tier = Tier(tiers, rewardTier, owner);
    if (tier == nullptr) return nullptr;
    if (id < 0 || id >= static_cast<int>(tier->rewards.size())) {
        Log::Error("{}: no gift {} in tier {}", owner, id, rewardTier);
        return nullptr;
    }
    return &tier->rewards[static_cast<size_t>(id)];
}

const FreeGiftRewardData* DrawGift(const std::vector<FreeGiftRewardDataTier>& tiers, int rewardTier,
                                   int& id, std::string_view owner) {
    id = -1;
    const FreeGiftRewardDataTier* tier = Tier(tiers, rewardTier, owner);
    if (tier == nullptr) return nullptr;
    const std::vector<FreeGiftRewardData>& rewards = tier->rewards;
    const auto isCollectible = [](const FreeGiftRewardData& reward) {
        return reward.kind == FreeGiftRewardKind::Collectible;
    };
    const int count = static_cast<int>(rewards.size());
    id = DrawIndex(count);
    // A complete collection takes no more collectibles; a tier of nothing else keeps its draw,
    // which is paid in gold.
    if (CollectionComplete() && !std::all_of(rewards.begin(), rewards.end(), isCollectible)) {
        // The loop ends because the check above found at least one gift of another kind. Redrawing
        // keeps the rest equally likely: with a coin, a collectible and a chest, coin and chest
        // each come out half the time.
        while (isCollectible(rewards[static_cast<size_t>(id)]))
            id = DrawIndex(count);
    }
    return &rewards[static_cast<size_t>(id)];
}

// The gift is taken by value: a coroutine keeps its own copy across waits, while a pointer from
// DrawGift could go stale if the tiers are replaced.
Routine PayGift(FreeGiftRewardData reward, float spawnDelay) {
    const double count = reward.amountToSpawn.ToDouble();
    switch (reward.kind) {
        case FreeGiftRewardKind::Coin:
            DropCoins(PushValue() * reward.amountToSpawn);
            co_return;
        case FreeGiftRewardKind::Collectible: {
            const ICollection* collection = Hook<ICollection>::Get();
            if (collection == nullptr) {
                DropCoins(PushValue() * reward.amountToSpawn);
                co_return;
            }
            // Checked again here because the collection may have been completed since the draw,
            // and because DrawGift can return a collectible from a tier of nothing else.
            if (collection->IsComplete()) {
                DropCoins(PushValue() * reward.amountToSpawn *
                          static_cast<double>(collection->CollectionToMoneyMultiplier()));
                co_return;
            }
            // Drawn once, so a gift of several collectibles drops the same one each time. The
            // collection pointer is not used after this, so it need not survive the waits.
            const ObjectTemplate collectible = collection->GetRandomCollectibleNoChance();
            // The count is compared as a double, so a fraction rounds up: 2.5 gives i = 0, 1 and
            // 2, three pieces.
            for (double i = 0; i < count; ++i) {
                // Looked up for each piece, as the spawner can change during a wait; without one
                // the piece is skipped but the wait still runs.
                if (SpawnManager* spawner = SpawnManager::Active()) {
                    spawner->SpawnObjectFromPipe(collectible, CoinSpawnPoint(), RandomRotation());
                }
                co_await WaitForSeconds(spawnDelay);
            }
            co_return;
        }
        case FreeGiftRewardKind::SpecialChest:
        case FreeGiftRewardKind::Diamond:
            for (double i = 0; i < count; ++i) {
                if (UpgradeManager* upgrades = UpgradeManager::Active()) {
                    if (reward.kind == FreeGiftRewardKind::SpecialChest) {
                        upgrades->SpawnSpecialChest(CoinSpawnPoint());
                    } else {
                        upgrades->SpawnDiamond(CoinSpawnPoint());
                    }
                }
                // The wait also follows the last piece, so the routine ends `spawnDelay` seconds
                // after it.
                co_await WaitForSeconds(spawnDelay);
            }
            co_return;
    }
}
