// The bot and the goals in the real game: it claims the achievements its play completes, and the
// summary's "stats" holds every lifetime total by its key, as display text, counted from the
// game's own pushes and loot.
#include "game_fixture.h"

#include "goals/achievement_manager.h"
#include "goals/stat_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_goals.h"

#include <gtest/gtest.h>

TEST_F(GameFixture, TheBotClaimsAchievementsAndTheSummaryHoldsEveryTotal) {
    Boot();
    RevealEveryFeature();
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

    // A minute of play completes the first pushes and gold links at least; the bot claimed them.
    const AchievementManager* achievements = AchievementManager::Instance();
    ASSERT_NE(achievements, nullptr);
    int claimed = 0;
    for (const auto& achi : achievements->achievements) {
        if (achi->IsClaimed()) ++claimed;
    }
    EXPECT_GE(claimed, 2);
    EXPECT_EQ(summary["achievements_claimed"], claimed);
}
