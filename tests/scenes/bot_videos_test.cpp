// The bot weighs each optional video against its own play: the income it keeps leaves out the
// time under an ad and forgets what is older than a minute; in the real game it lets a boost go
// that pays less than its play would over the video, takes one that pays more, and takes a
// free level worth its video through the panel's "Free" button, also when a world travel
// replaces the scene while the video plays.
#include "game_fixture.h"

#include "core/upgrade.h"
#include "monetisation/ads_manager.h"
#include "platform/store/prefs.h"
#include "progression/world_manager.h"
#include "rewards/boost_manager.h"
#include "rewards/boost_reward.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_videos.h"

#include <nlohmann/json.hpp>

namespace {

TEST(BotVideosIncomeTest, LeavesOutAdTimeAndForgetsWhatIsOlderThanTheWindow) {
    World world;
    // Ten seconds of play at 1000 gold a second, then a video's 15 s that loot nothing.
    for (int frame = 0; frame < 600; ++frame) {
        BotVideos::Tick(1.0 / 60.0, false);
        if (frame % 6 == 0) BotVideos::OnLooted(BigNumber(100.0));
    }
    for (int frame = 0; frame < 900; ++frame)
        BotVideos::Tick(1.0 / 60.0, true);
    EXPECT_NEAR(BotVideos::GoldPerSecond().ToDouble(), 1000.0, 1.0);
    const double cost = 1000.0 * BotVideos::VideoSeconds() * BotVideos::kMargin;
    EXPECT_FALSE(BotVideos::WorthGold(BigNumber(cost * 0.9)));
    EXPECT_TRUE(BotVideos::WorthGold(BigNumber(cost * 1.1)));

    nlohmann::json summary;
    BotVideos::WriteSummary(summary);
    EXPECT_NEAR(summary["ad_seconds"].get<double>(), 15.0, 0.05);

    // A minute and more of play without a coin: the old gold is forgotten.
    for (int frame = 0; frame < (BotVideos::kWindowSeconds + 1) * 60; ++frame)
        BotVideos::Tick(1.0 / 60.0, false);
    EXPECT_TRUE(BotVideos::GoldPerSecond().IsZero());
}

class BotVideosTest : public GameFixture {
protected:
    void SetUp() override {
        Boot();
        RevealEveryFeature();
        AutoplayBot::Attach(*world);
    }
    /// Offers a Gold Bag worth `pushValues` push values in the first boost slot.
    static void OfferGoldBag(float pushValues) {
        BoostManager* boosts = BoostManager::Active();
        BoostReward bag;
        bag.type = BoostType::GetCoins;
        bag.useTimer = false;
        bag.boostValue = pushValues;
        boosts->allBoosts = {bag};
        boosts->GetBoostReward(0);
        ASSERT_NE(boosts->DisplayedBoost(0), nullptr);
    }
    bool WatchesWithin(double seconds) {
        return StepUntil([] { return static_cast<bool>(AdsManager::WatchingAd); }, seconds);
    }
};

TEST_F(BotVideosTest, LetsAPoorBoostGoAndTakesARichOne) {
    // Forty seconds of play: the bot has an income to weigh the videos against.
    StepSeconds(40.0);
    ASSERT_FALSE(BotVideos::GoldPerSecond().IsZero());
    ASSERT_TRUE(StepUntil([] { return !AdsManager::WatchingAd; }, 20.0));
    OfferGoldBag(1.0f);
    EXPECT_FALSE(WatchesWithin(2.0)) << "a video for one push value";
    OfferGoldBag(1e6f);
    EXPECT_TRUE(WatchesWithin(2.0)) << "a video for a million push values let go";
}

/// Offers a free upgrade level as the manager's roll does, one level below the world's cap
/// (a dear one, worth a video); the upgrade offered.
Upgrade* OfferFreeUpgrade() {
    UpgradeManager* upgrades = UpgradeManager::Active();
    Prefs::SetInt("UPGRADES_OB", 1);
    for (int roll = 0; roll < 200 && upgrades->FreeBuyUpgrade() == nullptr; ++roll)
        upgrades->RollNextFreeUpgrade();
    Upgrade* offered = upgrades->FreeBuyUpgrade();
    if (offered != nullptr) offered->level() = offered->GetMaxLevelForWorld(CurrentWorldId()) - 1;
    return offered;
}

TEST_F(BotVideosTest, TakesAFreeLevelWorthItsVideoEvenWhenTheSceneChangesDuringIt) {
    Upgrade* offered = OfferFreeUpgrade();
    ASSERT_NE(offered, nullptr);
    const int level = offered->level();
    ASSERT_TRUE(WatchesWithin(10.0)) << "the free level was not taken";
    nlohmann::json summary;
    BotVideos::WriteSummary(summary);
    EXPECT_EQ(summary["videos_watched"]["free_upgrade"], 1);
    ASSERT_TRUE(StepUntil([] { return !AdsManager::WatchingAd; }, 20.0));
    EXPECT_EQ(offered->level(), level + 1);

    // The next one, with the scene replaced while its video plays: the reward, which would
    // call into the old scene's row, is dropped and the bot plays on in the new scene.
    ASSERT_NE(OfferFreeUpgrade(), nullptr);
    ASSERT_TRUE(StepUntil([] { return !AdsManager::WatchingAd; }, 20.0));
    ASSERT_TRUE(WatchesWithin(10.0)) << "the second free level was not taken";
    WorldManager::Active()->LoadWorld(0);
    ASSERT_TRUE(StepUntil([] { return !AdsManager::WatchingAd && Playable(); }, 30.0));
    const long long pushes = AutoplayBot::Current()->Pushes();
    StepSeconds(3.0);
    EXPECT_GT(AutoplayBot::Current()->Pushes(), pushes);
}

}  // namespace
