// The review prompt: only a bonus level's reward taken as it stands asks for a review, and the
// two steps of the request are logged, with the service's error when one fails.
#include "../ui/windows_scene.h"

#include "liveops/f_review_manager.h"
#include "platform/services/services.h"
#include "support/services/scripted_review_service.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts a scripted review service behind the manager in the windows scene. Claim opens a reward
// window and takes its reward, which is the only way these tests trigger a request.
class ReviewPrompt : public WindowsScene {
protected:
    void SetUp() override {
        WindowsScene::SetUp();
        auto service = std::make_unique<ScriptedReviewService>();
        review = service.get();
        Services::SetReview(std::move(service));
        // Services are ticked by a fixed sixtieth of a second per frame, so the stepped frames
        // also advance the review service.
        world.AddInputHook([] { Services::Tick(1.0 / 60.0); });
        prompt = Object::Create("Review")->AddComponent<FReviewManager>();
        Step();
    }
    void TearDown() override {
        WindowsScene::TearDown();
        Services::Reset();
    }
    // Opens the bonus window for BonusReward and the piggy bank window for any other slot, then
    // takes the reward with or without the ad. The four frames at the end let a review request run
    // through both of its steps before the caller checks it.
    void Claim(GuiWindow slot, bool withAd) {
        RankRewardUI* window = RewardWindow(slot);
        switch (slot) {
            case GuiWindow::BonusReward:
                gui->ShowBonusRewardWindow(BigNumber(500));
                break;
            default:
                gui->ShowPiggyRewardWindow(BigNumber(500));
                break;
        }
        if (withAd) {
            window->AdReward();
        } else {
            window->CollectReward();
        }
        StepFrames(4);
    }

    ScriptedReviewService* review = nullptr;
    FReviewManager* prompt = nullptr;
};

TEST_F(ReviewPrompt, OnlyABonusRewardTakenAsItStandsAsksForAReview) {
    // Each of these differs from the asking case in one respect, first the window and then the ad,
    // so both conditions are shown to matter.
    Claim(GuiWindow::PiggyReward, false);
    Claim(GuiWindow::BonusReward, true);
    EXPECT_EQ(review->requests, 0);

    LogCapture log;
    Claim(GuiWindow::BonusReward, false);
    EXPECT_EQ(review->requests, 1);
    ASSERT_EQ(review->launchedTokens.size(), 1u);
    for (const char* step :
         {"Requesting review...", "Request review start...", "Waiting for requestFlowOp...",
          "Done waiting for requestFlowOp...", "No errors! Getting result...",
          "Launched review flow, waiting...", "Done waiting for review flow!", "No errors!"}) {
        EXPECT_TRUE(log.HasInfo(step)) << step;
    }
    // The info obtained for the launch must not be kept once the flow is over.
    EXPECT_FALSE(prompt->PlayReviewInfo().has_value());
}

TEST_F(ReviewPrompt, AServiceErrorIsLoggedAndEndsTheRequest) {
    struct Case {
        bool inRequest;
        ReviewErrorCode error;
        // A failed request never reaches the launch, so it leaves no token; a failed launch has
        // already used one.
        size_t launches;
    };
    for (const Case c : {Case{true, ReviewErrorCode::ErrorRequestingFlow, 0},
                         Case{false, ReviewErrorCode::ErrorLaunchingFlow, 1}}) {
        // Both cases share one service, so tokens from the previous case are dropped before
        // counting. Each case queues a single error, which its own claim uses up.
        review->launchedTokens.clear();
        (c.inRequest ? review->requestErrors : review->launchErrors).push_back(c.error);
        LogCapture log;
        Claim(GuiWindow::BonusReward, false);
        EXPECT_EQ(review->launchedTokens.size(), c.launches);
        EXPECT_TRUE(log.HasError(std::string("Request review error: ") + ToString(c.error)));
        // "No errors! Getting result..." after a good request; never the closing "No errors!".
        EXPECT_EQ(log.Count(LogLevel::Info, "No errors!"), c.inRequest ? 0 : 1);
        EXPECT_EQ(log.Count(LogLevel::Info, "Done waiting for review flow!"), c.inRequest ? 0 : 1);
    }
}

}  // namespace
