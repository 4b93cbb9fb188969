// Dropping coins: what a push drops and in which order, the shared budget of coins per frame,
// looting a coin once, drops away from the table, and crediting the table when the app leaves.
#include "core/spawn_manager.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/lootable_currency.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "core/raycast_coin_pickup.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/pool/pool.h"
#include "platform/random/random.h"
#include "progression/upgrade_manager.h"
#include "rewards/spin_manager.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Notes when its object is taken from the pool, and how many coins lay on the table then.
class DropRecorder : public Behaviour {
public:
    explicit DropRecorder(std::vector<std::string>* log) : log(log) {}
    void OnSpawn() override {
        // The "name@count" form lets one comparison check which pickup came, in which order, and
        // that no coin of the push had dropped before it.
        log->push_back(gameObject()->name + "@" +
                       std::to_string(SpawnManager::Active()->CoinsOnTable()));
    }
    std::vector<std::string>* log;
};

class SpawnManagerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
        for (const char* name : {"SpecialChest", "Diamond", "Key"}) {
            // The name is captured by value because the factory can run after this loop has ended,
            // when the loop variable is gone.
            Pool::RegisterTemplate(name, [this, name] {
                Object* pickup = Object::Create(name);
                pickup->AddComponent<DropRecorder>(&drops);
                return pickup;
            });
        }
    }

    // The list runs from the smallest coin up, so index 0 is the lowest denomination and the last
    // entry the largest.
    const CoinData* Coin(int index) const { return scene.wallet->AllCoinsSorted()[index]; }

    /// The denominations of the coins on the table, in drop order, as their values.
    std::vector<double> TableValues() const {
        std::vector<double> values;
        for (const LootableCurrency* coin : scene.spawner->spawnedCoinData) {
            values.push_back(coin->Data()->rawValue.ToDouble());
        }
        return values;
    }

    std::vector<std::string> drops;
};

TEST_F(SpawnManagerTest, OnePushRollsChestOrDiamondThenKeyThenDropsCoins) {
    // The first roll of a push is the chest-or-diamond roll: read it ahead from the same seed.
    Random::InitState(7);
    const float roll = Random::Value();
    struct Case {
        const char* name;
        float chestChance;
        float diamondChance;
        const char* expected;
    };
    // The chest takes rolls up to and including its chance, and the diamond takes the band that
    // follows. In the third case, with r for the roll, the chest band ends at 0.9r and the diamond
    // band at 0.9r + 0.2r = 1.1r, so r hits the diamond although 0.2r alone is below it. In the
    // last, the bands end at r - 0.001, just short of the roll.
    const Case cases[] = {
        {"a roll equal to the chest chance drops the chest only", roll, 1.0f, "SpecialChest"},
        {"a roll just above the chest chance drops the diamond", roll - 1e-4f, roll, "Diamond"},
        {"the diamond band sits above the chest's, so a smaller diamond chance still drops",
         roll * 0.9f, roll * 0.2f, "Diamond"},
        {"with the chest switched off the diamond band starts at zero", -1.0f, roll, "Diamond"},
        {"a roll above both bands drops neither", roll * 0.5f, roll * 0.5f - 1e-3f, nullptr},
    };
    SpinManager* spin = Object::Create("Spin")->AddComponent<SpinManager>();
    spin->keyPrefab = ObjectTemplate{"Key"};
    // A chance of 1 makes the key part of each push here, so every expected list ends with it.
    spin->keySpawnChance = 1.0f;
    scene.upgrades->specialchest_upgrade.level() = 1;
    scene.upgrades->diamond_upgrade.level() = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drops.clear();
        scene.upgrades->specialChestChance = c.chestChance;
        scene.upgrades->diamondChance = c.diamondChance;
        // Coins of the earlier cases may still lie on the table, so the count is taken afresh for
        // each case.
        const int before = CoinsOnTable();
        // Seeding again with 7 replays the value read ahead, which is what lets the chances sit
        // exactly on it or just beside it.
        Random::InitState(7);
        scene.spawner->PushSpawn();
        std::vector<std::string> expected;
        const std::string atStart = "@" + std::to_string(before);
        if (c.expected != nullptr) expected.push_back(c.expected + atStart);
        expected.push_back("Key" + atStart);
        EXPECT_EQ(drops, expected);
        EXPECT_GT(CoinsOnTable(), before) << "the coins come after the pickups";
    }
}

TEST_F(SpawnManagerTest, CoinsDropLargestFirst) {
    scene.spawner->SpawnSpecificRawAmount(352);
    // 352 is split from the largest coin down: three of 100, five of 10 and two of 1. These ten
    // coins fit in one frame's budget, so no step is needed before reading the table.
    const std::vector<double> expected{100, 100, 100, 10, 10, 10, 10, 10, 1, 1};
    EXPECT_EQ(TableValues(), expected);
}

TEST_F(SpawnManagerTest, AtMost25CoinsAFrameAcrossDrops) {
    const glm::vec3 pipe = scene.coinSpawnTarget->Position();
    // glm takes w first, so this is the identity rotation.
    const glm::quat still{1.0f, 0.0f, 0.0f, 0.0f};
    struct Case {
        const char* name;
        std::vector<int> drops;
    };
    // Both cases ask for 60 coins. The second asks in two calls within one frame, where a budget
    // kept per call would let 50 land at once instead of 25.
    for (const Case& c : {Case{"one drop of 60", {60}}, Case{"two drops of 30", {30, 30}}}) {
        SCOPED_TRACE(c.name);
        Step();  // a fresh frame for the budget
        const int before = CoinsOnTable();
        for (int count : c.drops) {
            CoinSpawnData bag;
            bag.AddCoinToSpawn(Coin(0), count);
            scene.spawner->StartSpawningCoins(bag, pipe, still, false, true);
        }
        // The first entry holds the coins dropped inside the calls themselves, before a frame has
        // passed. The rest wait for later frames: 25 + 25 + 10 makes 60, and the final 0 shows
        // that nothing is dropped beyond that.
        std::vector<int> perFrame{CoinsOnTable() - before};
        for (int frame = 0; frame < 3; ++frame) {
            const int start = CoinsOnTable();
            Step();
            perFrame.push_back(CoinsOnTable() - start);
        }
        EXPECT_EQ(perFrame, (std::vector<int>{25, 25, 10, 0}));
    }
}

TEST_F(SpawnManagerTest, ACoinLootedTwiceInOneFrameCountsOnce) {
    int received = 0;
    scene.events->OnAmountReceived.Subscribe(this, [&received](BigNumber) { ++received; });
    scene.spawner->SpawnSpecificRawAmount(100);
    ASSERT_TRUE(StepUntilCoinsRest());
    ASSERT_EQ(CoinsOnTable(), 1);
    LootableCurrency* coin = scene.spawner->spawnedCoinData.front();
    const glm::vec3 at = coin->transform().Position();

    // Three attempts on one coin with no step between them: two search around its position, the
    // third names the coin directly. One notice and a balance of 100 mean that just one of them
    // paid.
    scene.pickup->TryLootAtPosition(at, 1.0f, false, false);
    scene.pickup->TryLootAtPosition(at, 1.0f, false, false);
    scene.spawner->LootCoin(coin, coin->gameObject(), false, false, false);
    Step();

    EXPECT_EQ(received, 1);
    EXPECT_DOUBLE_EQ(scene.currency->TotalCoinRawValueBalance().ToDouble(), 100.0);
    // The listener refers to a local variable, so it must be removed before the test returns.
    scene.events->OnAmountReceived.UnsubscribeAll(this);
}

TEST_F(SpawnManagerTest, CoinsDroppedAwayFromTheTableAreLootedAtOnce) {
    Object* pig = Object::Create("Pig");
    // Setting the pig and switching off the core area puts the game away from the table. The 30 is
    // then in the balance right after the call, without a step, and no coin joins the table's
    // list.
    scene.levels->pig = pig;
    scene.coreArea->SetActive(false);
    scene.spawner->SpawnSpecificRawAmount(30);
    EXPECT_EQ(CoinsOnTable(), 0);
    EXPECT_DOUBLE_EQ(scene.currency->TotalCoinRawValueBalance().ToDouble(), 30.0);
}

TEST_F(SpawnManagerTest, RewardsPastTheLargestCoinArePaidInFull) {
    // Away from the table every coin is looted as it drops: the balance shows what they carry.
    scene.levels->pig = Object::Create("Pig");
    scene.coreArea->SetActive(false);
    const BigNumber largest = scene.wallet->AllCoinsSorted().back()->rawValue;
    struct Case {
        const char* what;
        BigNumber amount;
    };
    // The second amount is worth 100,000 of the largest coin, more than the number of coins that
    // may drop, so the coins that do drop have to carry the difference.
    for (const Case& c : {Case{"350 of the largest coin", largest * 350.0},
                          Case{"more than the most coins drop", largest * 1e5}}) {
        SCOPED_TRACE(c.what);
        const BigNumber before = scene.currency->TotalCoinRawValueBalance();
        scene.spawner->SpawnSpecificRawAmount(c.amount);
        // Drops beyond the frame budget go on over later frames. The wait covers the highest
        // number of coins at the budget per frame, and the ten extra frames make up for the
        // division rounding down.
        StepFrames(PlayerWallet::kMaxCoinsOfLargest / SpawnManager::FRAME_EVERY_X + 10);
        const BigNumber paid = scene.currency->TotalCoinRawValueBalance() - before;
        // Comparing the ratio keeps the tolerance relative, one part in 1e9, however big the
        // largest coin is.
        EXPECT_NEAR((paid / c.amount).ToDouble(), 1.0, 1e-9) << paid << " of " << c.amount;
    }
}

TEST_F(SpawnManagerTest, BackgroundingDuringAnAdKeepsTheTable) {
    scene.spawner->SpawnSpecificRawAmount(40);
    // The flag has to be set before the pause, since the pause is the moment at which the table
    // would be credited. The four coins of 10 must stay and the balance must remain zero.
    AdsManager::WatchingAd = true;
    world.SetPaused(true);
    EXPECT_EQ(CoinsOnTable(), 4);
    EXPECT_TRUE(scene.currency->TotalCoinRawValueBalance().IsZero());
    world.SetPaused(false);

    // WatchingAd is still true here, so the 40 arriving in the balance shows that the flag holds
    // back the credit on a pause but not on quitting.
    world.Quit();
    EXPECT_EQ(CoinsOnTable(), 0) << "quitting credits the table, ad or not";
    EXPECT_DOUBLE_EQ(scene.currency->TotalCoinRawValueBalance().ToDouble(), 40.0);
}

}  // namespace
