/*
 * Runs the shop window against a scripted store and ad service, from opening to payout. The
 * fixture sets up the currency, an upgrade that fixes the button value reward at 1000, the
 * purchase manager and a canvas; each test then builds the shop and steps frames until the store
 * is ready. Taps go through the real buttons, the scripted store answers within a few frames, and
 * the tests read the result from the player's balances, the item texts, the log and the requests
 * the services recorded. Prepared prices, saved times and components must be in place before the
 * shop is built.
 */
#include "monetisation/shop_manager.h"

#include "core/player_currency.h"
#include "core/ppfs.h"
#include "monetisation/purchase_manager.h"
#include "monetisation/shop_item_ui.h"
#include "monetisation/shop_window.h"
#include "monetisation_scene.h"
#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "time/time_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

class ShopTest : public MonetisationScene {
protected:
    ShopTest() {
        currency = managers->AddComponent<PlayerCurrency>();
        upgrades = managers->AddComponent<UpgradeManager>();
        // A button value reward of 1000 at the current level.
        Upgrade& button = upgrades->buttonValue_upgrade;
        button.name = button.nameStrEn = "Button";
        button.gradualUnlock.reward_startValue = 1000;
        button.gradualUnlock.cost_startValue = 10;
        button.gradualUnlock.maxLevel = 10;
        button.gradualUnlock.unlockSteps = {UnlockStep(0, 1.0, 1.1)};
        // Level 0 makes the reward its start value, 1000, which the expected amounts below are
        // multiples of.
        button.level() = 0;
        managers->AddComponent<PurchaseManager>();
        canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    /// The shop built and its first frames run, until the store is ready (about a second).
    void OpenShop() {
        shop = ShopWindow::Build(canvas);
        // The purchase manager first waits one second for the store, so 1.2 seconds gets past that
        // wait with a little to spare.
        StepSeconds(1.2);
        shop.storeWindow->SetActive(true);
    }

    // Looks through the coin, key and remove-ads lists by object name and gives null when no item
    // matches. The promotion outside the shop window is not searched.
    ShopItemUI* Item(const std::string& name) const {
        for (auto* list : {&shop.manager->coinPackItems, &shop.manager->keyPackItems,
                           &shop.manager->removeAdItems}) {
            for (ShopItemUI* item : *list) {
                if (item->gameObject()->name == name) return item;
            }
        }
        return nullptr;
    }
    static Button* ButtonOf(const ShopItemUI* item) {
        return item->gameObject()->GetComponentInChildren<Button>();
    }
    /// Taps an item's button and lets the store answer.
    void Tap(const std::string& name) {
        ShopItemUI* item = Item(name);
        // A fatal assertion leaves only this helper, not the test that called it, so the checks
        // after a Tap still run.
        ASSERT_NE(item, nullptr) << name;
        ButtonOf(item)->Click();
        // The purchase or the video is answered over the following frames, so balances are read
        // only after these.
        StepFrames(4);
    }

    PlayerCurrency* currency = nullptr;
    UpgradeManager* upgrades = nullptr;
    Object* canvas = nullptr;
    // Empty until OpenShop or the test itself builds the window; Item and Tap need it filled.
    ShopWindows shop;
};

TEST_F(ShopTest, TheShopStaysCoveredUntilTheStoreIsReadyThenShowsPricesAndContents) {
    LogCapture log;
    // Built by hand instead of through OpenShop, since the overlay has to be seen after a single
    // frame, while the store is still being waited for.
    shop = ShopWindow::Build(canvas);
    Step();
    EXPECT_TRUE(shop.manager->shopInitOverlay->ActiveSelf());
    EXPECT_TRUE(log.HasInfo("Waiting for PurchaseManager to Initialize.... CurrentWaitTime: 1.00"));
    StepSeconds(1.2);
    EXPECT_FALSE(shop.manager->shopInitOverlay->ActiveSelf());
    EXPECT_TRUE(log.HasInfo("OnInitialized: PASS"));
    EXPECT_TRUE(log.HasInfo("Added product to dictionary: coinpack_3 : $4.99"));

    EXPECT_EQ(Item("3 Coin Pack")->priceDisplay->text, "$4.99");
    // The pack pays 500 times the button value: 500 x 1000 is shown as 500K. The free chest below
    // pays 10 times, hence 10K.
    EXPECT_EQ(Item("3 Coin Pack")->rewardDisplay->text, "x 500K");
    EXPECT_EQ(Item("0 Key Pack")->priceDisplay->text, "$0.99");
    EXPECT_EQ(Item("2 Key Pack")->rewardDisplay->text, "x 9");
    EXPECT_EQ(Item("Remove Ads")->priceDisplay->text, "$3.99");
    // The free chest is the item that registers itself as the one paid for by an ad, and it sits
    // first among the coin items.
    EXPECT_EQ(ShopItemUI::RewardAdUI(), Item("0 Coin Pack"));
    EXPECT_EQ(Item("0 Coin Pack")->rewardDisplay->text, "x 10K");
}

TEST_F(ShopTest, APackNobodySellsIsShownUnavailableAndCannotBeTapped) {
    // The price has to go before the shop opens, because the items take their prices when the
    // store becomes ready.
    purchases->prices.erase("coinpack_5");
    OpenShop();
    ShopItemUI* pack = Item("5 Coin Pack");
    EXPECT_EQ(pack->priceDisplay->text, "Unavailable");
    EXPECT_FALSE(ButtonOf(pack)->IsInteractable());
}

// Coin items are numbered 1 … 5 after the free chest; key items 0 … 2. A coin pack is worth its
// multiple of the button value reward (1000 here).
TEST_F(ShopTest, EachPackPaysItsMultipleOfTheButtonValueOrItsKeys) {
    // Every gold amount in the table rests on this value, so the test stops here if the upgrade
    // setup no longer gives 1000.
    ASSERT_EQ(upgrades->GetCurrentButtonValueReward(), BigNumber(1000.0));
    OpenShop();
    EXPECT_EQ(shop.manager->GetRewardForChest(0), BigNumber(10000.0));
    struct Case {
        const char* item;
        const char* product;
        double gold;
        int keys;
    };
    // Divided by 1000, the coin packs pay 100, 250, 500, 1000 and 2500 button values. Key items
    // count from 0 but their products from 1, so "0 Key Pack" buys keypack_1.
    const Case cases[] = {
        {"1 Coin Pack", "coinpack_1", 100'000, 0},   {"2 Coin Pack", "coinpack_2", 250'000, 0},
        {"3 Coin Pack", "coinpack_3", 500'000, 0},   {"4 Coin Pack", "coinpack_4", 1'000'000, 0},
        {"5 Coin Pack", "coinpack_5", 2'500'000, 0}, {"0 Key Pack", "keypack_1", 0, 3},
        {"1 Key Pack", "keypack_2", 0, 6},           {"2 Key Pack", "keypack_3", 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Balances add up from case to case, so each one is measured as a difference. The third
        // pack, for example, takes the gold from 350,000 to 850,000.
        const BigNumber gold = currency->TotalCoinRawValueBalance();
        const int keys = currency->TotalPlayerKeys();
        LogCapture log;
        Tap(c.item);
        EXPECT_EQ(purchases->purchaseRequests.back(), c.product);
        EXPECT_TRUE(log.HasInfo(std::string("ProcessPurchase: PASS. Product: '") + c.product));
        // The tolerance scales with the amount: 0.0001 for the 100,000 pack, and exactly zero for
        // key packs, which must not touch the gold at all.
        EXPECT_NEAR((currency->TotalCoinRawValueBalance() - gold).ToDouble(), c.gold,
                    1e-9 * c.gold);
        EXPECT_EQ(currency->TotalPlayerKeys() - keys, c.keys);
    }
    // Each completed purchase is reported to attribution once, key packs included. The first entry
    // is coinpack_1, the first one tapped.
    EXPECT_EQ(attribution->transactions.size(), std::size(cases));
    EXPECT_DOUBLE_EQ(attribution->transactions[0].unitPrice, 0.99);
}

TEST_F(ShopTest, OutOfRangePacksAndUnknownProductsGrantNothing) {
    PurchaseManager* manager = PurchaseManager::Active();
    LogCapture log;
    // No frame has run yet, so the store is not ready and the purchase must be refused before any
    // request is made.
    manager->BuyProductID("coinpack_1");
    EXPECT_TRUE(log.HasInfo("BuyProductID FAIL. Not initialized."));
    OpenShop();
    Log::SetMuted(true);
    // Coin packs start at 1 and key packs end at 2, so 0 and 3 are the nearest numbers outside
    // each range.
    manager->BuyCoinPack(0);
    manager->BuyKeyPack(3);
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("CoinPack not found! 0"));
    EXPECT_TRUE(log.HasError("KeyPack not found! 3"));
    manager->BuyProductID("mystery_pack");
    EXPECT_TRUE(log.HasInfo("BuyProductID: FAIL. Not purchasing product"));
    // None of the four refused calls above may have reached the store.
    EXPECT_TRUE(purchases->purchaseRequests.empty());

    // A completed purchase of a product the game does not know.
    Product unknown;
    unknown.definition.id = "mystery_pack";
    unknown.receipt = "{}";
    // Raising the store's event directly skips the request, so the grant has to be refused by the
    // completion handler itself.
    purchases->OnPurchaseCompleted.Raise(unknown);
    EXPECT_TRUE(log.HasInfo("ProcessPurchase: FAIL. Unrecognized product: 'mystery_pack'"));
    EXPECT_TRUE(currency->TotalCoinRawValueBalance().IsZero());
    EXPECT_EQ(currency->TotalPlayerKeys(), 0);

    // Scripts the answer to the next request as a cancellation. The request does go out this time,
    // but nothing may be paid for it.
    purchases->purchaseOutcomes = {PurchaseFailureReason::UserCancelled};
    Tap("1 Coin Pack");
    EXPECT_TRUE(
        log.HasInfo("OnPurchaseFailed: FAIL. Product: 'scripted.coinpack_1', "
                    "PurchaseFailureReason: UserCancelled"));
    EXPECT_TRUE(currency->TotalCoinRawValueBalance().IsZero());
}

// A receipt attribution cannot read is not reported, and the purchase is still granted.
TEST_F(ShopTest, AReceiptThatIsNotJsonStillGrantsTheProduct) {
    OpenShop();
    // The scripted store hands this receipt over with the next purchase, so it is replaced before
    // the tap.
    purchases->receipt = "not a receipt {";
    Log::SetMuted(true);
    Tap("1 Key Pack");
    Log::SetMuted(false);
    EXPECT_EQ(currency->TotalPlayerKeys(), 6);
    EXPECT_TRUE(attribution->transactions.empty());
}

TEST_F(ShopTest, RemovingAdsHidesItsItemsThePromotionAndTheBanner) {
    // This local hides the fixture member of the same name: "ads" is the game's manager here,
    // while "this->ads" is the scripted service that knows which banners are showing.
    AdsManager* ads = StartAds();
    OpenShop();
    // The promotion is switched on first, otherwise finding it inactive at the end would prove
    // nothing.
    shop.removeAdsOffer->SetActive(true);
    ASSERT_TRUE(this->ads->IsBannerShowing(ads->bannerAdUnit));
    // Bought through the promotion's own button, not the shop's item, so the test also shows that
    // one purchase hides both places that sell it.
    ButtonOf(shop.removeAdsOffer->GetComponentInChildren<ShopItemUI>())->Click();
    StepFrames(4);
    EXPECT_EQ(purchases->purchaseRequests.back(), "remove_advertisements");
    EXPECT_TRUE(AdsManager::IsAdsRemoved());
    EXPECT_FALSE(this->ads->IsBannerShowing(ads->bannerAdUnit));
    EXPECT_FALSE(Item("Remove Ads")->gameObject()->ActiveSelf());
    EXPECT_FALSE(shop.removeAdsOffer->ActiveSelf()) << "the promotion goes with its parent";
    EXPECT_TRUE(Item("1 Coin Pack")->gameObject()->ActiveSelf());
}

// The free chest counts down (one second per tick from the time manager), can then be claimed
// for a rewarded video worth 10 button values, and waits its hours again.
TEST_F(ShopTest, TheFreeChestCountsDownThenPaysForAnAdAndWaitsAgain) {
    const DateTime now{2024, 3, 5, 10, 0, 0};
    Clock::SetOverride(now);
    // Four hours back plus two seconds is 06:00:02, so the chest is due at 10:00:02, two seconds
    // from now. The time is stored before the TimeManager is added, so that it starts from it.
    PPFS::SetDateTime(TimeManager::LAST_CHEST_TIME_PREFIX,
                      now - std::chrono::hours(4) + std::chrono::seconds(2));
    Log::SetMuted(true);
    TimeManager* time = managers->AddComponent<TimeManager>();
    StartAds();
    Log::SetMuted(false);
    auto wiggle = std::make_shared<AnimatorController>("wiggle");
    // The shop drives the button through this Bool, so the controller has to declare it before it
    // can be set or read.
    wiggle->AddParameter("wiggle", AnimatorParameterType::Bool);
    Animator* shopButton = Object::Create("Shop Button")->AddComponent<Animator>();
    shopButton->SetController(wiggle);
    shop = ShopWindow::Build(canvas);
    // Assigned before the first frames run, so that the shop already has the animator when the
    // countdown first reaches it.
    shop.manager->buttonAnim = shopButton;
    StepSeconds(1.2);
    shop.storeWindow->SetActive(true);

    ShopItemUI* chest = Item("0 Coin Pack");
    // The time manager has handed the countdown over once since the start.
    EXPECT_EQ(chest->priceDisplay->text, "00:00:01");
    EXPECT_EQ(chest->backgroundImage->color, chest->disabledColor);
    EXPECT_FALSE(shopButton->GetBool("wiggle"));
    // A tap during the countdown must not ask for a video; the request list stays empty.
    Tap("0 Coin Pack");
    EXPECT_TRUE(ads->showRequests.empty()) << "not ready yet";

    // The overridden clock is moved by hand to 10:00:02, when the four hours are over. The second
    // of frames that follows gives the time manager its next tick, which passes the ready state on
    // to the shop.
    Clock::Advance(std::chrono::seconds(2));
    StepSeconds(1.0);
    EXPECT_EQ(chest->priceDisplay->text, "CLAIM");
    EXPECT_EQ(chest->backgroundImage->color, chest->normalColor);
    EXPECT_TRUE(shop.manager->freeChestReady);
    EXPECT_TRUE(shopButton->GetBool("wiggle"));

    Tap("0 Coin Pack");
    ASSERT_EQ(ads->showRequests.size(), 1u);
    EXPECT_EQ(ads->showRequests[0].placement, "Free Chest");
    // The chest pays 10 x 1000 on a balance that was still zero.
    EXPECT_EQ(currency->TotalCoinRawValueBalance(), BigNumber(10000.0));
    EXPECT_FALSE(shop.manager->freeChestReady);
    EXPECT_FALSE(shopButton->GetBool("wiggle"));
    // Claiming stores the current time as the new start, so the full four hours show again at
    // once.
    EXPECT_EQ(PPFS::GetDateTime(TimeManager::LAST_CHEST_TIME_PREFIX), Clock::UtcNow());
    EXPECT_EQ(chest->priceDisplay->text, "04:00:00");
    EXPECT_EQ(time->FreeChestTimer().hour, 4);

    // A key in hand is reason enough to look at the shop.
    currency->AddKeys(1);
    EXPECT_TRUE(shopButton->GetBool("wiggle"));
    Clock::SetOverride(std::nullopt);
}

}  // namespace
