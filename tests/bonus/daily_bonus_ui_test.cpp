// The ways into the bonus levels in the real game: the invitation windows (a video first unless
// opened from the arcade; never for the piggy bank), the arcade's cards, and the time manager's
// promotions that unlock the buttons by world.
#include "../scenes/game_fixture.h"

#include "bonus/arcade_ui.h"
#include "bonus/daily_bonus_ui.h"
#include "bonus/rhythm_manager.h"
#include "core/level_manager.h"
#include "core/ppfs.h"
#include "core/upgrade.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/ui/text.h"
#include "progression/world_manager.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BonusEntryTest : public GameFixture {
protected:
    void SetUp() override {
        Boot();
        StepSeconds(1.0);  // the rewarded video loads
    }
    static GUIManager& Gui() { return *GUIManager::Active(); }
    static DailyBonusUI* Invitation(GuiWindow slot) {
        return Gui().Window(slot)->GetComponentInChildren<DailyBonusUI>(true);
    }
    static ArcadeUI* Card(ArcadeGame game) {
        std::vector<ArcadeUI*> cards;
        Gui().arcadeWindow->GetComponentsInChildren(cards, true);
        for (ArcadeUI* card : cards) {
            if (card->data.game == game) return card;
        }
        return nullptr;
    }
    void BackToTable() {
        ASSERT_TRUE(StepUntil([] { return !AdsManager::WatchingAd; }, 30.0));
        LevelManager::Instance()->EnableCore();
        world->Step();
    }
};

TEST_F(BonusEntryTest, AnInvitationCostsAVideoUnlessItIsThePigOrItCameFromTheArcade) {
    LevelManager& levels = *LevelManager::Instance();
    // The flappy coin's promotion: the start control asks for a video, and the level starts
    // when the video has paid.
    Gui().ShowFlappyCoinWindow(false);
    Invitation(GuiWindow::FlappyCoin)->StartBonusLevel();
    EXPECT_TRUE(AdsManager::WatchingAd);
    EXPECT_FALSE(levels.FlappyActive());
    ASSERT_TRUE(StepUntil([&levels] { return levels.FlappyActive(); }, 30.0))
        << "the video never started the level";
    EXPECT_FALSE(Gui().IsOpen(GuiWindow::FlappyCoin));
    BackToTable();

    // The pig's promotion never costs a video.
    Gui().ShowPigWindow();
    Invitation(GuiWindow::Pig)->StartBonusLevel();
    EXPECT_FALSE(AdsManager::WatchingAd);
    EXPECT_TRUE(levels.PigActive());
    EXPECT_FALSE(Gui().IsOpen(GuiWindow::Pig));
    BackToTable();

    // From the arcade the daily bonus starts at once, without a press and without a video.
    Gui().ShowDailyBonusWindow(true);
    EXPECT_FALSE(AdsManager::WatchingAd);
    EXPECT_TRUE(levels.RhythmActive());
    EXPECT_TRUE(RhythmManager::Instance()->IsPlaying());
}

TEST_F(BonusEntryTest, ArcadeCardsFollowTheirVideoFlagUntilTheDailyBonusIsPlayed) {
    Gui().ToggleArcadeWindow();
    ASSERT_TRUE(Gui().IsOpen(GuiWindow::Arcade));
    ArcadeUI* daily = Card(ArcadeGame::DailyBonus);
    ArcadeUI* pig = Card(ArcadeGame::PiggyBank);
    ASSERT_TRUE(daily != nullptr && pig != nullptr);
    EXPECT_TRUE(daily->playWithAdButton->ActiveSelf());
    EXPECT_FALSE(daily->playButton->ActiveSelf());
    EXPECT_TRUE(pig->playButton->ActiveSelf());
    EXPECT_EQ(daily->title->text, "Daily Bonus");

    // The pig's card plays at once and closes the arcade.
    pig->PlayButton();
    EXPECT_TRUE(LevelManager::Instance()->PigActive());
    EXPECT_FALSE(Gui().IsOpen(GuiWindow::Arcade));
    BackToTable();

    // Played today: the card shows the plain control, but playing still follows its flag.
    TimeManager::Instance()->UpdateDailyBonusDate();
    Gui().ToggleArcadeWindow();
    ASSERT_TRUE(Gui().IsOpen(GuiWindow::Arcade));
    EXPECT_TRUE(daily->playButton->ActiveSelf());
    EXPECT_FALSE(daily->playWithAdButton->ActiveSelf());
    daily->PlayButton();
    EXPECT_TRUE(AdsManager::WatchingAd);
}

TEST_F(BonusEntryTest, ThePigIsOfferedFromItsWorldOn) {
    TimeManager& time = *TimeManager::Instance();
    EXPECT_FALSE(time.CheckForPigPromo());
    EXPECT_TRUE(Gui().pigButtonLocked->ActiveSelf());
    EXPECT_FALSE(Gui().pigButtonUnlocked->ActiveSelf());

    Upgrade& button = *UpgradeManager::Active()->ButtonValueUpgrade();
    button.level() = WorldManager::Active()->allWorldData[1].requiredLevelToUnlock;
    button.Save();
    EXPECT_TRUE(time.CheckForPigPromo());
    EXPECT_TRUE(Gui().pigButtonUnlocked->ActiveSelf());
    time.PigLevelPopup();
    EXPECT_TRUE(Gui().IsOpen(GuiWindow::Pig));
}

}  // namespace
