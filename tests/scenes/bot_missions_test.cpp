// The bot and the missions in the real game: a mission that waits to be claimed is claimed
// through the missions window, its reward window collected, and the claim counted.
#include "game_fixture.h"

#include "goals/mission_manager.h"
#include "platform/engine/run_summary.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_missions.h"
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

TEST_F(GameFixture, TheBotClaimsAReadyMissionAndCountsIt) {
    Boot();
    RevealEveryFeature();
    AutoplayBot::Attach(*world);
    ASSERT_TRUE(StepUntil([] { return MissionManager::Active()->IsSetUp(); }, 5.0));
    MissionManager* missions = MissionManager::Active();
    MissionData& first = missions->activeMissions.front()->missionData;
    first.CompleteWithoutNotification();
    first.isCompleted = true;
    MissionData& ad = missions->AdMission().missionData;
    ad.adsWatched = ad.adsToWatch;
    ad.isCompleted = true;

    ASSERT_TRUE(StepUntil([&] { return first.isClaimed && !ad.isCompleted; }, 30.0));
    EXPECT_TRUE(
        StepUntil([] { return !GUIManager::Active()->IsOpen(GuiWindow::MissionReward); }, 30.0))
        << "the reward window was not collected";
    EXPECT_FALSE(GUIManager::Active()->IsOpen(GuiWindow::Missions));
    EXPECT_EQ(World::Current()->Service<BotMissions>().claimed, 2);
    nlohmann::json summary;
    BotMissions::WriteSummary(summary);
    EXPECT_EQ(summary["missions_claimed"], 2);
}
