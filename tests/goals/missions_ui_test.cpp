/*
 * Builds the missions window inside the windows scene, clicks its buttons and raises hub events,
 * then reads back the rows, their texts and the reward window. The tests share a list of three
 * missions, put into the manager before the window is opened: a completed push mission, an
 * unfinished one and a completed collect mission. A click goes from the window to the manager and
 * its outcome comes back into the rows, so a test runs a frame or two after it before looking.
 */
#include "goals/missions_ui.h"

#include <gtest/gtest.h>

#include "goals/mission_manager.h"
#include "goals/mission_ui.h"
#include "platform/render/render_system.h"
#include "platform/store/data_folder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "support/temp_dir.h"
#include "ui/windows_scene.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

/// The table with the windows, the missions and their window, on a fresh data folder.
class MissionsWindowTest : public WindowsScene {
protected:
    void SetUp() override {
        // The scene comes first, as the hub, the upgrades and the overlay are taken from it. The
        // data folder is switched before the manager is created, so its start finds no old
        // missions, and the window comes last because it is built around the manager.
        WindowsScene::SetUp();
        previousFolder = DataFolder::Current();
        DataFolder::SetCurrent(folder.Path());
        hub = scene.events;
        upgrades = scene.upgrades;
        missions = Object::Create("Missions")->AddComponent<MissionManager>();
        window = MissionsUI::BuildWindow(scene.overlay->gameObject(), gui, missions);
        StepFrames(2);
        ASSERT_TRUE(missions->IsSetUp());
    }
    void TearDown() override {
        WindowsScene::TearDown();
        DataFolder::SetCurrent(previousFolder);
    }

    /// The list: a push mission 50 reached, one 20 at 7, and a collect mission past its target.
    void ThreeMissions() {
        missions->activeMissions.clear();
        // Completion is set by hand, so no completed notice goes out.
        Add(MissionType::ButtonPresses, 50, 50, 12.0f).isCompleted = true;
        Add(MissionType::ButtonPresses, 20, 7, 8.0f);
        // The target passed here only sets timesToPress, which is not what a collect mission
        // shows. Its real numbers follow: 2500 wanted and 4000 collected.
        MissionData& collect = Add(MissionType::CollectAmount, 0, 0, 5.0f);
        collect.amountToCollect = BigNumber(2.5, 1);
        collect.currentCollected = BigNumber(4.0, 1);
        collect.isCompleted = true;
    }
    MissionData& Add(MissionType type, int target, int count, float multiplier) {
        auto mission = std::make_unique<Mission>();
        MissionData& d = mission->missionData;
        d.missionType = type;
        // Any type but ButtonPresses gets the collect text, so this helper suits only the two
        // types used here.
        d.missionDescription = type == MissionType::ButtonPresses
                                   ? missions->buttonPressMissionDescription()
                                   : missions->collectMissionDescription();
        d.timesToPress = target;
        d.pressTimes = count;
        d.missionRewardMultiplier = multiplier;
        d.AttachCounter();
        missions->activeMissions.push_back(std::move(mission));
        return missions->activeMissions.back()->missionData;
    }
    void Open() {
        gui->ToggleMissionsWindow();
        Step();
    }
    static bool Shown(const Button* button) {
        return button != nullptr && button->gameObject()->ActiveSelf() && button->interactable;
    }

    TempDir folder;
    std::filesystem::path previousFolder;
    GameEventsManager* hub = nullptr;
    UpgradeManager* upgrades = nullptr;
    MissionManager* missions = nullptr;
    MissionsUI* window = nullptr;
};

}  // namespace

TEST_F(MissionsWindowTest, RowsShowCountsCappedAtTheTargetAndTheButtonsByState) {
    ThreeMissions();
    Open();
    ASSERT_EQ(window->missionsUI.size(), 3u);
    const MissionUI* done = window->missionsUI[0];
    EXPECT_EQ(done->missionDescriptionText->text, "Push the button 50 times");
    EXPECT_EQ(done->missionProgressionText->text, "50 / 50");
    EXPECT_FLOAT_EQ(done->missionProgressionBar->fillAmount, 1.0f);
    EXPECT_EQ(done->claimRewardText->text, "<sprite=0> x 12");
    // A completed mission offers the plain claim button, an unfinished one the button for a claim
    // with an ad.
    EXPECT_TRUE(Shown(done->claimCompleteButton));
    EXPECT_FALSE(Shown(done->claimWithAdButton));
    EXPECT_FALSE(done->checkIcon->ActiveSelf());

    const MissionUI* open = window->missionsUI[1];
    EXPECT_EQ(open->missionProgressionText->text, "7 / 20");
    EXPECT_NEAR(open->missionProgressionBar->fillAmount, 0.35f, 1e-6f);
    EXPECT_FALSE(Shown(open->claimCompleteButton));
    EXPECT_TRUE(Shown(open->claimWithAdButton));

    const MissionUI* collect = window->missionsUI[2];
    // Both sides show the target of 2500, although 4000 was collected.
    EXPECT_EQ(collect->missionProgressionText->text,
              BigNumber(2.5, 1).ToString("F1") + " / " + BigNumber(2.5, 1).ToString("F1"));

    // A push while the window is open redraws its row.
    hub->OnButtonPressed.Raise();
    // No step has run since the push, so the event itself has to redraw the row; waiting for the
    // next frame would still show 7.
    EXPECT_EQ(open->missionProgressionText->text, "8 / 20");
    EXPECT_EQ(window->adMissionUI->missionProgressionText->text, "0 / 3");
    EXPECT_EQ(window->adMissionUI->pendingRewardText->text, "<sprite=0> x 25");

    // Only the time part of this date matters: it carries the hours, minutes and seconds left,
    // each padded to two digits in the text.
    hub->OnDailyTimerTick.Raise(DateTime{1, 1, 1, 9, 41, 7});
    EXPECT_EQ(missions->timeDisplay->text, "New missions in 09:41:07");
}

TEST_F(MissionsWindowTest, ARewardReadsOnOneLineInsideItsButton) {
    ThreeMissions();
    Open();
    MissionUI* open = window->missionsUI[1];
    // 250 gives the widest text of the three. Both reward texts of the row are measured, including
    // the one on the button that is hidden for an unfinished mission.
    for (float multiplier : {8.0f, 12.0f, 250.0f}) {
        open->mission->missionRewardMultiplier = multiplier;
        open->UpdateMission();
        for (const Text* reward : {open->claimWithAdRewardText, open->claimRewardText,
                                   window->adMissionUI->pendingRewardText}) {
            const glm::vec2 box = RectTransform::Of(reward->gameObject())->Size();
            // Approximate letter widths are enough for a layout, so nothing has to be drawn. The
            // 0.01 of slack below absorbs float rounding.
            const TextLayout layout = reward->Layout(ApproximateMetrics(reward->bold), box);
            EXPECT_EQ(layout.lines.size(), 1u) << reward->text;
            EXPECT_LE(layout.Width(), box.x + 0.01f) << reward->text;
        }
    }
}

TEST_F(MissionsWindowTest, ClaimOpensTheRewardWindowAndChecksTheRow) {
    ThreeMissions();
    Open();
    window->missionsUI[0]->claimCompleteButton->Click();
    Step();
    EXPECT_TRUE(gui->IsOpen(GuiWindow::MissionReward));
    EXPECT_EQ(RewardWindow(GuiWindow::MissionReward)->reward,
              upgrades->GetCurrentPushValue() * 12.0);
    // The claimed mission keeps its row, so there are still three; the row trades its button for
    // the check.
    ASSERT_EQ(window->missionsUI.size(), 3u);
    EXPECT_TRUE(window->missionsUI[0]->checkIcon->ActiveSelf());
    EXPECT_FALSE(Shown(window->missionsUI[0]->claimCompleteButton));
}

// After the video an unfinished mission is claimed at its normal reward, and it does not count
// as a completed mission.
TEST_F(MissionsWindowTest, ClaimWithAdPaysWithoutCompletingNotice) {
    AdsRemoved();
    ThreeMissions();
    Open();
    int completions = 0;
    hub->OnMissionCompleted.Subscribe(this, [&completions](MissionData*) { ++completions; });
    MissionData& open = missions->activeMissions[1]->missionData;
    window->missionsUI[1]->claimWithAdButton->Click();
    StepFrames(2);
    EXPECT_TRUE(open.isClaimed);
    // The claim fills the count from 7 up to the target, yet the completed notice stays silent.
    EXPECT_EQ(open.pressTimes, 20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(RewardWindow(GuiWindow::MissionReward)->reward,
              upgrades->GetCurrentPushValue() * 8.0);
    hub->OnMissionCompleted.UnsubscribeAll(this);
}

TEST_F(MissionsWindowTest, RefreshDrawsANewListAfterTheVideo) {
    AdsRemoved();
    ThreeMissions();
    Open();
    const MissionData* kept = &missions->activeMissions[0]->missionData;
    window->RefreshMissionsAd();
    StepFrames(2);
    // The missions at 50 of 50 and past 2500 are kept; the one at 7 of 20 is dropped.
    ASSERT_EQ(missions->ActiveMissions().size(), 5u) << "two kept, three new";
    EXPECT_EQ(&missions->activeMissions[0]->missionData, kept);
    ASSERT_EQ(window->missionsUI.size(), 5u);
    EXPECT_EQ(window->missionsUI[0]->mission, kept);
}

// In a window (xvfb-run -a gives one): the missions window with a reached and an unfinished
// mission, saved as a PNG for a look.
TEST_F(MissionsWindowTest, Screenshot) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    ASSERT_TRUE(RenderSystem::Open(720, 1280, "Quibbet missions"));
    RenderSystem::Attach(world);
    ThreeMissions();
    // Set before the window opens, since a plain assignment raises no event that could redraw the
    // row.
    missions->AdMission().missionData.adsWatched = 2;
    Open();
    hub->OnDailyTimerTick.Raise(DateTime{1, 1, 1, 9, 41, 7});
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "quibbet_missions_window.png";
    // A picture left by an earlier run would let the check below pass without a new one.
    std::filesystem::remove(path);
    // This only asks for the picture; the step that follows has to produce it.
    RenderSystem::RequestScreenshot(path.string());
    Step();
    EXPECT_TRUE(std::filesystem::exists(path));
    RenderSystem::Close();
}
