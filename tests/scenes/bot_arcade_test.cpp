// The arcade bonus levels end to end in the real game: offered by their invitation windows, taken
// by the bot (after the video a promotion asks for), played by its scripted fingers to their
// reward, claimed, and the game back on the main table with its companions still pushing and
// collecting.
#include "game_fixture.h"

#include "bonus/flappy_coin_manager.h"
#include "bonus/rhythm_manager.h"
#include "core/level_manager.h"
#include "core/player_currency.h"
#include "core/ppfs.h"
#include "platform/engine/clock.h"
#include "progression/companion_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_arcade.h"
#include "scenes/bot_bonus_levels.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/rank_reward_ui.h"

#include <gtest/gtest.h>

namespace {

class BotArcadeTest : public GameFixture {
protected:
    void SetUp() override {
        Boot();
        RevealEveryFeature();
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

    /// The bonus reward window is up with `reward`, as a bonus reward.
    static void ExpectTheBonusReward(const BigNumber& reward) {
        GUIManager* gui = GUIManager::Active();
        ASSERT_TRUE(gui->IsOpen(GuiWindow::BonusReward));
        const RankRewardUI* window =
            gui->Window(GuiWindow::BonusReward)->GetComponent<RankRewardUI>();
        EXPECT_EQ(window->reward, reward);
        EXPECT_TRUE(window->isBonusReward);
    }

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
    GUIManager::Active()->ShowFlappyCoinWindow(false);
    ASSERT_TRUE(StepUntil([] { return FlappyCoinManager::Instance()->PlayerAlive(); }, 30.0))
        << "the bot did not take the invitation";
    EXPECT_FALSE(GUIManager::Active()->IsOpen(GuiWindow::FlappyCoin));

    ASSERT_TRUE(StepUntil([] { return Arcade().flappyPlayed == 1; }, 120.0));
    const int score = Arcade().flappyBest;
    EXPECT_GE(score, 3) << "the bot should fly through a few gaps";
    const BigNumber reward =
        BigNumber(100.0 * (50 + score)) * UpgradeManager::Active()->GetCurrentPushValue();
    ExpectTheBonusReward(reward);

    const BigNumber before = Gold();
    ExpectTheTableAtWork();
    EXPECT_GT(Gold(), before + reward * 0.5) << "the claimed reward was not credited";

    nlohmann::json summary;
    BotBonusLevels::WriteSummary(summary);
    EXPECT_EQ(summary["bonus_levels"]["flappy"]["played"], 1);
    EXPECT_EQ(summary["bonus_levels"]["flappy"]["best_score"], score);
}

TEST_F(BotArcadeTest, TheBotPlaysTheDailyRhythmGameToItsRewardAndBackToTheTable) {
    GUIManager::Active()->ShowDailyBonusWindow(false);
    RhythmManager* rhythm = RhythmManager::Instance();
    // The bot may have played a bonus level already while it saved for the companions.
    const int played = Arcade().rhythmPlayed;
    ASSERT_TRUE(StepUntil([rhythm] { return rhythm->IsPlaying(); }, 30.0))
        << "the bot did not take the invitation";
    LevelManager* levels = LevelManager::Instance();
    levels->EnableCore();
    StepSeconds(0.1);
    EXPECT_TRUE(levels->RhythmActive()) << "the rhythm game keeps its area while it plays";

    ASSERT_TRUE(StepUntil([played] { return Arcade().rhythmPlayed == played + 1; }, 120.0));
    EXPECT_FALSE(rhythm->IsPlaying());
    EXPECT_GT(rhythm->totalPerfectBeats, rhythm->totalBeatsSpawned / 2)
        << "the bot should hit most notes dead on";
    ExpectTheBonusReward(BigNumber(rhythm->totalMultiplier) *
                         UpgradeManager::Active()->GetCurrentPushValue());
    EXPECT_EQ(PPFS::GetDateTime(TimeManager::LAST_BONUS_DATE).day, Clock::UtcNow().day)
        << "the day's bonus is not marked as played";

    ExpectTheTableAtWork();
    nlohmann::json summary;
    BotBonusLevels::WriteSummary(summary);
    EXPECT_EQ(summary["bonus_levels"]["rhythm"]["played"], played + 1);
    EXPECT_GT(summary["bonus_levels"]["rhythm"]["best_score"].get<double>(), 0.0);
}

}  // namespace
