/*
 * Turns the ad and progression enums into the fixed words used in event records. The returned
 * pointers are string literals, so callers may keep them and must not free them.
 */
#include "platform/services/analytics_service.h"

const char* ToString(AdAction action) {
    // The switch has no default, which lets a compiler warn when a new enumerator lacks a word.
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
    }
    return "unknown";
}

const char* ToString(AdType type) {
    switch (type) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Playable:
            return "playable";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::OfferWall:
            return "offer_wall";
        case AdType::Banner:
            return "banner";
    }
    return "unknown";
}

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a number cast to the enum that matches no enumerator; the caller still gets
    // a printable word.
    return "unknown";
}
