/*
 * Decides which video-paid rewards are worth taking and presses their buttons. Look drives it: it
 * follows the active boost manager, sets the time of the next look, then tries a boost offer and,
 * failing that, the 2x value window. Due reads the time that Look sets. The 2x window is worked
 * one step per look, with adWatched remembering whether its ad was already pressed. Tick and the
 * subscription made in Follow feed the totals that WriteSummary reports.
 */
#include "scenes/bot_boosts.h"

#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "progression/upgrade_manager.h"
#include "rewards/boost_manager.h"
#include "rewards/boost_reward.h"
#include "rewards/double_value_manager.h"
#include "rewards/rewards_screen.h"
#include "scenes/bot_videos.h"
#include "ui/gui_manager.h"

#include <cmath>
#include <string>

namespace {

/// What `boost` pays in raw gold to a bot that pushes and sweeps on its own.
BigNumber Payout(const BoostManager& boosts, const BoostReward& boost) {
    // Without both managers there is nothing to price a boost with, so the default BigNumber is
    // returned, as for a boost that brings the bot nothing extra.
    UpgradeManager* upgrades = UpgradeManager::Active();
    const SpawnManager* spawner = SpawnManager::Active();
    if (upgrades == nullptr || spawner == nullptr) return {};
    const BigNumber push = upgrades->GetCurrentPushValue();
    const double value = boost.boostValue;
    switch (boost.type) {
        case BoostType::AutoCollect:
            // The hand takes what the bot's own sweeps would have taken.
            return {};
        case BoostType::GetChests: {
            const Upgrade& chest = *upgrades->Specialchest_upgrade();
            return push * (value * chest.gradualUnlock.GetRewardFloatFor(chest.level()));
        }
        case BoostType::AutoTap:
            // Only whole taps count: a value of 10 with an interval of 0.3 gives floor(33.3), so
            // 33 pushes. The test keeps a zero interval out of the division.
            return boosts.autoTapInterval > 0.0f ? push * std::floor(value / boosts.autoTapInterval)
                                                 : BigNumber();
        case BoostType::CollectDouble:
            // Doubling adds as much again as is normally earned, so the gain is one times the
            // income, not two: 30 seconds at 100 gold per second are worth 3000.
            return BotVideos::GoldPerSecond() * value;
        case BoostType::CoinRain:
            // Rounded down to whole coins like the taps above, but each is priced at the best coin
            // value instead of the push value.
            return boosts.coinSpawnInterval > 0.0f
                       ? spawner->GetCurrentBestCoinValue() *
                             std::floor(value / boosts.coinSpawnInterval)
                       : BigNumber();
        case BoostType::GetCoins:
            return push * value;
    }
    return {};
}

}  // namespace

void BotBoosts::Tick(float deltaTime) {
    if (const DoubleValueManager* doubleValue = DoubleValueManager::Instance();
        doubleValue != nullptr && doubleValue->TimerRunning()) {
        doubleValueSeconds += deltaTime;
    }
}

void BotBoosts::NewScene() {
    // The new scene's manager may sit where the old one was: it is followed afresh.
    followed = nullptr;
    Follow(BoostManager::Active());
}

// Comparing pointers keeps repeated looks from subscribing twice to one manager, which would count
// each started boost twice. A null manager is remembered too, so the next real one is noticed as a
// change.
void BotBoosts::Follow(BoostManager* boosts) {
    // The old manager went with its scene, and its listeners with it.
    if (boosts == followed) return;
    followed = boosts;
    if (boosts != nullptr) {
        boosts->OnBoostActivated.Subscribe(
            this, [this](BoostType type) { ++boostsStarted[std::string(BoostTypeName(type))]; });
    }
}

bool BotBoosts::Due(double now, double sceneStart) const {
    // With the default settings a look at 10.0 makes the next one due at 10.5, and a scene begun
    // at 100 is left alone until 108.
    return now >= nextLook && now - sceneStart >= settleSeconds;
}

void BotBoosts::Look(double now, bool covered) {
    Follow(BoostManager::Active());
    // Set before the early return below, so a look that finds the table covered also waits a full
    // interval.
    nextLook = now + lookInterval;
    const DoubleValueManager* doubleValue = DoubleValueManager::Instance();
    // The 2x window may itself be what covers the table. Without telling it apart, a covered look
    // would return early and the window would never be closed.
    const bool ownWindow = doubleValue != nullptr && doubleValue->window != nullptr &&
                           doubleValue->window->ActiveSelf();
    // Whatever else covers the table (a reward to claim, an offer) comes first.
    if (covered && !ownWindow) return;
    // While the 2x window is open, boost offers are skipped and the look goes to finishing with
    // that window.
    if (ownWindow || !TakeOffer()) TakeDoubleValue();
}

bool BotBoosts::TakeOffer() {
    const BoostManager* boosts = BoostManager::Active();
    const GUIManager* gui = Singleton<GUIManager>::Get();
    if (boosts == nullptr || gui == nullptr) return false;
    // The slot's index is also the id the manager knows the offer by. A refused click moves on to
    // the next slot, and the first accepted one ends the scan, so a look takes at most one boost.
    for (int id = 0; id < static_cast<int>(gui->boostRewardButtons.size()); ++id) {
        Object* slot = gui->boostRewardButtons[static_cast<size_t>(id)];
        const BoostReward* boost = boosts->DisplayedBoost(id);
        if (slot == nullptr || !slot->ActiveInHierarchy() || boost == nullptr ||
            boosts->IsRunning(id) || !BotVideos::WorthGold(Payout(*boosts, *boost))) {
            continue;
        }
        Button* button = slot->GetComponent<Button>();
        if (button != nullptr && button->Click()) {
            BotVideos::Watching("boost");
            return true;
        }
    }
    return false;
}

void BotBoosts::TakeDoubleValue() {
    // The steps over successive looks are: press the button that opens the window, press the ad,
    // hide the window. While the timer runs, a closed window is left closed.
    DoubleValueManager* doubleValue = DoubleValueManager::Instance();
    if (doubleValue == nullptr || doubleValue->window == nullptr) return;
    if (!doubleValue->window->ActiveSelf()) {
        if (doubleValue->TimerRunning()) return;
        if (Object* button = Object::Find(RewardsScreen::kDoubleValueButton)) {
            if (Button* press = button->GetComponent<Button>()) press->Click();
        }
        // Cleared while the window is still shut, so that each opening starts with its ad not yet
        // pressed.
        adWatched = false;
        return;
    }
    // One ad per opening; then the window closes (and opens again once the time ran out).
    if (!adWatched && doubleValue->adButton != nullptr && doubleValue->adButton->Click()) {
        adWatched = true;
        return;
    }
    // Also reached when the ad button is absent or refuses the click, so the window does not stay
    // open waiting for an ad.
    doubleValue->HideWindow();
}

void BotBoosts::WriteSummary(nlohmann::json& summary) const {
    nlohmann::json started = nlohmann::json::object();
    for (const auto& [type, count] : boostsStarted)
        started[type] = count;
    summary["boosts"] = std::move(started);
    summary["double_value_seconds"] = doubleValueSeconds;
}
