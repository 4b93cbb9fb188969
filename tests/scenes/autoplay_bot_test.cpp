// The autoplay bot in the real game: it plays the loop with its fingers and the panels' buy
// functions, deals with a window over the table, moves on to an opened world, and reports.
#include "game_fixture.h"

#include "core/player_currency.h"
#include "core/ppfs.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/clock.h"
#include "progression/companion_manager.h"
#include "progression/world_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_videos.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

#include <gmock/gmock.h>

namespace {

class AutoplayBotTest : public GameFixture {
protected:
    void SetUp() override {
        Boot();
        RevealEveryFeature();
        bot = &AutoplayBot::Attach(*world);
    }
    AutoplayBot* bot = nullptr;
};

TEST_F(AutoplayBotTest, PushesSweepsAndBuysAndSaysSoInTheSummary) {
    // The daily bonus counts as played today, so that the bot stays at the table throughout
    // (it takes the daily bonus's invitation when it is offered).
    PPFS::SetDateTime(TimeManager::LAST_BONUS_DATE, Clock::UtcNow());
    // Two taps a second, and the pusher once it is bought, except under the rewarded ads the
    // bot watches: the 2x value's, and those that pay more than its play meanwhile.
    // The coins on the table, sampled every second: a reward's burst may lie there for a while,
    // but the sweeping finger keeps the table clear on the whole.
    double playSeconds = 0.0;
    double coinsOnTableSum = 0.0;
    int samples = 0;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        world->Step();
        if (!AdsManager::WatchingAd) playSeconds += 1.0 / 60.0;
        if (frame % 60 == 0) {
            coinsOnTableSum += SpawnManager::Active()->CoinsOnTable();
            ++samples;
        }
    }
    // Four videos of 15 s at most (the 2x value's and those worth their time) leave 60 s of
    // play, give or take the frames a video takes to open and close; a fifth would leave 45.
    EXPECT_GT(playSeconds, 59.0);
    EXPECT_GE(static_cast<double>(bot->Pushes()), 1.8 * playSeconds);
    EXPECT_GT(bot->CoinsLooted(), bot->Pushes());
    EXPECT_LT(coinsOnTableSum / samples, 60.0) << "the table is not being swept";
    EXPECT_GT(bot->UpgradesBought() + bot->CompanionLevelsBought(), 3);
    EXPECT_GT(UpgradeManager::Active()->ButtonValueUpgrade()->level(), 5);

    nlohmann::json summary;
    AutoplayBot::WriteSummary(summary);
    EXPECT_EQ(summary["pushes"], bot->Pushes());
    EXPECT_EQ(summary["coins_looted"], bot->CoinsLooted());
    EXPECT_EQ(summary["balance"], PlayerCurrency::Active()->TotalCoinRawValueBalance().ToString());
    EXPECT_EQ(summary["button_level"], UpgradeManager::Active()->ButtonValueUpgrade()->level());
    EXPECT_EQ(summary["upgrades"].size(), 7u);
    EXPECT_EQ(summary["companions"].size(), 2u);
    EXPECT_EQ(summary["worlds_visited"], nlohmann::json::array({0}));
    EXPECT_GT(summary["fps"].get<double>(), 0.0);
    // Every video it asked for is counted, and the time under ads is the time not played.
    BotVideos::WriteSummary(summary);
    EXPECT_TRUE(summary["videos_watched"].is_object());
    EXPECT_NEAR(summary["ad_seconds"].get<double>(), 120.0 - playSeconds, 0.5);
    EXPECT_GT(summary["double_value_seconds"].get<double>(), 60.0) << "taken after the first look";
}

TEST_F(AutoplayBotTest, ClaimsTheRewardWindowThatCoversTheTable) {
    StepSeconds(1.0);
    int claims = 0;
    RankRewardUI::onRewardClaimed.Subscribe(&claims,
                                            std::function<void()>([&claims] { ++claims; }));
    GUIManager* gui = GUIManager::Active();
    gui->ShowOfflineRewardWindow(BigNumber(500.0));
    ASSERT_TRUE(gui->IsOpen(GuiWindow::OfflineReward));
    const long long pushes = bot->Pushes();
    StepSeconds(1.0);
    EXPECT_EQ(bot->Pushes(), pushes) << "tapped through the window";
    StepSeconds(4.0);
    EXPECT_FALSE(gui->IsOpen(GuiWindow::OfflineReward));
    EXPECT_EQ(claims, 1);
    EXPECT_GT(bot->Pushes(), pushes) << "the bot did not carry on";
    RankRewardUI::onRewardClaimed.UnsubscribeAll(&claims);
}

TEST_F(AutoplayBotTest, EntersTheNextWorldAsSoonAsItOpens) {
    const int required = WorldManager::Active()->allWorldData[1].requiredLevelToUnlock;
    Upgrade& button = *UpgradeManager::Active()->ButtonValueUpgrade();
    button.level() = required;
    button.Save();
    ASSERT_TRUE(StepUntil([] { return CurrentWorldId() == 1 && Playable(); }, 5.0));
    StepSeconds(2.0);
    EXPECT_THAT(bot->WorldsVisited(), testing::ElementsAre(0, 1));
    EXPECT_GT(bot->Pushes(), 0) << "the bot stopped in the new world";
}

}  // namespace
