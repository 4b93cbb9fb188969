// The achievement chains on the table with their window: one row per chain in target order
// through the claims, claim all, the completion notice while the window is closed, the level
// achievements, and the reward paid in gold while the game has no collection.
#include "goals/achievement_manager.h"

#include <gtest/gtest.h>

#include "goals/achievements_window.h"
#include "goals/stat_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "ui/windows_scene.h"

#include <memory>
#include <vector>

namespace {

class AchievementsTest : public WindowsScene {
protected:
    void SetUp() override {
        WindowsScene::SetUp();
        stats = Object::Create("Stats")->AddComponent<StatManager>();
        manager = Object::Create("Achievements")->AddComponent<AchievementManager>();
        AchievementsWindow::BuildWindow(scene.overlay->gameObject(), *gui, *manager);
    }

    // Call this before the step in which the manager sorts the chains and fills the rows. The
    // manager owns the achievement. The returned pointer stays valid while the list grows, because
    // the vector moves its unique_ptrs and not the objects behind them.
    Achievement* Add(AchievementType type, AchievementCategory category, double target,
                     double reward = 5, const char* relatedUpgrade = "") {
        auto achi = std::make_unique<Achievement>();
        achi->phrase = "achievement_button_taps";
        achi->type = type;
        achi->category = category;
        achi->target = BigNumber(target);
        achi->rewardMultiplier = reward;
        achi->relatedUpgradeName = relatedUpgrade;
        manager->achievements.push_back(std::move(achi));
        return manager->achievements.back().get();
    }
    Achievement* Taps(double target, double reward = 5) {
        return Add(AchievementType::ButtonTaps, AchievementCategory::ButtonTaps, target, reward);
    }
    void Push(int times) {
        for (int i = 0; i < times; ++i)
            scene.events->OnButtonPressed.Raise();
    }
    /// The targets of the rows shown, chain after chain.
    std::vector<double> Shown() const {
        std::vector<double> targets;
        for (const auto& [category, rows] : manager->categorizedAchievementUIs) {
            for (const AchievementUI* row : rows) {
                // Rows of links that are not the chain's current one exist as well but are
                // inactive, so they are left out.
                if (row->gameObject()->ActiveSelf())
                    targets.push_back(row->achievement->target.ToDouble());
            }
        }
        return targets;
    }
    AchievementUI* RowOf(const Achievement* achi) const {
        for (const auto& [category, rows] : manager->categorizedAchievementUIs) {
            for (AchievementUI* row : rows) {
                // Finds hidden rows too, unlike Shown, so a test can look at a link whose turn has
                // not come. The result is null if no row holds the achievement.
                if (row->achievement == achi) return row;
            }
        }
        return nullptr;
    }
    /// What a claim of `reward` pays while there is no collection: that many collectibles'
    /// worth in push values.
    BigNumber Payout(double reward) const {
        return ValueInCoins(scene.upgrades->GetHighestPushValue() *
                            (reward * manager->collectibleValueInPushValues));
    }

    StatManager* stats = nullptr;
    AchievementManager* manager = nullptr;
};

TEST_F(AchievementsTest, AChainShowsItsFirstUnclaimedLinkThenTheLastWithItsCheckMark) {
    // Given out of order; a second chain beside it.
    Achievement* thousand = Taps(1000);
    Achievement* ten = Taps(10);
    Achievement* hundred = Taps(100);
    Add(AchievementType::TotalMoneySpent, AchievementCategory::TotalMoneySpent, 50);
    Step();
    // Added as 1000, 10, 100, the chain has to come out sorted by target.
    EXPECT_EQ(manager->categorizedAchievements[AchievementCategory::ButtonTaps],
              (std::vector<Achievement*>{ten, hundred, thousand}));
    EXPECT_EQ(Shown(), (std::vector<double>{10, 50}));

    gui->ToggleAchievementsWindow();
    Push(10);
    // Completed but not claimed: still the row shown, now with its claim button live.
    EXPECT_EQ(Shown(), (std::vector<double>{10, 50}));
    EXPECT_TRUE(RowOf(ten)->claimButton->IsInteractable());
    EXPECT_FALSE(RowOf(hundred)->claimButton->interactable);
    // The claim moves the chain on within the click: the next link is shown without a step in
    // between.
    RowOf(ten)->claimButton->Click();
    EXPECT_EQ(Shown(), (std::vector<double>{100, 50}));
    // A claim is made once.
    RowOf(ten)->GetReward();
    // The ten pushes counted for the whole chain, but the next link stands at 10 of 100, so
    // nothing else is ready.
    EXPECT_EQ(manager->ClaimableCount(), 0);

    // 10 + 990 pushes complete both remaining links together. The progress text stops at the
    // target and reads 100 / 100, not 1000 / 100.
    Push(990);
    EXPECT_EQ(RowOf(hundred)->progressCount->text, "100 / 100");
    // This has to reach the link of 1000 as well, although its row is still hidden behind the
    // unclaimed 100. With no unclaimed link left, the last one stays in view, its check mark in
    // place of the button.
    manager->ClaimAll();
    EXPECT_TRUE(hundred->IsClaimed() && thousand->IsClaimed());
    EXPECT_EQ(Shown(), (std::vector<double>{1000, 50}));
    EXPECT_TRUE(RowOf(thousand)->checkmark->ActiveSelf());
    EXPECT_FALSE(RowOf(thousand)->claimButton->gameObject()->ActiveSelf());
    EXPECT_FALSE(manager->claimAllButton->interactable);
}

TEST_F(AchievementsTest, ACompletionWithTheWindowClosedIsAnnouncedAndEnablesClaimAll) {
    Achievement* spent =
        Add(AchievementType::TotalMoneySpent, AchievementCategory::TotalMoneySpent, 50);
    Step();
    int announced = 0;
    scene.events->OnAchievementCompleted.Subscribe(this, [&announced] { ++announced; });
    EXPECT_FALSE(manager->claimAllButton->interactable);
    // One purchase jumps past the target.
    scene.events->OnAmountSpent.Raise(BigNumber(5000));
    // Spending after completion neither announces it again nor adds to the progress, which stays
    // at 5000 and does not become 5007.
    scene.events->OnAmountSpent.Raise(BigNumber(7));
    scene.events->OnAchievementCompleted.UnsubscribeAll(this);
    EXPECT_FALSE(gui->IsOpen(GuiWindow::Achievements));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(spent->current, BigNumber(5000));
    EXPECT_TRUE(manager->claimAllButton->interactable);
    // The marker is optional, but where there is one it has to be lit.
    EXPECT_TRUE(manager->notifMarker == nullptr || manager->notifMarker->ActiveSelf());
}

TEST_F(AchievementsTest, ClaimAllPaysEachReadyRowInGoldWithoutACollection) {
    Achievement* ten = Taps(10, 3);
    Achievement* hundred = Taps(100, 4);
    Achievement* level =
        Add(AchievementType::UpgradeLevel, AchievementCategory::HammerLevel, 2, 5, "HammerUpgrade");
    Achievement* open =
        Add(AchievementType::TotalMoneySpent, AchievementCategory::TotalMoneySpent, 1e9);
    Step();
    // The name passed to Add must have been resolved to the scene's own upgrade, as the level set
    // below is read through this pointer.
    ASSERT_EQ(level->relatedUpgrade, scene.upgrades->Hammer_upgrade());
    Push(100);
    scene.upgrades->Hammer_upgrade()->level() = 2;
    // The level was written directly, so the event is raised by hand to make the achievement take
    // it up.
    scene.events->OnUpgradeLevelUp.Raise(scene.upgrades->Hammer_upgrade());
    EXPECT_EQ(level->current, BigNumber(2));
    // Marks the link as claimed without paying it. Its reward of 3 must therefore be missing from
    // the balance, and two rows remain ready: the one for 4 and the one for 5.
    ten->SetClaimed();
    ASSERT_EQ(manager->ClaimableCount(), 2);

    manager->ClaimAll();
    EXPECT_TRUE(hundred->IsClaimed() && level->IsClaimed());
    EXPECT_FALSE(open->IsClaimed());
    EXPECT_EQ(manager->ClaimableCount(), 0);
    // The gold need not be in the balance as soon as the claim returns, so time passes before it
    // is read.
    StepSeconds(3.0);
    // Two rewards, each in one payment: 4 and 5 collectibles' worth.
    EXPECT_EQ(scene.currency->TotalCoinRawValueBalance(), Payout(4) + Payout(5));
}

TEST_F(AchievementsTest, ProgressAndClaimsAreThereAfterARestart) {
    Achievement* ten = Taps(10);
    Taps(100);
    Step();
    Push(30);
    ten->SetClaimed();
    // The scene and the statistics live on, so this restarts the achievements and not the whole
    // game. The window goes as well, since its rows belong to the old manager. From here on ten
    // points to an achievement that goes with its manager, which is why the test continues with
    // new pointers.
    Object::Destroy(manager->gameObject());
    Object::Destroy(gui->AchievementsWindow());
    Step();

    manager = Object::Create("Achievements")->AddComponent<AchievementManager>();
    AchievementsWindow::BuildWindow(scene.overlay->gameObject(), *gui, *manager);
    // These are new objects with the same type, category and target, so a claim or progress found
    // on them can only come from what was kept outside the old manager.
    Achievement* tenAgain = Taps(10);
    Achievement* hundredAgain = Taps(100);
    Step();
    EXPECT_TRUE(tenAgain->IsClaimed());
    EXPECT_EQ(hundredAgain->current, BigNumber(30));
    // The restored claim also counts when the row is chosen: the chain opens at 100 and not at its
    // first link.
    EXPECT_EQ(Shown(), (std::vector<double>{100}));
}

}  // namespace
