// The daily series of free-gift ads: three gifts a day, each taken by watching a rewarded
// video, in order. It counts today's watched gift ads (starting over at each daily reset), draws
// each step's gift from its tier and pays the gift onto the table.
#pragma once

#include "monetisation/free_gift_reward_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <string_view>
#include <vector>

class Text;

class RepeatAds : public Behaviour {
public:
    static RepeatAds* Instance() { return Singleton<RepeatAds>::Get(); }

    /// Free-gift ads watched today.
    static constexpr std::string_view REPEAT_ADS_COUNTER = "REPEAT_ADS_COUNTER";
    /// Seconds between two pieces of a gift dropped one by one.
    static constexpr float kSpawnDelay = 0.5f;

    int adsToWatch = 3;
    /// Gift candidates, one tier per step of the series.
    std::vector<FreeGiftRewardDataTier> freeGiftRewards;
    /// Shows "watched/tiers".
    Text* progressDisplay = nullptr;
    int adsWatched = 0;

    void Awake() override;
    /// The counter, the gift buttons, the progress text and the daily reset.
    void Start() override;
    void OnDestroy() override;

    int AdsLeft() const { return adsToWatch - adsWatched; }

    /// Draws a gift of `rewardTier` (its index in `id`). While the collection is complete a
    /// collectible is drawn again, unless the tier holds nothing else. nullptr (id -1) for a
    /// tier that does not exist or is empty.
    const FreeGiftRewardData* GetNewReward(int rewardTier, int& id) const;
    /// The gift `id` of `rewardTier`, or nullptr.
    const FreeGiftRewardData* GetRewardById(int rewardTier, int id) const;
    /// One more gift ad watched today.
    void AdWatched();
    /// Pays a gift onto the table, its pieces kSpawnDelay apart.
    void GiveReward(const FreeGiftRewardData& reward);

private:
    void InitializeCounter();
    void OnDailyReset();
    void StoreCounter();
    void RefreshProgress();
};
