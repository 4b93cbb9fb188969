// Completed purchases in the real game: one that arrives while the game scene is not up (the
// loading scene, or a store re-delivering at start) waits in the store and is granted once the
// balances are loaded, exactly once, even across a restart or a progress reset.
#include "scenes/game_fixture.h"

#include "core/loading_manager.h"
#include "core/player_currency.h"
#include "liveops/reset_progress.h"
#include "monetisation/purchase_manager.h"
#include "monetisation/shop_manager.h"
#include "platform/log/log.h"

#include <string>

namespace {

class PurchaseGrantTest : public GameFixture {
protected:
    static BigNumber Gold() { return PlayerCurrency::Active()->TotalCoinRawValueBalance(); }
    static int Keys() { return PlayerCurrency::Active()->TotalPlayerKeys(); }

    /// The store's notice of a completed purchase of `productId` with this transaction.
    static void Complete(const std::string& productId, const std::string& transaction) {
        Product product = *Services::Purchases().WithId(productId);
        product.hasReceipt = true;
        product.transactionId = transaction;
        PurchaseManager::Active()->ProcessPurchase(product);
    }
    /// Starts a reload of the game scene and steps into the loading scene.
    void EnterLoadingScene() {
        LoadingManager::Instance()->ReloadScene();
        world->Step();
        ASSERT_EQ(SceneManager::ActiveSceneIndex(), GameScenes::kLoading);
        ASSERT_EQ(PlayerCurrency::Active(), nullptr);
    }
    static BigNumber CoinPack1() {
        return UpgradeManager::Active()->GetCurrentButtonValueReward() *
               static_cast<double>(ShopManager::kChestButtonValueMultiples[1]);
    }
};

TEST_F(PurchaseGrantTest, APurchaseCompletedDuringTheLoadingSceneIsGrantedOnceAfterIt) {
    Boot();
    const BigNumber gold = Gold();
    const int keys = Keys();
    EnterLoadingScene();
    Complete("coinpack_1", "T1");
    Complete("keypack_2", "T2");
    Complete("coinpack_1", "T1");  // the same transaction delivered twice
    ASSERT_TRUE(StepUntil(Playable, 10.0));
    world->Step();
    EXPECT_EQ(Gold(), gold + CoinPack1());
    EXPECT_EQ(Keys(), keys + ShopManager::kKeyPackRewards[1]);

    // Granted and forgotten: neither later frames nor the next launch pay it again.
    StepSeconds(1.0);
    Restart();
    world->Step();
    EXPECT_EQ(Gold(), gold + CoinPack1());
    EXPECT_EQ(Keys(), keys + ShopManager::kKeyPackRewards[1]);
}

TEST_F(PurchaseGrantTest, APurchaseNotYetGrantedWhenTheAppQuitsIsGrantedOnTheNextLaunch) {
    Boot();
    const BigNumber gold = Gold();
    EnterLoadingScene();
    Complete("coinpack_1", "T1");
    Shutdown();
    Boot();
    world->Step();
    EXPECT_EQ(Gold(), gold + CoinPack1());
    Complete("coinpack_1", "T1");  // the store re-delivers it at start
    world->Step();
    EXPECT_EQ(Gold(), gold + CoinPack1());
}

TEST_F(PurchaseGrantTest, APurchaseOutlivesAProgressResetAndIsNeverPaidTwiceAfterIt) {
    Boot();
    // What a first launch holds, which the reset brings back.
    const BigNumber gold = Gold();
    const int keys = Keys();
    Complete("coinpack_1", "T1");  // granted at once
    EnterLoadingScene();
    Complete("keypack_2", "T2");  // waits for the balances
    ResetProgress::WipeProgress();
    Shutdown();
    Boot();
    world->Step();
    // The old progress is gone, but the keys that were on their way arrive in the new game.
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Keys(), keys + ShopManager::kKeyPackRewards[1]);
    // The store delivering both again pays neither.
    Complete("coinpack_1", "T1");
    Complete("keypack_2", "T2");
    world->Step();
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Keys(), keys + ShopManager::kKeyPackRewards[1]);
}

TEST_F(PurchaseGrantTest, ADamagedWaitingListIsLoggedAndGrantsWhatItCanRead) {
    Boot();
    const BigNumber gold = Gold();
    Prefs::SetString(PurchaseManager::PENDING_PURCHASE_GRANTS,
                     R"([{"product": "coinpack_1", "transaction": 7}, {"transaction": "T2"}, 3])");
    Shutdown();
    LogCapture log;
    Boot();
    world->Step();
    EXPECT_EQ(log.Count(LogLevel::Error, "a purchase without a product"), 2);
    EXPECT_EQ(Gold(), gold + CoinPack1());

    Prefs::SetString(PurchaseManager::PENDING_PURCHASE_GRANTS, "not a list");
    Restart();
    EXPECT_TRUE(log.HasError("not a list of purchases"));
    EXPECT_EQ(PurchaseManager::Active()->PendingGrants(), 0u);
}

}  // namespace
