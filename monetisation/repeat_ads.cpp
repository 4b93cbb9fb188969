#include "monetisation/repeat_ads.h"

#include "core/game_events_manager.h"
#include "core/i_collection.h"
#include "core/ppfs.h"
#include "core/sessions.h"
#include "core/spawn_manager.h"
#include "monetisation/i_free_gift_display.h"
#include "platform/engine/clock.h"
#include "platform/engine/hook.h"
#include "platform/engine/transform.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"

#include <fmt/format.h>
#include <algorithm>

namespace {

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

}  // namespace

void RepeatAds::Awake() {
    Singleton<RepeatAds>::Register(this, SingletonPolicy::KeepFirst);
}

void RepeatAds::Start() {
    InitializeCounter();
    if (IFreeGiftDisplay* gifts = Hook<IFreeGiftDisplay>::Get()) gifts->Init(adsToWatch);
    RefreshProgress();
    if (GameEventsManager* hub = GameEventsManager::Instance()) {
        hub->OnDailyReset.Subscribe(this, &RepeatAds::OnDailyReset);
    }
}

void RepeatAds::OnDestroy() {
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnDailyReset.UnsubscribeAll(this);
}

// -----------------------------------------------------------------------------------------------
// Today's counter
// -----------------------------------------------------------------------------------------------

void RepeatAds::InitializeCounter() {
    // The stored last logout is what the time manager loads on its first frame, so the order of
    // the two first frames does not matter.
    const DateTime lastLogout = PPFS::GetDateTime(Sessions::LAST_LOGIN_DATE);
    if (lastLogout.day == Clock::UtcNow().day) {
        adsWatched = Prefs::GetInt(REPEAT_ADS_COUNTER, 0);
    } else {
        adsWatched = 0;
        StoreCounter();
    }
}

void RepeatAds::OnDailyReset() {
    adsWatched = 0;
    StoreCounter();
    RefreshProgress();
}

void RepeatAds::StoreCounter() {
    Prefs::SetInt(REPEAT_ADS_COUNTER, adsWatched);
}

void RepeatAds::AdWatched() {
    ++adsWatched;
    StoreCounter();
    RefreshProgress();
}

void RepeatAds::RefreshProgress() {
    if (progressDisplay != nullptr) {
        progressDisplay->text = fmt::format("{}/{}", adsWatched, freeGiftRewards.size());
    }
}

// -----------------------------------------------------------------------------------------------
// Gifts
// -----------------------------------------------------------------------------------------------

const FreeGiftRewardDataTier* RepeatAds::Tier(int rewardTier) const {
    if (rewardTier < 0 || rewardTier >= static_cast<int>(freeGiftRewards.size()) ||
        freeGiftRewards[static_cast<size_t>(rewardTier)].rewards.empty()) {
        Log::Error("RepeatAds: no gifts in tier {}", rewardTier);
        return nullptr;
    }
    return &freeGiftRewards[static_cast<size_t>(rewardTier)];
}

const FreeGiftRewardData* RepeatAds::GetRewardById(int rewardTier, int id) const {
    const FreeGiftRewardDataTier* tier = Tier(rewardTier);
    if (tier == nullptr) return nullptr;
    if (id < 0 || id >= static_cast<int>(tier->rewards.size())) {
        Log::Error("RepeatAds: no gift {} in tier {}", id, rewardTier);
        return nullptr;
    }
    return &tier->rewards[static_cast<size_t>(id)];
}

const FreeGiftRewardData* RepeatAds::GetNewReward(int rewardTier, int& id) const {
    id = -1;
    const FreeGiftRewardDataTier* tier = Tier(rewardTier);
    if (tier == nullptr) return nullptr;
    const std::vector<FreeGiftRewardData>& rewards = tier->rewards;
    const auto isCollectible = [](const FreeGiftRewardData& reward) {
        return reward.kind == FreeGiftRewardKind::Collectible;
    };
    const int count = static_cast<int>(rewards.size());
    id = Random::Range(0, count);
    // A complete collection takes no more collectibles; a tier of nothing else keeps its draw,
    // which GiveReward pays in gold.
    if (CollectionComplete() && !std::all_of(rewards.begin(), rewards.end(), isCollectible)) {
        while (isCollectible(rewards[static_cast<size_t>(id)]))
            id = Random::Range(0, count);
    }
    return &rewards[static_cast<size_t>(id)];
}

void RepeatAds::GiveReward(const FreeGiftRewardData& reward) {
    StartRoutine(GiveRewardAsync(reward));
}

Routine RepeatAds::GiveRewardAsync(FreeGiftRewardData reward) {
    const double count = reward.amountToSpawn.ToDouble();
    switch (reward.kind) {
        case FreeGiftRewardKind::Coin:
            DropCoins(PushValue() * reward.amountToSpawn);
            co_return;
        case FreeGiftRewardKind::Collectible: {
            const ICollection* collection = Hook<ICollection>::Get();
            if (collection == nullptr) co_return;
            if (collection->IsComplete()) {
                DropCoins(PushValue() * reward.amountToSpawn *
                          static_cast<double>(collection->CollectionToMoneyMultiplier()));
                co_return;
            }
            const ObjectTemplate collectible = collection->GetRandomCollectibleNoChance();
            for (double i = 0; i < count; ++i) {
                if (SpawnManager* spawner = SpawnManager::Active()) {
                    spawner->SpawnObjectFromPipe(collectible, CoinSpawnPoint(), RandomRotation());
                }
                co_await WaitForSeconds(kSpawnDelay);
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
                co_await WaitForSeconds(kSpawnDelay);
            }
            co_return;
    }
}
