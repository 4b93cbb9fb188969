/*
 * Carries one slot button through offer, video and running boost. Init paints an offer, then the
 * two progress methods each fill their own image and empty the other, so the button shows either
 * the offer's countdown or the boost's timer. A tap runs ClaimBoost, the rewarded video,
 * RewardAdCompleted and at last BoostManager, which gets only the slot number. Widget pointers may
 * be null, and a null one is skipped.
 */
#include "rewards/boost_reward_ui.h"

#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "rewards/boost_manager.h"
#include "ui/gui_manager.h"

#include <fmt/format.h>

#include <cmath>

void BoostRewardUI::Init(BoostReward* boost) {
    if (boost == nullptr) return;
    for (size_t i = 0; i < uiPerUpgrade_SORTED.size(); ++i) {
        // One picture at most stays on; a boostImageId outside the list matches no index and hides
        // them all.
        if (uiPerUpgrade_SORTED[i] != nullptr)
            uiPerUpgrade_SORTED[i]->SetActive(static_cast<int>(i) == boost->boostImageId);
    }
    if (cooldownImage != nullptr) cooldownImage->fillAmount = 0.0f;
    if (timerImage != nullptr) timerImage->fillAmount = 0.0f;
    const bool paysGold = boost->type == BoostType::GetCoins;
    if (valueDisplay != nullptr) {
        const UpgradeManager* upgrades = UpgradeManager::Active();
        // Without an upgrade manager the push value counts as 1: a boostValue of 25 then shows 25,
        // and with a push value of 4 it shows 100.
        const BigNumber pushValue = upgrades != nullptr ? upgrades->GetCurrentPushValue() : 1.0;
        valueDisplay->text =
            "<sprite=0> " + (pushValue * static_cast<double>(boost->boostValue)).ToString();
        valueDisplay->gameObject()->SetActive(paysGold);
    }
    if (captionDisplay != nullptr) {
        // Chests are cut to a whole number while seconds are rounded up, so 7.5 reads "x7" for
        // GetChests and "8s" for a timed boost.
        const int whole = static_cast<int>(boost->boostValue);
        captionDisplay->text =
            boost->type == BoostType::GetChests
                ? fmt::format("x{}", whole)
                : fmt::format("{}s", static_cast<int>(std::ceil(boost->boostValue)));
        // A gold boost gets a caption text too, but it stays hidden: the caption and the gold
        // value are never switched on together.
        captionDisplay->gameObject()->SetActive(!paysGold);
    }
    if (button != nullptr) button->interactable = true;
}

void BoostRewardUI::UpdateDisplayTimerValue(float progress) {
    if (cooldownImage != nullptr) cooldownImage->fillAmount = progress;
    if (timerImage != nullptr) timerImage->fillAmount = 0.0f;
}

void BoostRewardUI::UpdateTimerValue(float progress) {
    if (timerImage != nullptr) timerImage->fillAmount = progress;
    if (cooldownImage != nullptr) cooldownImage->fillAmount = 0.0f;
}

void BoostRewardUI::ClaimBoost() {
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) return;
    // The ad may pay after a change of world: the slot's display of that moment takes it.
    const int id = buttonId;
    ads->ShowRewardVideo(
        [id] {
            GUIManager* gui = Singleton<GUIManager>::Get();
            if (gui == nullptr || id < 0 || id >= static_cast<int>(gui->boostRewardUIs.size()))
                return;
            // The cast gives null for an empty slot or another kind of display, so the call
            // reaches a BoostRewardUI only.
            if (auto* display =
                    dynamic_cast<BoostRewardUI*>(gui->boostRewardUIs[static_cast<size_t>(id)]))
                display->RewardAdCompleted();
        },
        BoostManager::kBoostPlacement);
}

void BoostRewardUI::RewardAdCompleted() {
    // The button stays off while the boost runs, until Init turns it on for the next offer.
    if (button != nullptr) button->interactable = false;
    if (cooldownImage != nullptr) cooldownImage->fillAmount = 0.0f;
    if (BoostManager* boosts = BoostManager::Active()) boosts->ActivateBoost(buttonId);
}
