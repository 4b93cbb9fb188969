/*
 * Checks the fixed chain of onboarding steps, whose progress is kept as integers in the
 * preferences. A step counts as reached when all the steps before it are done, and the Unavailable
 * queries add that the step itself must still be open. The tests mark steps done by key and ask
 * again, relying on a store that starts with none done.
 */
#include "core/onboarding_steps.h"

#include "platform/store/prefs.h"

#include <gtest/gtest.h>

namespace {

class OnboardingStepsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::OpenInMemory(); }
    // Reopening drops the marked steps, so later tests do not see them.
    void TearDown() override { Prefs::OpenInMemory(); }

    static void Done(std::initializer_list<std::string_view> keys) {
        for (std::string_view key : keys)
            OnboardingSteps::SetStatus(key);
    }
};

TEST_F(OnboardingStepsTest, AStepIsReadyWhenEveryEarlierStepIsDoneWhateverItsOwnState) {
    EXPECT_TRUE(OnboardingSteps::IsReady("CLICK_OB"));
    EXPECT_FALSE(OnboardingSteps::IsReady("LOOT_OB"));
    // An unknown key is never ready, even though no step stands before it.
    EXPECT_FALSE(OnboardingSteps::IsReady("NOT_A_STEP"));
    EXPECT_FALSE(OnboardingSteps::IsReady("REWARDADS_ONBOARDING"));

    Done({"CLICK_OB", "LOOT_OB", "UPGRADES_OB"});
    EXPECT_TRUE(OnboardingSteps::IsReady("MISSION_OB"));
    Done({"MISSION_OB"});
    EXPECT_TRUE(OnboardingSteps::IsReady("MISSION_OB"));
    EXPECT_TRUE(OnboardingSteps::IsReady("COMPANIONS_OB"));
    EXPECT_FALSE(OnboardingSteps::IsReady("WORLD_OB"));
    EXPECT_EQ(OnboardingSteps::StepsDone(), 4);
}

TEST_F(OnboardingStepsTest, AStepIsAvailableOnlyBetweenItsPredecessorAndItsOwnCompletion) {
    EXPECT_FALSE(OnboardingSteps::PushUnavailable());
    EXPECT_TRUE(OnboardingSteps::LootUnavailable());
    Done({"CLICK_OB"});
    // Push was available while its step was open; finishing CLICK_OB closes it and opens loot in
    // the same move.
    EXPECT_TRUE(OnboardingSteps::PushUnavailable());
    EXPECT_FALSE(OnboardingSteps::LootUnavailable());
    EXPECT_TRUE(OnboardingSteps::UpgradesUnavailable());
    Done({"LOOT_OB"});
    EXPECT_TRUE(OnboardingSteps::LootUnavailable());
    EXPECT_FALSE(OnboardingSteps::UpgradesUnavailable());

    // Only 1 counts as done; a step done out of order does not count towards the ones after it.
    Prefs::SetInt("UPGRADES_OB", 2);
    EXPECT_FALSE(OnboardingSteps::UpgradesCompleted());
    Done({"MISSION_OB"});
    // The count stops at the first gap: CLICK_OB and LOOT_OB give 2, and MISSION_OB is not counted
    // because UPGRADES_OB is still open.
    EXPECT_EQ(OnboardingSteps::StepsDone(), 2);
    EXPECT_FALSE(OnboardingSteps::IsReady("COMPANIONS_OB"));
}

}  // namespace
