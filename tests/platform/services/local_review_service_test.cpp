/*
 * Drives the two-step review flow, a request that yields a token and a launch that spends it,
 * through the local service and a scripted double. RunFlow chains the steps and records each
 * answer as words, while Services::Tick delivers the answers of the installed service. A service
 * built on the stack is outside the locator and must be ticked by hand. The local service accepts
 * a token once, and not before a request has been answered.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/services/local_review_service.h"
#include "platform/services/services.h"
#include "scripted_dialogs.h"
#include "support/services/scripted_review_service.h"

namespace {

// Runs request then launch as the review prompt does, writing down each answer.
std::vector<std::string> RunFlow(ReviewService& review) {
    std::vector<std::string> steps;
    // The launch starts inside the request's callback, where the token arrives. An error returns
    // early, so a failed request leaves a single step.
    review.RequestReviewFlow([&](ReviewInfo info, ReviewErrorCode error) {
        steps.push_back(std::string("requested ") + ToString(error));
        if (error != ReviewErrorCode::NoError) return;
        review.LaunchReviewFlow(info, [&](ReviewErrorCode launched) {
            steps.push_back(std::string("launched ") + ToString(launched));
        });
    });
    // Three frames give the request and the launch separate ticks to answer in. The callbacks
    // write to the local `steps`, so their answers must arrive before this function returns.
    for (int frame = 0; frame < 3; ++frame)
        Services::Tick(1.0 / 60.0);
    return steps;
}

}  // namespace

class ReviewServices : public testing::Test {
protected:
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

TEST_F(ReviewServices, TheLocalFlowShowsTheRatingDialogAndTellsOnlyThatItEnded) {
    auto owned = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& dialogs = *owned;
    dialogs.ratingStars = 4;
    Services::SetDialogs(std::move(owned));
    Services::SetReview(std::make_unique<LocalReviewService>(ReviewSettings{true}));
    LogCapture log;
    EXPECT_EQ(RunFlow(Services::Review()),
              (std::vector<std::string>{"requested NoError", "launched NoError"}));
    EXPECT_EQ(dialogs.requests, (std::vector<std::string>{"rating"}));
    // The star count reaches the log but not the caller, whose steps read the same whatever the
    // rating.
    EXPECT_TRUE(log.HasInfo("4 stars"));
}

TEST_F(ReviewServices, LocalErrorsForAMissingServiceAndAUsedToken) {
    LocalReviewService missing(ReviewSettings{false});
    EXPECT_EQ(RunFlow(missing), std::vector<std::string>{});  // not ticked by the locator
    Services::SetReview(std::make_unique<LocalReviewService>(ReviewSettings{false}));
    EXPECT_EQ(RunFlow(Services::Review()),
              (std::vector<std::string>{"requested ServiceUnavailable"}));

    LocalReviewService review(ReviewSettings{true});
    std::vector<ReviewErrorCode> launches;
    // The first pass launches token 1 before any request, which is invalid, and then makes the
    // request that issues it. The second pass launches the same token and succeeds.
    for (int attempt = 0; attempt < 2; ++attempt) {
        review.LaunchReviewFlow(ReviewInfo{1}, [&](ReviewErrorCode e) { launches.push_back(e); });
        if (attempt == 0) {
            review.RequestReviewFlow([](ReviewInfo, ReviewErrorCode) {});
            review.Tick(0.0);
        }
        review.Tick(0.0);
    }
    // Token 1 was spent by the second launch and no new request was made, so it is refused again.
    review.LaunchReviewFlow(ReviewInfo{1}, [&](ReviewErrorCode e) { launches.push_back(e); });
    review.Tick(0.0);
    EXPECT_EQ(launches, (std::vector<ReviewErrorCode>{ReviewErrorCode::InvalidReviewInfo,
                                                      ReviewErrorCode::NoError,
                                                      ReviewErrorCode::InvalidReviewInfo}));
}

TEST_F(ReviewServices, ScriptedErrorsStopTheFlowWhereTheyHappen) {
    struct Case {
        // Queued answers for each step; an empty queue means NoError.
        std::deque<ReviewErrorCode> requestErrors, launchErrors;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {{}, {}, {"requested NoError", "launched NoError"}},
        {{ReviewErrorCode::ErrorRequestingFlow}, {}, {"requested ErrorRequestingFlow"}},
        {{},
         {ReviewErrorCode::ErrorLaunchingFlow},
         {"requested NoError", "launched ErrorLaunchingFlow"}},
    };
    for (const Case& c : cases) {
        auto review = std::make_unique<ScriptedReviewService>();
        review->requestErrors = c.requestErrors;
        review->launchErrors = c.launchErrors;
        ScriptedReviewService& scripted = *review;
        Services::SetReview(std::move(review));
        EXPECT_EQ(RunFlow(Services::Review()), c.steps);
        // A launch that fails still counts as launched: two steps mean one token, while a failed
        // request has one step and no token.
        EXPECT_EQ(scripted.launchedTokens.size(), c.steps.size() - 1);
    }
}
