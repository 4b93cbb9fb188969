/*
 * Draws one upgrade row and buys its levels. A cost row is set up by Init, a reward row by Start,
 * and both then redraw in full through UpdateUI, which reads the upgrade, the gold balance, the
 * presses and the free offer afresh and keeps no copy of them. Events on gold, free offers, button
 * presses and button value do nothing but call UpdateUI again. Purchases and video rewards on a
 * cost row end in BuyUpgrade, which raises the level, saves it, announces it and redraws.
 */
#include "ui/upgrade_ui.h"

#include "core/button_manager.h"
#include "core/game_events_manager.h"
#include "core/i_ads.h"
#include "core/i_push_upgrades.h"
#include "core/i_worlds.h"
#include "core/player_currency.h"
#include "core/sfx_manager.h"
#include "core/upgrade.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "ui/i_upgrade_list.h"
#include "ui/ui_phrases.h"

#include <fmt/format.h>

void UpgradeUI::Init(Upgrade* upgrade) {
    // The flag lets Init run again with another upgrade without a second subscription, and tells
    // OnDestroy that there is one to remove.
    if (!followsFreeOffer) {
        IUpgradeList::OnFreeBuyUpgradeChanged.Subscribe(this, &UpgradeUI::OnFreeBuyUpgradeChanged);
        followsFreeOffer = true;
    }
    upgradeToDisplay = upgrade;
    // Switched off before the redraw because UpdateUI returns early without an upgrade: after
    // Init(nullptr) the button stays unpressable.
    SetBuyable(false);
    InitUI();
    UpdateUI();
}

// Fills in the parts that do not depend on level or balance. UpdateUI never touches them, so a
// change of upgradeToDisplay needs this call as well.
void UpgradeUI::InitUI() {
    if (upgradeToDisplay == nullptr) return;
    if (icon != nullptr) {
        const SpriteAtlas* atlas = SpriteAtlas::Current();
        const Sprite* sprite = atlas != nullptr ? atlas->Find(upgradeToDisplay->icon) : nullptr;
        if (sprite == nullptr) {
            Log::Error("Upgrade icon \"{}\" of {} is not in the atlas", upgradeToDisplay->icon,
                       upgradeToDisplay->name);
        }
        // Assigned even when the lookup failed, so a row that is set up again does not keep the
        // picture of its former upgrade.
        icon->sprite = sprite;
    }
    if (showTitle && title != nullptr) title->text = upgradeToDisplay->title();
}

void UpgradeUI::Start() {
    if (upgradeUIType != UpgradeUIType::DisplayReward) return;
    // An upgrade assigned beforehand wins; the hook is asked only when there is none. If it has
    // none either, the row stays undrawn.
    if (upgradeToDisplay == nullptr) {
        if (IPushUpgrades* upgrades = Hook<IPushUpgrades>::Get())
            upgradeToDisplay = upgrades->ButtonValueUpgrade();
    }
    SetBuyable(false);
    // Hidden first, since UpdateUI shows it again only if there is an upgrade to draw and the
    // button manager has a free level.
    if (freeBuyButton != nullptr) freeBuyButton->SetActive(false);
    InitUI();
    UpdateUI();
    // Presses move the progress bar, so each one has to redraw the row.
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnButtonPressed.Subscribe(this, &UpgradeUI::UpdateUI);
    if (ButtonManager* button = ButtonManager::Instance())
        button->onButtonValueChanged.Subscribe(this, &UpgradeUI::UpdateUI);
    followsButton = true;
}

void UpgradeUI::OnEnable() {
    PlayerCurrency::OnPlayerGoldBalanceChanged.Subscribe(this, &UpgradeUI::UpdateUI);
    // Balance changes were not followed while the row was disabled, so it catches up here. Before
    // Init has run there is no upgrade and the call does nothing.
    UpdateUI();
}

void UpgradeUI::OnDisable() {
    // Only the gold subscription follows the enabled state. Those made in Init and Start last
    // until OnDestroy.
    PlayerCurrency::OnPlayerGoldBalanceChanged.Unsubscribe(this, &UpgradeUI::UpdateUI);
}

void UpgradeUI::OnDestroy() {
    if (followsFreeOffer) {
        IUpgradeList::OnFreeBuyUpgradeChanged.Unsubscribe(this,
                                                          &UpgradeUI::OnFreeBuyUpgradeChanged);
    }
    if (followsButton) {
        // Both managers are looked up again instead of being kept from Start, as either may be
        // gone by the time the row is destroyed.
        if (GameEventsManager* hub = GameEventsManager::Instance())
            hub->OnButtonPressed.Unsubscribe(this, &UpgradeUI::UpdateUI);
        if (ButtonManager* button = ButtonManager::Instance())
            button->onButtonValueChanged.Unsubscribe(this, &UpgradeUI::UpdateUI);
    }
}

// The argument is ignored because the redraw asks the list which upgrade is on offer. That way the
// row that lost the offer hides its button and the new one shows it.
void UpgradeUI::OnFreeBuyUpgradeChanged(Upgrade* offered) {
    (void)offered;
    UpdateUI();
}

void UpgradeUI::UpdateUI() {
    // UpdateCostRow and UpdateRewardRow dereference the upgrade unchecked and rely on this test,
    // so call them only from here.
    if (upgradeToDisplay == nullptr) return;
    if (infoDescription != nullptr) infoDescription->text = upgradeToDisplay->GetDescription();
    if (upgradeUIType == UpgradeUIType::DisplayCost) {
        UpdateCostRow();
    } else {
        UpdateRewardRow();
    }
}

void UpgradeUI::UpdateCostRow() {
    Upgrade& upgrade = *upgradeToDisplay;
    // A first version for every state: prefix "Level ", level 3 and maximum 10 give "Level 3/10".
    // Locked and Unavailable overwrite it below.
    if (level != nullptr) {
        level->text =
            fmt::format("{}{}/{}", levelPrefix, upgrade.level(), upgrade.gradualUnlock.maxLevel);
    }
    const IUpgradeList* upgrades = Hook<IUpgradeList>::Get();
    // A missing button or manager is logged on each redraw, but the price and state below are
    // still drawn.
    if (freeBuyButton == nullptr) {
        Log::Error("FreeBuyButton is null or missing! : " + upgrade.name);
    } else if (ButtonManager::Instance() == nullptr) {
        Log::Error("ButtonManager.Active is null or missing! : " + upgrade.name);
    } else {
        freeBuyButton->SetActive(upgrades != nullptr && upgrades->FreeBuyUpgrade() == &upgrade);
    }

    // The world shown is one above the stored number: unlockedAtWorld 2 reads as 3.
    const int nextWorld = upgrade.unlockedAtWorld + 1;
    switch (upgrade.GetUpgradeStatus()) {
        case UpgradeStatus::Available: {
            // The same price call as in BuyUpgrade, and a balance equal to the price is enough in
            // both, so the button's state and the purchase check follow one rule.
            const BigNumber price = upgrade.GetCostWithButtonValue();
            if (valueDisplay != nullptr) {
                valueDisplay->fontSize = kAvailableCostSize;
                valueDisplay->text = "<sprite=0> " + price.ToString();
            }
            const PlayerCurrency* currency = PlayerCurrency::Active();
            SetBuyable(currency != nullptr && currency->TotalCoinRawValueBalance() >= price);
            break;
        }
        case UpgradeStatus::Locked:
            if (valueDisplay != nullptr) {
                valueDisplay->fontSize = kLockedSize;
                valueDisplay->text = fmt::format(
                    "{} {}", CachedPhrase(unlocksAtWorldPrefixStr, unlocksAtWorldPrefixPhrase),
                    nextWorld);
            }
            if (level != nullptr) level->text = CachedPhrase(lockedStr, lockedPhrase);
            SetBuyable(false);
            break;
        case UpgradeStatus::Max:
            if (valueDisplay != nullptr) {
                valueDisplay->fontSize = kMaxSize;
                valueDisplay->text = CachedPhrase(maxStr, maxPhrase);
            }
            SetBuyable(false);
            break;
        case UpgradeStatus::Unavailable:
            if (valueDisplay != nullptr) {
                valueDisplay->fontSize = kLockedSize;
                valueDisplay->text = fmt::format(
                    "{} {}+", CachedPhrase(availableAtWorldPrefixStr, availableAtWorldPrefixPhrase),
                    nextWorld);
            }
            if (level != nullptr) {
                level->text =
                    fmt::format("{} {}", CachedPhrase(levelStr, levelPhrase), upgrade.level());
            }
            SetBuyable(false);
            break;
    }
}

void UpgradeUI::UpdateRewardRow() {
    Upgrade& upgrade = *upgradeToDisplay;
    // Written on each redraw because the Max case may have replaced the heading with "LV. n".
    if (levelTitle != nullptr) levelTitle->text = CachedPhrase(levelStr, levelPhrase);
    if (level != nullptr) level->text = fmt::format("{}{}", levelPrefix, upgrade.level());
    const ButtonManager* button = ButtonManager::Instance();
    // This row's free level comes from the button manager's own flag, not from the upgrade list's
    // offer that cost rows compare with.
    if (freeBuyButton != nullptr)
        freeBuyButton->SetActive(button != nullptr && button->FreeUpgrade);

    switch (upgrade.GetUpgradeStatus()) {
        case UpgradeStatus::Available: {
            if (level != nullptr) level->fontSize = kRewardLevelSize;
            const PlayerCurrency* currency = PlayerCurrency::Active();
            const BigNumber presses =
                currency != nullptr ? currency->TotalButtonPresses() : BigNumber::Zero();
            // Dividing before the conversion means only the ratio has to fit a float, not the two
            // big numbers. 150 presses towards a cost of 200 give 0.75, which is not ready; 200
            // give 1.0, which is.
            const float progress = static_cast<float>((presses / upgrade.CurrentCost()).ToDouble());
            const bool ready = progress >= 1.0f;
            // Passed on only when readiness flips, not on every press.
            if (ready != upgrade.ReadyToUpgrade) upgrade.UpdateUpgradeStatus(ready);
            if (useProgressFill && progressFill != nullptr) progressFill->fillAmount = progress;
            break;
        }
        case UpgradeStatus::Max:
            if (level != nullptr) level->fontSize = kRewardMaxLevelSize;
            // Capped by this world rather than at the very top: the heading keeps the number.
            if (!upgrade.gradualUnlock.IsMax() && levelTitle != nullptr)
                levelTitle->text = fmt::format("LV. {}", upgrade.level());
            if (level != nullptr) level->text = levelPrefix + CachedPhrase(maxStr, maxPhrase);
            if (useProgressFill && progressFill != nullptr) progressFill->fillAmount = 1.0f;
            upgrade.ReadyToUpgrade = false;
            break;
        case UpgradeStatus::Locked:
        case UpgradeStatus::Unavailable:
            // The button value upgrade opens in the first world: its data says so.
            Log::Error("This case should never happen!");
            // Leaves before the push value is written, so that text keeps what it had.
            return;
    }
    const IUpgradeList* upgrades = Hook<IUpgradeList>::Get();
    if (valueDisplay != nullptr && upgrades != nullptr)
        valueDisplay->text = upgrades->GetPushValueForWorld(CurrentWorldId()).ToString();
}

void UpgradeUI::SetBuyable(bool buyable) {
    if (buyUpgradeButton != nullptr) buyUpgradeButton->interactable = buyable;
}

// Handles both the buy button and the end of a cost row's video. A maxed upgrade is refused before
// anything is charged.
void UpgradeUI::BuyUpgrade() {
    Upgrade* upgrade = upgradeToDisplay;
    if (upgrade == nullptr || upgrade->IsMax()) return;
    const IUpgradeList* upgrades = Hook<IUpgradeList>::Get();
    const bool free = upgrades != nullptr && upgrades->FreeBuyUpgrade() == upgrade;
    if (!free) {
        PlayerCurrency* currency = PlayerCurrency::Active();
        const BigNumber price = upgrade->GetCostWithButtonValue();
        // The button's state dates from the last redraw, so the balance is tested again right
        // before paying.
        if (currency == nullptr || currency->TotalCoinRawValueBalance() < price) {
            Log::Error("Upgrade pressed with not enough money!");
            return;
        }
        currency->UseMoney(price);
    }
    Services::Haptics().LightImpact();
    if (SFXManager* sfx = SFXManager::Instance()) sfx->UIInteractionFX();
    // level() hands out a reference, so this changes the upgrade itself. It is saved before the
    // event is raised, so listeners find the new level already stored.
    upgrade->level() += 1;
    upgrade->Save();
    if (GameEventsManager* hub = GameEventsManager::Instance())
        hub->OnUpgradeLevelUp.Raise(upgrade);
    UpdateUI();
}

// Nothing is granted here: the level is given inside the callback handed to the ad service. The
// two row types use separate placements and different rewards.
void UpgradeUI::FreeBuy() {
    IAds* ads = Hook<IAds>::Get();
    if (ads == nullptr) {
        Log::Error("No AdsManager: the free level is not offered");
        return;
    }
    if (upgradeUIType == UpgradeUIType::DisplayReward) {
        ads->ShowRewardVideo(
            [] {
                if (ButtonManager* button = ButtonManager::Instance()) button->FreeLevelUp();
            },
            kFreeButtonUpgradePlacement);
    } else {
        ads->ShowRewardVideo([this] { BuyUpgrade(); }, kFreeUpgradePlacement);
    }
}
