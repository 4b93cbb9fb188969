/*
 * Draws one shop item and turns a press on its button into a purchase or a claim. UpdateUI brings
 * in the product and its content; an item drawn without a product becomes the free chest. The
 * chest moves between two states held in adReady: CheckForFreeChest counts down until
 * MakeChestReady opens it, and WatchedAd closes it again. Both the shop's redraws and the timer's
 * ticks draw from that flag, so it has to be set before the item is redrawn.
 */
#include "monetisation/shop_item_ui.h"

#include "core/fair_clock.h"
#include "monetisation/ads_manager.h"
#include "monetisation/i_shop_timers.h"
#include "monetisation/purchase_manager.h"
#include "monetisation/shop_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/services/purchase_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"

#include <fmt/format.h>

namespace {

constexpr const char* kWiggle = "wiggle";
constexpr const char* kUnavailablePhrase = "shop_unavailable";

}  // namespace

// Only the first character counts: "3 Coin Pack" gives '3' - '0' = 3. An empty name or one
// starting with a letter gives -1, which BuyItem refuses.
int ShopItemUI::IndexFromName(const std::string& name) {
    if (name.empty() || name[0] < '0' || name[0] > '9') {
        Log::Error("ShopItemUI: item '{}' does not begin with its number", name);
        return -1;
    }
    return name[0] - '0';
}

// Each part is padded to two digits, so 5 hours, 7 minutes and 9 seconds become "05:07:09". The
// date part is not shown.
std::string ShopItemUI::CountdownText(const DateTime& countdown) {
    return fmt::format("{:02}:{:02}:{:02}", countdown.hour, countdown.minute, countdown.second);
}

void ShopItemUI::Awake() {
    if (backgroundImage == nullptr) backgroundImage = GetComponent<Image>();
    if (anim == nullptr) anim = GetComponent<Animator>();
    if (Button* own = ItemButton()) own->onClick.Subscribe(this, &ShopItemUI::BuyItem);
}

void ShopItemUI::OnEnable() {
    // A remove-ads item has no number, so its name is left unread and logs no error.
    if (uiIndex == -1 && uiType != ShopUIType::RemoveAds) {
        uiIndex = IndexFromName(gameObject()->name);
    }
    // Coin item 0 is the free chest; its wiggle is brought back in line with adReady each time the
    // item is enabled.
    if (uiType == ShopUIType::CoinPack && uiIndex == 0) SetWiggle(adReady);
}

void ShopItemUI::OnDestroy() {
    // The button is on this object or below it, so it goes no sooner than this item.
    if (button != nullptr) button->onClick.UnsubscribeAll(this);
}

// The result is kept, so Awake and an earlier redraw by the shop share one lookup. When nothing is
// found, the next call searches again.
Button* ShopItemUI::ItemButton() {
    // Items in a closed window wake only when it first opens, after the shop has drawn them.
    if (button == nullptr) button = gameObject()->GetComponentInChildren<Button>(true);
    return button;
}

void ShopItemUI::SetWiggle(bool on) {
    // An animator without this parameter is left alone, so items need not have the wiggle.
    if (anim != nullptr && anim->HasParameter(kWiggle)) anim->SetBool(kWiggle, on);
}

// -----------------------------------------------------------------------------------------------
// Buying
// -----------------------------------------------------------------------------------------------

void ShopItemUI::BuyItem() {
    if (uiType == ShopUIType::RemoveAds) {
        if (PurchaseManager* purchases = PurchaseManager::Active()) purchases->BuyRemoveAds();
        return;
    }
    const int index = IndexFromName(gameObject()->name);
    ShopManager* shop = ShopManager::Active();
    if (index < 0 || shop == nullptr) return;
    // Key packs are numbered from 0, so they must leave before the test for index 0 below, which
    // would take key pack 0 for the free chest.
    if (uiType == ShopUIType::KeyPack) {
        shop->BuyKeyPack(index);
        return;
    }
    if (index == 0) {
        if (!adReady) return;
        // Only the wiggle stops here. adReady stays true until WatchedAd, so the chest can still
        // be claimed if the ad gives no reward.
        SetWiggle(false);
    }
    shop->BuyChest(index);
}

// -----------------------------------------------------------------------------------------------
// Display
// -----------------------------------------------------------------------------------------------

void ShopItemUI::UpdateUI(const Product* product, int args) {
    UpdatePriceUI(product);
    switch (uiType) {
        case ShopUIType::RemoveAds:
            // The item is hidden on a redraw too, so it also goes when the ads were removed before
            // the shop was drawn.
            if (AdsManager::IsAdsRemoved()) Hide();
            break;
        case ShopUIType::KeyPack:
            keysRewarded = args;
            if (rewardDisplay != nullptr) rewardDisplay->text = fmt::format("x {}", args);
            break;
        case ShopUIType::CoinPack: {
            buttonValueMultipleToReward = args;
            const UpgradeManager* upgrades = UpgradeManager::Active();
            // The shown amount follows the current button value: at a value of 200, an `args` of
            // 50 shows the display form of 10,000. Without an upgrade manager a default BigNumber
            // is multiplied instead.
            const BigNumber reward =
                (upgrades != nullptr ? upgrades->GetCurrentButtonValueReward() : BigNumber()) *
                static_cast<double>(args);
            if (rewardDisplay != nullptr) rewardDisplay->text = "x " + reward.ToString("F1");
            break;
        }
    }
}

void ShopItemUI::UpdatePriceUI(const Product* product) {
    if (product != nullptr) {
        if (priceDisplay != nullptr) {
            priceDisplay->text = product->availableToPurchase
                                     ? product->metadata.localizedPriceString
                                     : Localization::Get(kUnavailablePhrase, "Unavailable");
        }
        // A product that cannot be bought shows the unavailable phrase and its button stops
        // reacting; a later redraw turns it on again once the product is available.
        if (Button* own = ItemButton()) own->interactable = product->availableToPurchase;
        return;
    }
    // The first item to get here becomes RewardAdUI, through which the shop reaches the chest
    // after the ad. KeepFirst and the check keep later redraws from replacing it.
    if (RewardAdUI() == nullptr) Singleton<ShopItemUI>::Register(this, SingletonPolicy::KeepFirst);
    // A redraw while the chest is ready must restore the claim text, not the countdown.
    if (adReady) {
        MakeChestReady();
        return;
    }
    const IShopTimers* time = Hook<IShopTimers>::Get();
    ShowCountdown(time != nullptr ? time->FreeChestTimer() : DateTime{});
}

void ShopItemUI::ShowCountdown(const DateTime& countdown) {
    if (priceDisplay != nullptr) priceDisplay->text = CountdownText(countdown);
    if (backgroundImage != nullptr) backgroundImage->color = disabledColor;
}

void ShopItemUI::Hide() {
    Transform* parent = gameObject()->transform().Parent();
    // A promotion without a parent hides just its own object.
    Object* hidden = isPromo && parent != nullptr ? parent->gameObject() : gameObject();
    hidden->SetActive(false);
}

// -----------------------------------------------------------------------------------------------
// Free chest
// -----------------------------------------------------------------------------------------------

void ShopItemUI::CheckForFreeChest(DateTime nextFreeChestTime) {
    // A ready chest ignores further ticks, which would otherwise write a countdown over the claim
    // text.
    if (adReady) return;
    // The chest opens either here, when the clock has reached the given time, or below, when the
    // ticked countdown arrives at 00:00:00.
    if (FairClock::UtcNow() >= nextFreeChestTime) {
        MakeChestReady();
        return;
    }
    IShopTimers* time = Hook<IShopTimers>::Get();
    if (time == nullptr) return;
    const DateTime left = time->FreeChestTimerTick();
    ShowCountdown(left);
    // This comes after ShowCountdown so that the claim text and the ready colour replace the zeros
    // and the waiting colour just drawn.
    if (left.hour == 0 && left.minute == 0 && left.second == 0) MakeChestReady();
}

void ShopItemUI::MakeChestReady() {
    SetWiggle(true);
    adReady = true;
    // The shop is told on each call, redraws included; it only sets a flag and refreshes its
    // button, so repeats change nothing.
    if (ShopManager* shop = ShopManager::Active()) shop->FreeChestReady();
    if (priceDisplay != nullptr) priceDisplay->text = kClaimText;
    if (backgroundImage != nullptr) backgroundImage->color = normalColor;
}

void ShopItemUI::WatchedAd() {
    // Cleared before the redraw below, because UpdatePriceUI would otherwise make the chest ready
    // again.
    adReady = false;
    // The shop may have redrawn this item while it was still ready; the wiggle ends with it.
    SetWiggle(false);
    UpdatePriceUI(nullptr);
}
