// The in-app review service: a two-step flow, request (a token or an error) then launch with the
// token (completion or an error). Whether a dialog really appears is the service's decision.
#pragma once

#include <functional>

enum class ReviewErrorCode {
    NoError,
    ServiceUnavailable,
    ErrorRequestingFlow,
    InvalidReviewInfo,
    ErrorLaunchingFlow,
};

/// The error code's name as written in log lines ("ErrorRequestingFlow").
const char* ToString(ReviewErrorCode code);

/// The token of one requested review flow.
struct ReviewInfo {
    int token = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;

    /// Asks for a review flow; `onDone` runs on a later frame with a token (and NoError) or an
    /// error code (and a token of 0).
    virtual void RequestReviewFlow(std::function<void(ReviewInfo, ReviewErrorCode)> onDone) = 0;
    /// Launches the flow of `info`; `onDone` runs on a later frame when it is over. Each token
    /// serves once.
    virtual void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> onDone) = 0;

    virtual void Tick(double realSeconds) = 0;
};
