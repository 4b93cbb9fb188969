// The onboarding on its own: which hint the first frame shows for each stored state, the
// completions in their order (each ignored while its step is not open), the ten pushes of one
// run, and the 2x value ad's hint a minute after the upgrade step.
#include "liveops/onboarding.h"

#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kRewardAd = 6;

class OnboardingTest : public WorldFixture {
protected:
    void SetUp() override {
        for (size_t i = 0; i < hints.size(); ++i) {
            hints[i] = Object::Create("Hint " + std::to_string(i));
        }
    }

    /// A new onboarding over the hints (as the next launch makes it), through its first frame.
    Onboarding* Launch() {
        if (onboarding != nullptr) Object::Destroy(onboarding->gameObject());
        Object* object = Object::Create("Onboarding");
        object->SetActive(false);
        onboarding = object->AddComponent<Onboarding>();
        for (size_t i = 0; i < onboarding->onboardings.size(); ++i)
            onboarding->onboardings[i] = hints[i];
        onboarding->rewardAdOnboarding = hints[kRewardAd];
        object->SetActive(true);
        Step();
        return onboarding;
    }

    /// The hints showing, by index.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (size_t i = 0; i < hints.size(); ++i) {
            if (hints[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }

    static void Done(int steps) {
        for (int i = 0; i < steps; ++i)
            OnboardingSteps::SetStatus(OnboardingSteps::OB_ORDER[static_cast<size_t>(i)]);
    }

    std::array<Object*, 7> hints{};
    Onboarding* onboarding = nullptr;
};

TEST_F(OnboardingTest, TheFirstFrameShowsOnlyTheOpenStepsHintWhateverShowedBefore) {
    // Without the managers, no waiting condition holds: those steps wait with their hint hidden.
    struct Case {
        int stepsDone;
        bool rewardAdDone;
        const char* line;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {0, false, "Click not done, showing!", {0}},
        {1, false, "Loot not done, showing!", {1}},
        {2, false, "Upgrades not done, showing!", {}},
        {3, false, "Missions not done, showing!", {kRewardAd}},
        {3, true, "Missions not done, showing!", {}},
        {4, false, "Companions not done, showing!", {kRewardAd}},
        {5, true, "World not done, showing!", {}},
        {6, true, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stepsDone << " steps done, ad hint done " << c.rewardAdDone);
        Prefs::DeleteAll();
        Done(c.stepsDone);
        if (c.rewardAdDone) OnboardingSteps::SetStatus(OnboardingSteps::REWARDAD_OB);
        for (Object* hint : hints)
            hint->SetActive(true);
        LogCapture log;
        Launch();
        EXPECT_EQ(Shown(), c.shown);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().front().text, "Reset all onboardings ui!");
        EXPECT_EQ(log.Count(LogLevel::Info, "not done, showing!"), c.line != nullptr ? 1 : 0);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.HasInfo(c.line));
        }
    }
}

TEST_F(OnboardingTest, CompletionsAreIgnoredUntilTheirStepIsOpen) {
    Launch();
    // Gold, purchases and claims before the first step is done count for nothing.
    onboarding->LootDone();
    onboarding->UpgradesDone();
    onboarding->MissionsDone();
    onboarding->CompanionsDone();
    onboarding->WorldsDone();
    EXPECT_EQ(OnboardingSteps::StepsDone(), 0);
    EXPECT_EQ(Shown(), std::vector<int>{0});

    LogCapture log;
    for (int i = 0; i < Onboarding::PUSHES_REQUIRED; ++i)
        onboarding->PushButtonDone();
    onboarding->LootDone();
    // Skipping the upgrade step: the mission claim is not the upgrade.
    onboarding->MissionsDone();
    onboarding->UpgradesDone();
    onboarding->MissionsDone();
    onboarding->CompanionsDone();
    onboarding->WorldsDone();
    // Done steps stay done: their calls are ignored too.
    onboarding->PushButtonDone();
    onboarding->LootDone();
    EXPECT_EQ(OnboardingSteps::StepsDone(), 6);
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines())
        lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Click done, showing loot!", "Loot done, showing upgrades!",
                         "Upgrades done, showing missions!", "Missions done, showing companions!",
                         "Companions done, showing worlds!", "Worlds done, onboarding complete!"}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OnboardingTest, TheClickStepNeedsTenPushesInOneRun) {
    Launch();
    for (int i = 0; i < Onboarding::PUSHES_REQUIRED - 1; ++i)
        onboarding->PushButtonDone();
    EXPECT_FALSE(OnboardingSteps::GetStatus("CLICK_OB"));

    Launch();
    onboarding->PushButtonDone();
    EXPECT_FALSE(OnboardingSteps::GetStatus("CLICK_OB")) << "the pushes of a run are not stored";
    EXPECT_EQ(Shown(), std::vector<int>{0});
    for (int i = 1; i < Onboarding::PUSHES_REQUIRED; ++i)
        onboarding->PushButtonDone();
    EXPECT_TRUE(OnboardingSteps::GetStatus("CLICK_OB"));
    EXPECT_EQ(Shown(), std::vector<int>{1}) << "the loot hint follows at once";

    // The next launch resumes at the loot step.
    Launch();
    EXPECT_EQ(Shown(), std::vector<int>{1});
}

TEST_F(OnboardingTest, TheAdHintFollowsTheUpgradeStepAfterAMinuteUntilTheAdIsWatched) {
    Done(2);
    Launch();
    onboarding->UpgradesDone();
    StepSeconds(59.0);
    EXPECT_FALSE(hints[kRewardAd]->ActiveSelf());
    StepSeconds(2.0);
    EXPECT_TRUE(hints[kRewardAd]->ActiveSelf());
    // It stays through every other step, and goes with the ad.
    onboarding->MissionsDone();
    EXPECT_TRUE(hints[kRewardAd]->ActiveSelf());
    onboarding->RewardAdsDone();
    EXPECT_FALSE(hints[kRewardAd]->ActiveSelf());
    EXPECT_TRUE(OnboardingSteps::GetStatus(OnboardingSteps::REWARDAD_OB));

    // An ad watched within the minute leaves nothing to show.
    Prefs::DeleteAll();
    Done(2);
    Launch();
    onboarding->UpgradesDone();
    StepSeconds(10.0);
    onboarding->RewardAdsDone();
    StepSeconds(60.0);
    EXPECT_FALSE(hints[kRewardAd]->ActiveSelf());
}

}  // namespace
