/*
 * Runs the review service's two callback steps, request and launch, as one coroutine. Each step
 * gets a ReviewStep shared between the routine and its callback; the routine polls `done` and then
 * looks at the error, and a failed request ends it before the launch. RequestReview is static and
 * looks the manager up when needed, so it can carry on without one.
 */
#include "liveops/f_review_manager.h"

#include "core/level_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"

#include <functional>
#include <memory>

namespace {

/// What one asynchronous step of the review service answered.
struct ReviewStep {
    // Set last by the callbacks, after the result is written, because the waiting routine reads
    // the other fields once this is true. The launch step leaves `info` empty.
    bool done = false;
    ReviewInfo info;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

}  // namespace

void FReviewManager::Awake() {
    Singleton<FReviewManager>::Register(this, SingletonPolicy::KeepFirst);
    Hook<IReviewPrompt>::Register(this);
}

void FReviewManager::Start() {
    reviewManager = &Services::Review();
}

void FReviewManager::RequestReviewFromUser() {
    Log::Info("Requesting review...");
    if (reviewManager == nullptr) reviewManager = &Services::Review();
    LevelManager* levels = LevelManager::Instance();
    // Without a level manager the routine runs on this object instead.
    if (levels != nullptr) {
        levels->StartRoutine(RequestReview());
    } else {
        StartRoutine(RequestReview());
    }
}

Routine FReviewManager::RequestReview() {
    Log::Info("Request review start...");
    // Shared ownership keeps the step alive for a late callback even if the routine has already
    // been dropped.
    auto request = std::make_shared<ReviewStep>();
    Services::Review().RequestReviewFlow([request](ReviewInfo info, ReviewErrorCode error) {
        request->info = info;
        request->error = error;
        request->done = true;
    });
    Log::Info("Waiting for requestFlowOp...");
    const std::function<bool()> requested = [request] { return request->done; };
    co_await WaitUntil(requested);
    Log::Info("Done waiting for requestFlowOp...");
    if (request->error != ReviewErrorCode::NoError) {
        Log::Error("Request review error: {}", ToString(request->error));
        co_return;
    }

    Log::Info("No errors! Getting result...");
    // The manager may have gone during the wait, so it is looked up again. The launch below takes
    // the token from the step, not from the manager's copy.
    if (FReviewManager* manager = Instance()) manager->playReviewInfo = request->info;
    auto launch = std::make_shared<ReviewStep>();
    Services::Review().LaunchReviewFlow(request->info, [launch](ReviewErrorCode error) {
        launch->error = error;
        launch->done = true;
    });
    Log::Info("Launched review flow, waiting...");
    const std::function<bool()> launched = [launch] { return launch->done; };
    co_await WaitUntil(launched);
    Log::Info("Done waiting for review flow!");
    // Cleared before the error check, so the token is dropped whether the launch succeeded or
    // failed.
    if (FReviewManager* manager = Instance()) manager->playReviewInfo.reset();
    if (launch->error != ReviewErrorCode::NoError) {
        Log::Error("Request review error: {}", ToString(launch->error));
        co_return;
    }
    Log::Info("No errors!");
}
