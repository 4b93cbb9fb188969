// A review service whose errors a test sets in advance, per request and per launch. Answers
// arrive at the next Tick.
#pragma once

#include <deque>

#include "platform/services/notice_queue.h"
#include "platform/services/review_service.h"

class ScriptedReviewService : public ReviewService {
public:
    /// Results of the next requests and launches; when empty, NoError.
    std::deque<ReviewErrorCode> requestErrors;
    std::deque<ReviewErrorCode> launchErrors;
    int requests = 0;
    std::vector<int> launchedTokens;

    void RequestReviewFlow(std::function<void(ReviewInfo, ReviewErrorCode)> onDone) override {
        ReviewErrorCode error = Next(requestErrors);
        ++requests;
        ReviewInfo info{error == ReviewErrorCode::NoError ? requests : 0};
        notices.Post([onDone = std::move(onDone), info, error] { onDone(info, error); });
    }
    void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> onDone) override {
        launchedTokens.push_back(info.token);
        ReviewErrorCode error = Next(launchErrors);
        notices.Post([onDone = std::move(onDone), error] { onDone(error); });
    }
    void Tick(double) override { notices.Deliver(); }

private:
    static ReviewErrorCode Next(std::deque<ReviewErrorCode>& errors) {
        if (errors.empty()) return ReviewErrorCode::NoError;
        ReviewErrorCode next = errors.front();
        errors.pop_front();
        return next;
    }

    NoticeQueue notices;
};
