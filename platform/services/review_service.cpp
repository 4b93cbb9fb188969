/*
 * Turns review error codes into fixed texts that callers can keep without freeing.
 */
#include "platform/services/review_service.h"

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::InvalidReviewInfo:
            return "InvalidReviewInfo";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    // Reached only by a value outside the listed codes, such as one cast from a number.
    return "Unknown";
}
