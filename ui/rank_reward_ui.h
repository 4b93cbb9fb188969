// The reward window: one reusable window pays the game's large one-off rewards (a bonus level,
// the piggy bank, offline earnings, a mission, a vault). It offers a rewarded video that
// multiplies the reward at once, and a plain claim button that appears after a short delay.
// The multiplier comes from the player's session number, or from a timing bar
// (SliderMultiplier) where the window has one. The component sits on the window's root object:
// closing the window is deactivating that object.
#pragma once

#include "core/big_number.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/world_value.h"
#include "platform/events/event.h"

#include <functional>
#include <string>
#include <vector>

class Object;
class Text;

/// One row of the ad multiplier table: sessions up to `lastSessionToBeUsed` multiply by
/// `multiplier`.
struct RewardVideoMultiplier {
    int lastSessionToBeUsed = 0;
    float multiplier = 1.0f;
};

class RankRewardUI : public Behaviour {
public:
    /// Raised on every claim, plain or multiplied.
    static inline WorldEvent<> onRewardClaimed;

    static constexpr const char* kClaimWithAdPlacement = "Claim With Ad";
    static constexpr const char* kTimingBarPlacement = "Timing Bar";

    /// The plain claim button (hidden until normalClaimShowDelay has passed).
    Object* normalClaimButton = nullptr;
    /// The ad button's label, and the reward's text.
    Text* adClaimText = nullptr;
    Text* rewardDisplay = nullptr;
    /// What the reward is made of, under it (the offline reward window); nullptr elsewhere.
    Text* detailsText = nullptr;
    /// Seconds before the plain claim button shows.
    float normalClaimShowDelay = 2.0f;
    /// The ad multiplier by session number, in ascending order of lastSessionToBeUsed.
    std::vector<RewardVideoMultiplier> multipliers;
    /// Format of the ad button's label: {0} the multiplier, {1} the multiplied reward.
    std::string claimMultiplierCoinValuePhrase = "reward_claim_with_ad";
    std::string claimMultiplierCoinValueStr = "null";

    BigNumber reward;
    /// Claimed coins are credited as loot (true) or dropped from the pipe (false).
    bool spawnLoot = false;
    /// The multiplier comes from the timing bar.
    bool isTimingBar = false;
    /// The window pays a bonus level (a plain claim then asks for a review).
    bool isBonusReward = false;
    /// The timing bar's current multiplier; used when above 0.
    float videoRewardMultiplierOverride = -1.0f;
    /// Called once after the next claim.
    std::function<void()> onClaimCallback;
    /// The multiplier written on the ad button's label; 0 until a label is written.
    float shownMultiplier = 0.0f;

    /// Prepares the window for `reward` (see Prepare). Returns false, leaving the window as it
    /// was, when there is nothing to pay even after the zero-reward replacement.
    bool InitWindow(BigNumber reward, bool spawnLoot, bool isBonusReward);
    /// The same for a vault: keeps the window's isBonusReward and calls `onClaimCallback`
    /// once after the claim.
    bool InitWindow(BigNumber reward, std::function<void()> onClaimCallback, bool spawnLoot);

    /// The timing bar's zone: marks the window as a timing-bar window, keeps the multiplier and
    /// rewrites the ad button's label.
    void UpdateMultiplier(float newMultiplier);
    /// The ad multiplier now: the override when above 0; else the first table row whose
    /// lastSessionToBeUsed is at least the session number; else the last row (1 for an empty
    /// table).
    float VideoRewardMultiplier() const;
    /// The multiplier the ad pays: the one its label shows (the session may have moved on since
    /// the label was written), else VideoRewardMultiplier.
    float AdMultiplier() const;

    /// The plain claim button: pays the reward as it stands and closes the window (a bonus
    /// level's reward asks for a review first).
    void CollectReward();
    /// The ad button: a rewarded video that pays the multiplied reward.
    void CollectWithAd();
    /// The reward of that video: pays the reward times the multiplier and closes the window.
    void AdReward();

private:
    /// Pays the reward as it stands (once) and closes the window.
    void Pay();
    bool Prepare(BigNumber newReward, bool bonusWindow);
    void WriteAdLabel();
    void ShowNormalClaimButton();
    void Close();
};
