// The daily login calendar's keeper: the seven tiers of gifts (one per calendar day), drawing a
// day's gift and paying a claimed gift onto the table. Its first frame lays out the calendar
// window, which opens when a gift is due; a claim closes the window again.
#pragma once

#include "monetisation/free_gift_reward_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/singleton.h"

#include <vector>

class DailyLoginManager : public Behaviour {
public:
    static DailyLoginManager* Instance() { return Singleton<DailyLoginManager>::Get(); }

    /// Seconds between two pieces of a gift dropped one by one.
    static constexpr float SPAWN_DELAY = 0.125f;

    /// Gift candidates, one tier per day of the calendar (index 0 to 6).
    std::vector<FreeGiftRewardDataTier> freeGiftRewards;

    /// Takes the slot and closes the calendar on every claim.
    void Awake() override;
    /// Lays out the calendar window (DailyGiftUI::Init) at the end of the first frame.
    void Start() override;
    void OnDestroy() override;

    /// The gift `id` of `rewardTier`, or nullptr.
    const FreeGiftRewardData* GetRewardById(int rewardTier, int id) const;
    /// Draws a gift of `rewardTier` (its index in `id`); see DrawGift.
    const FreeGiftRewardData* GetNewReward(int rewardTier, int& id) const;
    /// Raises OnDailyLoginClaimed, then pays `reward` onto the table.
    void GiveReward(const FreeGiftRewardData& reward);

private:
    void HideWindow();
    Routine SetUpCalendar();
};
