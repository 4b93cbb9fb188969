// The analytics service: design events (the usage trackers), ad events, progression events and
// ad impressions, plus the remote configuration the A/B test reads once at start-up.
#pragma once

#include <optional>
#include <string>

#include "platform/services/ad_service.h"

enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class ProgressionStatus { Start, Complete, Fail };

/// Names as written in event records ("clicked", "rewarded_video", "complete").
const char* ToString(AdAction action);
const char* ToString(AdType type);
const char* ToString(ProgressionStatus status);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    /// Starts the service; events sent earlier are kept and recorded from here on. The remote
    /// configuration becomes ready some time later.
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventName, double value) = 0;
    /// `sdkName` is the ad network's name, `placement` the caller's placement name.
    virtual void NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                            const std::string& placement) = 0;
    /// `progression` names the step ("world:3"); `score` is optional.
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                                     std::optional<int> score = std::nullopt) = 0;
    virtual void RecordAdImpression(const AdInfo& impression) = 0;

    virtual bool IsRemoteConfigsReady() const = 0;
    /// The remote value of `key`, or `defaultValue` when the key is absent or not yet ready.
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) const = 0;

    /// Records every impression `ads` reports from now on. The locator removes the subscription
    /// when this service is replaced.
    void SubscribeAdImpressions(AdService& ads) {
        ads.OnAdRevenuePaid.Subscribe(this, &AnalyticsService::RecordAdImpression);
    }

    virtual void Tick(double realSeconds) = 0;
};
