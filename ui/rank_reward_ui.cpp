/*
 * Offers one reward and pays it at most once, plain or multiplied by a rewarded video. An
 * InitWindow overload stores the amount through Prepare, which also writes the ad label and starts
 * the delay of the plain button. CollectReward and the video's AdReward both end in Pay, which
 * empties the reward before anything else can claim it, hands the coins to the SpawnManager,
 * raises onRewardClaimed and closes the window. A zero reward is the shared sign that nothing is
 * left to pay.
 */
#include "ui/rank_reward_ui.h"

#include "core/i_ads.h"
#include "core/i_push_upgrades.h"
#include "core/sessions.h"
#include "core/spawn_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"
#include "ui/i_review_prompt.h"
#include "ui/ui_phrases.h"
#include "ui/vfx_manager.h"

#include <fmt/format.h>

#include <utility>

namespace {

/// Seconds of the coins-to-balance burst before a looted reward's window closes.
constexpr float kLootBurstDelay = 0.25f;

}  // namespace

// The flags are stored after Prepare succeeds, so a refused opening leaves the earlier ones in
// place.
bool RankRewardUI::InitWindow(BigNumber newReward, bool newSpawnLoot, bool newIsBonusReward) {
    if (!Prepare(newReward, newIsBonusReward)) return false;
    isBonusReward = newIsBonusReward;
    spawnLoot = newSpawnLoot;
    return true;
}

bool RankRewardUI::InitWindow(BigNumber newReward, std::function<void()> callback,
                              bool newSpawnLoot) {
    // Passes the window's own isBonusReward, which then also picks the factor of a zero-reward
    // replacement.
    if (!Prepare(newReward, isBonusReward)) return false;
    onClaimCallback = std::move(callback);
    spawnLoot = newSpawnLoot;
    return true;
}

bool RankRewardUI::Prepare(BigNumber newReward, bool bonusWindow) {
    // A zero reward is replaced by a multiple of the highest push value: with a push worth 5, a
    // bonus window offers 50000 and another window 500.
    if (newReward.IsZero()) {
        Log::Error("InitWindow called with reward == 0!");
        const IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get();
        if (upgrades != nullptr)
            newReward = upgrades->GetHighestPushValue() * (bonusWindow ? 10000.0 : 100.0);
        // Without an upgrade manager there is no push value to stand in: nothing to offer.
        if (newReward.IsZero()) return false;
    }
    if (multipliers.empty() && !(videoRewardMultiplierOverride > 0.0f))
        Log::Error("Reward window {} has no ad multipliers; the ad pays x1", gameObject()->name);
    // Hidden again on each opening, since the button may still show from the last one.
    if (normalClaimButton != nullptr) normalClaimButton->SetActive(false);
    reward = newReward;
    if (rewardDisplay != nullptr) rewardDisplay->text = "<sprite=0> " + reward.ToString("F1");
    WriteAdLabel();
    // A window opened again before its delay ran out starts the delay over.
    CancelInvoke();
    Invoke([this] { ShowNormalClaimButton(); }, normalClaimShowDelay);
    return true;
}

// Sets the override first, because WriteAdLabel reads it back through VideoRewardMultiplier. A
// value of 0 or less falls through to the session table.
void RankRewardUI::UpdateMultiplier(float newMultiplier) {
    isTimingBar = true;
    videoRewardMultiplierOverride = newMultiplier;
    WriteAdLabel();
}

float RankRewardUI::VideoRewardMultiplier() const {
    if (videoRewardMultiplierOverride > 0.0f) return videoRewardMultiplierOverride;
    if (multipliers.empty()) return 1.0f;
    const int session = Sessions::SessionNumber();
    // The first match wins, so the rows must ascend. With rows (3, x3) and (2147483647, x2),
    // session 3 gives 3 and session 4 gives 2.
    for (const RewardVideoMultiplier& row : multipliers) {
        if (row.lastSessionToBeUsed >= session) return row.multiplier;
    }
    return multipliers.back().multiplier;
}

float RankRewardUI::AdMultiplier() const {
    // If the label was written as x3 in session 3 and the video ends in session 4, it still pays
    // x3. Before a label is written, the value is worked out afresh.
    return shownMultiplier > 0.0f ? shownMultiplier : VideoRewardMultiplier();
}

void RankRewardUI::WriteAdLabel() {
    if (adClaimText == nullptr) return;
    const float multiplier = VideoRewardMultiplier();
    // Remembered for AdMultiplier, so that the payment matches the offer on the label.
    shownMultiplier = multiplier;
    const BigNumber multiplied = reward * static_cast<double>(multiplier);
    adClaimText->text =
        FormatPhrase(CachedPhrase(claimMultiplierCoinValueStr, claimMultiplierCoinValuePhrase),
                     fmt::format("{:.0f}", multiplier), multiplied.ToString());
}

void RankRewardUI::ShowNormalClaimButton() {
    if (normalClaimButton != nullptr) normalClaimButton->SetActive(true);
}

void RankRewardUI::CollectReward() {
    // Checked here as well as in Pay, so a second tap on a paid window does not ask for another
    // review.
    if (reward.IsZero()) return;
    // A bonus level's reward taken as it stands asks for a review; one taken with the video
    // does not.
    if (isBonusReward) {
        if (IReviewPrompt* review = Hook<IReviewPrompt>::Get()) review->RequestReviewFromUser();
    }
    Pay();
}

void RankRewardUI::Pay() {
    if (reward.IsZero()) return;
    Services::Haptics().LightImpact();
    SpawnManager* spawner = SpawnManager::Active();
    // The amount is copied and the field emptied before any call out, so a claim made from a
    // listener or callback finds zero and returns.
    const BigNumber paid = reward;
    reward = BigNumber::Zero();
    if (spawnLoot) {
        if (spawner != nullptr) spawner->SpawnLootSpecificRawAmount(paid);
        onRewardClaimed.Raise();
        if (VFXManager* vfx = VFXManager::Instance()) {
            // The loot path keeps the window open for the burst and closes it from the callback;
            // without a VFXManager it closes at once.
            vfx->SpawnCoinsToBalanceFx(kLootBurstDelay, [this] { Close(); });
        } else {
            Close();
        }
    } else {
        if (spawner != nullptr) spawner->SpawnSpecificRawAmount(paid);
        onRewardClaimed.Raise();
        Close();
    }
    if (spawner == nullptr) Log::Error("No SpawnManager to pay a reward of {}", paid.ToString());
    // Moved out and cleared before the call, so a new callback set from inside this one is kept.
    std::function<void()> callback = std::move(onClaimCallback);
    onClaimCallback = nullptr;
    if (callback) callback();
}

void RankRewardUI::CollectWithAd() {
    if (reward.IsZero()) {
        Close();
        return;
    }
    IAds* ads = Hook<IAds>::Get();
    if (ads == nullptr) {
        Log::Error("No AdsManager: the multiplied claim is not offered");
        return;
    }
    // The reward stays in the window while the video runs; it is paid from the callback and not
    // from here.
    ads->ShowRewardVideo([this] { AdReward(); },
                         isTimingBar ? kTimingBarPlacement : kClaimWithAdPlacement);
}

void RankRewardUI::AdReward() {
    // If the reward was claimed in the meantime it is zero, stays zero when multiplied, and Pay
    // returns without paying.
    reward *= static_cast<double>(AdMultiplier());
    Pay();
}

void RankRewardUI::Close() {
    gameObject()->SetActive(false);
}
