// The review service of this machine: every request gets a token on the next frame (unless the
// settings make the service unavailable), and launching it shows the rating dialog.
#pragma once

#include <memory>
#include <set>

#include "platform/services/notice_queue.h"
#include "platform/services/review_service.h"
#include "platform/services/service_settings.h"

class LocalReviewService : public ReviewService {
public:
    explicit LocalReviewService(ReviewSettings settings) : settings(settings) {}

    void RequestReviewFlow(std::function<void(ReviewInfo, ReviewErrorCode)> onDone) override;
    void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> onDone) override;
    void Tick(double) override { notices.Deliver(); }

private:
    ReviewSettings settings;
    int lastToken = 0;
    std::set<int> unusedTokens;
    NoticeQueue notices;
    std::shared_ptr<char> alive = std::make_shared<char>();
};
