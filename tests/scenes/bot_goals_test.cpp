// The bot and the goals in the real game: the summary's "stats" holds every lifetime total by
// its key, as display text, counted from the game's own pushes and loot.
#include "game_fixture.h"

#include "goals/stat_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_goals.h"

#include <gtest/gtest.h>

TEST_F(GameFixture, TheSummaryHoldsEveryLifetimeTotalAsDisplayText) {
    Boot();
    AutoplayBot& bot = AutoplayBot::Attach(*world);
    StepSeconds(60.0);
    nlohmann::json summary;
    BotGoals::WriteSummary(summary);
    const StatManager* stats = StatManager::Instance();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(summary["stats"].size(), StatManager::AllTotals().size());
    // A fresh installation: the lifetime pushes are the bot's.
    EXPECT_GT(bot.Pushes(), 0);
    EXPECT_EQ(summary["stats"]["TOTAL_PUSH_BUTTON_TAPS"],
              BigNumber(static_cast<double>(bot.Pushes())).ToString());
    EXPECT_EQ(summary["stats"]["TOTAL_MONEY_COLLECTED"], stats->TotalMoneyCollected().ToString());
    EXPECT_NE(summary["stats"]["TOTAL_MONEY_COLLECTED"], "0");
    EXPECT_EQ(summary["stats"]["TOTAL_PIGS_BOWLED"], "0");
}
