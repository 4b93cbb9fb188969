/*
 * Answers both steps of a review flow through the notice queue, so a caller hears back from a
 * Tick, not from inside its own call. A request hands out a new token, and a launch spends that
 * token before the rating dialog opens.
 */
#include "platform/services/local_review_service.h"

#include "platform/log/log.h"
#include "platform/services/services.h"

void LocalReviewService::RequestReviewFlow(
    std::function<void(ReviewInfo, ReviewErrorCode)> onDone) {
    if (!settings.available) {
        notices.Post([onDone = std::move(onDone)] {
            onDone(ReviewInfo{}, ReviewErrorCode::ServiceUnavailable);
        });
        return;
    }
    // Counting up first makes the first token 1, which keeps 0 for the answer without a flow.
    ReviewInfo info{++lastToken};
    unusedTokens.insert(info.token);
    notices.Post([onDone = std::move(onDone), info] { onDone(info, ReviewErrorCode::NoError); });
}

void LocalReviewService::LaunchReviewFlow(ReviewInfo info,
                                          std::function<void(ReviewErrorCode)> onDone) {
    // Looks up and spends the token in one step, so a second launch with token 1 gets
    // InvalidReviewInfo.
    if (unusedTokens.erase(info.token) == 0) {
        notices.Post([onDone = std::move(onDone)] { onDone(ReviewErrorCode::InvalidReviewInfo); });
        return;
    }
    // The dialog may answer after this service is gone; the expired pointer then stops the
    // callback before it touches notices.
    std::weak_ptr<char> token = alive;
    Services::Dialogs().AskRating([this, token, onDone = std::move(onDone)](int stars) {
        if (token.expired()) return;
        if (stars > 0) {
            Log::Info("Review: the player gave {} stars", stars);
        } else {
            Log::Info("Review: the rating dialog was dismissed");
        }
        // Like a real store, the game learns only that the flow is over, never the rating.
        notices.Post([onDone] { onDone(ReviewErrorCode::NoError); });
    });
}
