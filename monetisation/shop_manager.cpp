/*
 * Runs the shop window: it waits for the purchase service, fills the items with products and
 * rewards, and passes purchases on. Paid packs go to PurchaseManager, which grants them itself,
 * while chest 0 is paid here after a rewarded video. Once the service is ready, each change of the
 * button value redraws the items, since coin rewards are multiples of it. The shop button's wiggle
 * depends on the free chest and the key balance, so each change to either ends in
 * UpdateShopButton.
 */
#include "monetisation/shop_manager.h"

#include "core/button_anim_manager.h"
#include "core/button_manager.h"
#include "core/player_currency.h"
#include "monetisation/ads_manager.h"
#include "monetisation/i_shop_timers.h"
#include "monetisation/purchase_manager.h"
#include "monetisation/shop_item_ui.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "progression/upgrade_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWiggle = "wiggle";

// Without an upgrade manager this is a default BigNumber, so callers need no check of their own.
BigNumber CurrentButtonValueReward() {
    const UpgradeManager* upgrades = UpgradeManager::Active();
    return upgrades != nullptr ? upgrades->GetCurrentButtonValueReward() : BigNumber();
}

}  // namespace

// The reward is the chest's multiple times the button value: a multiple of 50 and a button value
// of 200 pay 10,000. Being static and given all its inputs, it can be used without a live shop.
BigNumber ShopManager::RewardForChest(const std::array<float, 6>& multiples, int chest,
                                      const BigNumber& buttonValueReward) {
    if (chest < 0 || chest >= static_cast<int>(multiples.size())) {
        Log::Error("ShopManager: no chest {}; it pays nothing", chest);
        return BigNumber();
    }
    return buttonValueReward * static_cast<double>(multiples[static_cast<size_t>(chest)]);
}

void ShopManager::Awake() {
    Singleton<ShopManager>::Register(this, SingletonPolicy::KeepFirst);
}

void ShopManager::Start() {
    const ButtonAnimManager* animations = ButtonAnimManager::Instance();
    const KeyAnimPair* style = animations != nullptr ? animations->ActivePair() : nullptr;
    // The controller is chosen before UpdateShopButton, which looks for the wiggle parameter on
    // this animator and sets it.
    if (buttonAnim != nullptr && style != nullptr) buttonAnim->SetController(style->anim);
    UpdateShopButton();
    PlayerCurrency::OnPlayerKeyBalanceChanged.Subscribe(this, &ShopManager::UpdateShopButton);
    // The overlay covers the shop until WaitForPurchaseManager finds the service ready.
    if (shopInitOverlay != nullptr) shopInitOverlay->SetActive(true);
    if (IShopTimers* time = Hook<IShopTimers>::Get()) time->InitializeFreeChestTimer();
    // Stopping the earlier routine first keeps a single wait running, and with it a single
    // subscription to the button value.
    StopRoutine(waitRoutine);
    waitRoutine = StartRoutine(WaitForPurchaseManager());
}

void ShopManager::OnDestroy() {
    // This event is static and does not go away with the shop, so the subscription has to be
    // removed here.
    PlayerCurrency::OnPlayerKeyBalanceChanged.UnsubscribeAll(this);
    // The button manager may already be gone with the scene.
    if (followedButton != nullptr && ButtonManager::Instance() == followedButton) {
        followedButton->onButtonValueChanged.UnsubscribeAll(this);
    }
}

// Polls with growing pauses of 1, 2, 4 and so on seconds, doubling until the exponent reaches
// kMaxWaitExponent and then staying there. There is no limit on attempts, so the overlay stays up
// as long as the service is not ready.
Routine ShopManager::WaitForPurchaseManager() {
    for (int attempt = 0;; ++attempt) {
        const PurchaseManager* purchases = PurchaseManager::Active();
        if (purchases != nullptr && purchases->IsInitialized()) break;
        const float wait = std::exp2(static_cast<float>(std::min(attempt, kMaxWaitExponent)));
        Log::Info("Waiting for PurchaseManager to Initialize.... CurrentWaitTime: {:.2f}", wait);
        co_await WaitForSecondsRealtime(wait);
    }
    if (shopInitOverlay != nullptr) shopInitOverlay->SetActive(false);
    if (ButtonManager* button = ButtonManager::Instance()) {
        button->onButtonValueChanged.Subscribe(this, &ShopManager::UpdateUI);
        // Remembered so that OnDestroy can tell whether the current button manager is the one
        // subscribed to; the stored pointer is compared before it is used.
        followedButton = button;
    }
    // The first drawing is made here, because the subscription above acts only on later changes.
    UpdateUI();
}

// -----------------------------------------------------------------------------------------------
// Rewards
// -----------------------------------------------------------------------------------------------

BigNumber ShopManager::GetRewardForChest(int chest) const {
    return RewardForChest(chestButtonValueMultipleToReward, chest, CurrentButtonValueReward());
}

// An index outside the table gives 0 keys and an error line, so callers can add the result
// unchecked.
int ShopManager::GetKeyPackReward(int keypackId) const {
    if (keypackId < 0 || keypackId >= static_cast<int>(keyPackRewards.size())) {
        Log::Error("ShopManager: no key pack {}; it gives no keys", keypackId);
        return 0;
    }
    return keyPackRewards[static_cast<size_t>(keypackId)];
}

void ShopManager::BuyChest(int chestId) {
    // Chests 1 and up are coin packs sold for money; only chest 0 goes on to the rewarded video.
    if (chestId != 0) {
        if (PurchaseManager* purchases = PurchaseManager::Active()) purchases->BuyCoinPack(chestId);
        return;
    }
    AdsManager* ads = AdsManager::Active();
    if (ads == nullptr) return;
    // The ad ends on a later frame: reach the shop through its accessor then.
    ads->ShowRewardVideo(
        [] {
            if (ShopManager* shop = Active()) shop->RewardAdChest();
        },
        "Free Chest");
}

void ShopManager::BuyKeyPack(int keypackId) {
    if (PurchaseManager* purchases = PurchaseManager::Active()) purchases->BuyKeyPack(keypackId);
}

// Pays the free chest after its video. The timer is restarted and the ready flag cleared first, so
// that the shop button and the item, which WatchedAd redraws from the timer, both show the waiting
// state.
void ShopManager::RewardAdChest() {
    if (IShopTimers* time = Hook<IShopTimers>::Get()) time->UpdateLastFreeChestDate();
    freeChestReady = false;
    UpdateShopButton();
    if (PlayerCurrency* currency = PlayerCurrency::Active()) {
        // Worked out at this moment, so a button value that changed during the ad counts at its
        // new level.
        currency->AddMoney(GetRewardForChest(0), true);
    }
    // No item is registered until one has been drawn without a product; the money is paid either
    // way.
    if (ShopItemUI* chest = ShopItemUI::RewardAdUI()) chest->WatchedAd();
}

// -----------------------------------------------------------------------------------------------
// Display
// -----------------------------------------------------------------------------------------------

void ShopManager::UpdateUI() {
    const PurchaseManager* purchases = PurchaseManager::Active();
    if (purchases == nullptr) return;
    // Items and rewards are paired by index, and the shorter list sets the limit, so an item
    // without a reward entry is not drawn.
    const size_t coins = std::min(coinPackItems.size(), chestButtonValueMultipleToReward.size());
    for (size_t i = 0; i < coins; ++i) {
        // Item 0 gets no product and so draws itself as the free chest, while item 3 gets product
        // 2. The multiple is rounded down because UpdateUI takes a whole number.
        coinPackItems[i]->UpdateUI(
            purchases->GetCoinPackProduct(static_cast<int>(i)),
            static_cast<int>(std::floor(chestButtonValueMultipleToReward[i])));
    }
    const size_t keys = std::min(keyPackItems.size(), keyPackRewards.size());
    for (size_t i = 0; i < keys; ++i) {
        // Key products follow the five coin packs, so key item 0 shows product 5.
        keyPackItems[i]->UpdateUI(purchases->GetKeyPackProduct(static_cast<int>(i)),
                                  keyPackRewards[i]);
    }
    for (ShopItemUI* item : removeAdItems)
        item->UpdateUI(purchases->GetRemoveAdsProduct(), 0);
}

void ShopManager::HideRemoveAdsBuyButton() {
    for (ShopItemUI* item : removeAdItems)
        item->Hide();
}

void ShopManager::FreeChestReady() {
    freeChestReady = true;
    UpdateShopButton();
}

// The button wiggles while there is something to collect or use: a ready free chest or at least
// one key. With the chest taken and 0 keys it stops, and a missing currency object counts as no
// keys.
void ShopManager::UpdateShopButton() {
    if (buttonAnim == nullptr || !buttonAnim->HasParameter(kWiggle)) return;
    const PlayerCurrency* currency = PlayerCurrency::Active();
    const bool holdsKeys = currency != nullptr && currency->TotalPlayerKeys() > 0;
    buttonAnim->SetBool(kWiggle, freeChestReady || holdsKeys);
}
