// In a window (xvfb-run -a gives one): the upgrades panel and a reward window with its timing
// bar drawn over the table, each saved as a PNG for a look.
#include "windows_scene.h"

#include "core/player_currency.h"
#include "platform/render/render_system.h"
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

class WindowScreenshots : public WindowsScene {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
        ASSERT_TRUE(RenderSystem::Open(720, 1280, "Quibbet windows"));
        RenderSystem::Attach(world);
        WindowsScene::SetUp();
    }
    void TearDown() override {
        if (RenderSystem::IsOpen()) RenderSystem::Close();
        WindowsScene::TearDown();
    }
    /// Draws the next frame into `name` in the temporary folder; true when it was written.
    bool Shoot(const std::string& name) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove(path);
        RenderSystem::RequestScreenshot(path.string());
        Step();
        return std::filesystem::exists(path);
    }
};

TEST_F(WindowScreenshots, TheUpgradesPanelAndARewardWindow) {
    Step();
    scene.currency->AddMoney(BigNumber(2500), true);
    scene.upgrades->Hammer_upgrade()->level() = 3;
    scene.upgrades->diamond_upgrade.level() = 12;
    Prefs::SetInt("UPGRADES_OB", 1);
    for (int press = 0; press < 6; ++press)
        scene.currency->CountButtonPress();
    gui->ToggleUpgradesWindow();
    for (int roll = 0;
         roll < 50 && scene.upgrades->FreeBuyUpgrade() != scene.upgrades->Dynamite_upgrade();
         ++roll)
        scene.upgrades->RollNextFreeUpgrade();
    StepFrames(3);
    EXPECT_TRUE(Shoot("quibbet_upgrades_window.png"));
    // The far end of the list: the rows of later worlds, locked.
    ScrollView* list =
        gui->upgradesWindowContent->Parent()->gameObject()->GetComponent<ScrollView>();
    list->SetNormalizedPosition(0.0f);
    EXPECT_TRUE(Shoot("quibbet_upgrades_window_end.png"));

    gui->ToggleUpgradesWindow();
    gui->ShowBonusRewardWindow(BigNumber(12.5, 1));
    StepSeconds(2.3);
    EXPECT_TRUE(RewardWindow(GuiWindow::BonusReward)->normalClaimButton->ActiveSelf());
    EXPECT_TRUE(Shoot("quibbet_reward_window.png"));

    RewardWindow(GuiWindow::BonusReward)->CollectReward();
    gui->ShowOfflineRewardWindow(BigNumber(3.2, 2));
    StepFrames(2);
    EXPECT_TRUE(Shoot("quibbet_offline_reward_window.png"));
    RewardWindow(GuiWindow::OfflineReward)->CollectReward();
    gui->ToggleHelpWindow();
    StepFrames(2);
    EXPECT_TRUE(Shoot("quibbet_help_window.png"));
}

}  // namespace
