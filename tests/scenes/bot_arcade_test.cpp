// The arcade bonus levels end to end in the real game: entered through the level manager, played
// by the bot's scripted fingers to their reward, claimed, and the game back on the main table
// with its companions still pushing and collecting.
#include "game_fixture.h"

#include "bonus/flappy_coin_manager.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "progression/companion_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_arcade.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

#include <gtest/gtest.h>

namespace {

class BotArcadeTest : public GameFixture {
protected:
    void SetUp() override {
        Boot();
        bot = &AutoplayBot::Attach(*world);
        // Long enough for the bot to buy both companions of the first world.
        ASSERT_TRUE(StepUntil(CompanionsBought, 240.0));
    }
    static bool CompanionsBought() {
        CompanionManager* companions = CompanionManager::Instance();
        return companions->Find(CompanionType::ButtonPusher)->level > 0 &&
               companions->Find(CompanionType::CoinCollector)->level > 0;
    }
    static BotArcade& Arcade() { return World::Current()->Service<BotArcade>(); }
    static BigNumber Gold() { return PlayerCurrency::Active()->TotalCoinRawValueBalance(); }

    /// The table works as before: the pusher pushes and the collector sweeps.
    void ExpectTheTableAtWork() {
        ASSERT_TRUE(
            StepUntil([] { return !GUIManager::Active()->IsOpen(GuiWindow::BonusReward); }, 10.0))
            << "the reward was not claimed";
        EXPECT_TRUE(LevelManager::Instance()->CoreActive());
        const long long pushes = bot->Pushes();
        const long long looted = bot->CoinsLooted();
        StepSeconds(5.0);
        EXPECT_GT(bot->Pushes(), pushes);
        EXPECT_GT(bot->CoinsLooted(), looted);
    }

    AutoplayBot* bot = nullptr;
};

TEST_F(BotArcadeTest, TheBotFliesTheFlappyCoinToItsRewardAndBackToTheTable) {
    LevelManager::Instance()->EnableFlappy();
    FlappyCoinManager* run = FlappyCoinManager::Instance();
    ASSERT_NE(run, nullptr);
    run->StartGame();
    ASSERT_TRUE(run->PlayerAlive());

    ASSERT_TRUE(StepUntil([] { return Arcade().flappyPlayed == 1; }, 120.0));
    const int score = Arcade().flappyBest;
    EXPECT_GE(score, 3) << "the bot should fly through a few gaps";
    GUIManager* gui = GUIManager::Active();
    ASSERT_TRUE(gui->IsOpen(GuiWindow::BonusReward));
    const RankRewardUI* window = gui->Window(GuiWindow::BonusReward)->GetComponent<RankRewardUI>();
    const BigNumber pushValue = UpgradeManager::Active()->GetCurrentPushValue();
    EXPECT_EQ(window->reward, BigNumber(100.0 * (50 + score)) * pushValue);
    EXPECT_TRUE(window->isBonusReward);

    const BigNumber before = Gold();
    ExpectTheTableAtWork();
    EXPECT_GT(Gold(), before + window->reward * 0.5) << "the claimed reward was not credited";

    nlohmann::json summary;
    BotArcade::WriteSummary(summary);
    EXPECT_EQ(summary["bonus_levels"]["flappy"]["played"], 1);
    EXPECT_EQ(summary["bonus_levels"]["flappy"]["best_score"], score);
}

}  // namespace
