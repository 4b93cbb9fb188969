// The achievements window's rows: the title, the progress as "current / target" over its bar,
// the reward on the claim button and the check mark once claimed; and, in a window (xvfb-run -a
// gives one), a picture of the window with a few chains under way.
#include "goals/achievements_window.h"

#include <gtest/gtest.h>

#include "core/number_notation.h"
#include "goals/achievement_manager.h"
#include "goals/stat_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "progression/companion_manager.h"
#include "support/pictured.h"
#include "ui/windows_scene.h"

namespace {

class AchievementsWindowTest : public WindowsScene {
protected:
    void SetUp() override {
        WindowsScene::SetUp();
        Object::Create("Companions")->AddComponent<CompanionManager>();
        Object::Create("Stats")->AddComponent<StatManager>();
        manager = Object::Create("Achievements")->AddComponent<AchievementManager>();
        window = AchievementsWindow::BuildWindow(scene.overlay->gameObject(), *gui, *manager);
    }
    /// The game's own chains.
    void GameChains() {
        manager->achievements = AchievementManager::FromData(AchievementsData::Get());
    }
    AchievementUI* FirstRow(AchievementCategory category) {
        return manager->categorizedAchievementUIs.at(category).front();
    }

    AchievementManager* manager = nullptr;
    AchievementsWindow* window = nullptr;
};

TEST_F(AchievementsWindowTest, ARowShowsItsProgressRewardAndClaim) {
    GameChains();
    Step();
    for (int i = 0; i < 30; ++i)
        scene.events->OnButtonPressed.Raise();
    gui->ToggleAchievementsWindow();
    AchievementUI* row = FirstRow(AchievementCategory::ButtonTaps);
    EXPECT_EQ(row->title->text, "Push the button \u00d7100");
    EXPECT_EQ(row->progressCount->text, "30 / 100");
    EXPECT_FLOAT_EQ(row->progressFill->fillAmount, 0.3f);
    EXPECT_EQ(row->claimText->text, "<sprite=0> x 3");
    EXPECT_FALSE(row->claimButton->interactable);
    EXPECT_FALSE(row->checkmark->ActiveSelf());

    for (int i = 0; i < 100; ++i)
        scene.events->OnButtonPressed.Raise();
    // Completed: the target over the target, a full bar.
    EXPECT_EQ(row->progressCount->text, "100 / 100");
    EXPECT_FLOAT_EQ(row->progressFill->fillAmount, 1.0f);
    ASSERT_TRUE(row->claimButton->Click());
    EXPECT_FALSE(row->gameObject()->ActiveSelf()) << "the next link takes the chain's place";
    EXPECT_EQ(haptics->Count(HapticType::LightImpact) > 0, true);
}

TEST_F(AchievementsWindowTest, ARowsTitleFollowsAChangeOfNotationWhenTheWindowOpensAgain) {
    GameChains();
    Step();
    gui->ToggleAchievementsWindow();
    AchievementUI* row = FirstRow(AchievementCategory::TotalMoneyCollected);
    const std::string suffixed = row->title->text;
    gui->ToggleAchievementsWindow();
    NumberNotations::SetDisplay(NumberNotation::Scientific);
    gui->ToggleAchievementsWindow();
    const std::string scientific = row->title->text;
    NumberNotations::SetDisplay(NumberNotation::Suffix);
    EXPECT_NE(suffixed.find("1K"), std::string::npos) << suffixed;
    EXPECT_NE(scientific.find("1.00e3"), std::string::npos) << scientific;
}

using AchievementsWindowPicture = Pictured<AchievementsWindowTest>;

TEST_F(AchievementsWindowPicture, ChainsUnderWay) {
    GameChains();
    Step();
    // Pushes past the first link, claimed; some gold, a chest, a level of the hammer.
    for (int i = 0; i < 640; ++i)
        scene.events->OnButtonPressed.Raise();
    FirstRow(AchievementCategory::ButtonTaps)->GetReward();
    scene.events->OnAmountReceived.Raise(BigNumber(2.4, 2));
    scene.events->OnAmountSpent.Raise(BigNumber(420));
    scene.events->OnChestCollected.Raise();
    scene.upgrades->Hammer_upgrade()->level() = 3;
    scene.events->OnUpgradeLevelUp.Raise(scene.upgrades->Hammer_upgrade());
    // The first bomber link claimed: its row goes, the next one shows.
    scene.upgrades->Bomber_upgrade()->level() = 1;
    scene.events->OnUpgradeLevelUp.Raise(scene.upgrades->Bomber_upgrade());
    FirstRow(AchievementCategory::BomberLevel)->GetReward();
    gui->ToggleAchievementsWindow();
    StepFrames(2);
    EXPECT_TRUE(Shoot("quibbet_achievements_window.png"));
    // The far end of the list: the level chains.
    window->content->Parent()->gameObject()->GetComponent<ScrollView>()->SetNormalizedPosition(
        0.0f);
    StepFrames(2);
    EXPECT_TRUE(Shoot("quibbet_achievements_window_end.png"));
}

}  // namespace
