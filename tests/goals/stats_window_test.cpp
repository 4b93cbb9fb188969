// The statistics window on the table: a line per lifetime total, in the game's notation, kept
// current while it is open; and, in a window (xvfb-run -a gives one), a picture of it.
#include "goals/stats_window.h"

#include <gtest/gtest.h>

#include "goals/stat_manager.h"
#include "platform/ui/canvas.h"
#include "support/pictured.h"
#include "ui/windows_scene.h"

namespace {

// The fixture wires a StatManager and a statistics window into the shared scene; a test raises
// game events, the manager counts them, and Line reads back what the window shows for one total.
class StatsWindowTest : public WindowsScene {
protected:
    void SetUp() override {
        WindowsScene::SetUp();
        stats = Object::Create("Stats")->AddComponent<StatManager>();
        window = StatsWindow::BuildWindow(scene.overlay->gameObject(), *gui);
        Step();
    }
    /// The value shown on the line of the total stored under `key`.
    std::string Line(const char* key) const {
        // The lines carry no key of their own, so the match is by position: values[i] must belong
        // to AllTotals()[i]. A window with fewer lines makes at() throw instead of reading past
        // the end.
        const auto totals = StatManager::AllTotals();
        for (size_t i = 0; i < totals.size(); ++i) {
            // The conversion to std::string compares the characters; two const char* would compare
            // by address.
            if (std::string(totals[i].key) == key) return window->values.at(i)->text;
        }
        return "no line";
    }

    StatManager* stats = nullptr;
    StatsWindow* window = nullptr;
};

TEST_F(StatsWindowTest, ShowsEveryTotalInTheGamesNotationAndFollowsItWhileOpen) {
    ASSERT_EQ(window->values.size(), StatManager::AllTotals().size());
    EXPECT_FALSE(gui->IsOpen(GuiWindow::Statistics));
    for (int i = 0; i < 3; ++i)
        scene.events->OnButtonPressed.Raise();
    scene.events->OnAmountReceived.Raise(BigNumber(1500));
    // The second argument counts groups of three digits: 2.25 with 3 is 2.25 x 1000^3, shown below
    // as 2.25B.
    scene.events->OnAmountSpent.Raise(BigNumber(2.25, 3));
    scene.events->OnChestCollected.Raise();

    gui->ToggleStatisticsWindow();
    ASSERT_TRUE(gui->IsOpen(GuiWindow::Statistics));
    EXPECT_EQ(Line(StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY), "3");
    EXPECT_EQ(Line(StatManager::TOTAL_MONEY_COLLECTED_KEY), "<sprite=0> 1.50K");
    EXPECT_EQ(Line(StatManager::TOTAL_MONEY_SPENT_KEY), "<sprite=0> 2.25B");
    EXPECT_EQ(Line(StatManager::TOTAL_CHESTS_COLLECTED_KEY), "1");
    EXPECT_EQ(Line(StatManager::TOTAL_PIGS_BOWLED_KEY), "0");

    scene.events->OnButtonPressed.Raise();
    // The text changes on a timer, not on the event itself, so the wait goes 0.05 seconds past one
    // interval to be sure a refresh has run.
    StepSeconds(window->refreshInterval + 0.05);
    EXPECT_EQ(Line(StatManager::TOTAL_PUSH_BUTTON_TAPS_KEY), "4");
}

using StatsWindowPicture = Pictured<StatsWindowTest>;

// The test passes when the shot succeeds; the totals in the picture are for a person to look at
// and are not compared.
TEST_F(StatsWindowPicture, APlayersTotals) {
    for (int i = 0; i < 1234; ++i)
        scene.events->OnButtonPressed.Raise();
    scene.events->OnAmountReceived.Raise(BigNumber(4.56, 5));
    scene.events->OnAmountSpent.Raise(BigNumber(1.2, 5));
    for (int i = 0; i < 7; ++i)
        scene.events->OnChestCollected.Raise();
    scene.events->OnFlappyCoinPlayed.Raise(38);
    gui->ToggleStatisticsWindow();
    StepFrames(2);
    EXPECT_TRUE(Shoot("quibbet_statistics_window.png"));
}

}  // namespace
