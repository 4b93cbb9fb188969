// The ad-mediation service: one SDK key, a banner, interstitials and rewarded videos per ad unit,
// each with its notices, and the revenue data of every impression. The ads manager is its only
// caller; analytics listens to the impressions. Notices arrive on the frame loop, from Tick.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/events/event.h"
#include "platform/services/service_dialogs.h"

/// What one ad (or its request) was: also the impression data reported to analytics.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    /// The caller's placement name; empty for a banner or a plain interstitial.
    std::string placement;
    /// Revenue of the impression in US dollars; 0 until the ad was shown.
    double revenue = 0.0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

class AdService {
public:
    static constexpr int kNoFill = 204;
    static constexpr int kNotInitialized = -5;
    static constexpr int kAlreadyShowing = -23;
    static constexpr int kNotReady = -24;
    static constexpr int kNetworkError = -1000;

    virtual ~AdService() = default;

    /// Raised once when InitializeSdk has finished.
    Event<> OnSdkInitialized;

    Event<const AdInfo&> OnInterstitialLoaded;
    Event<const std::string& /*adUnitId*/, const AdError&> OnInterstitialLoadFailed;
    Event<const AdInfo&> OnInterstitialDisplayed;
    Event<const AdInfo&, const AdError&> OnInterstitialDisplayFailed;
    /// The interstitial was closed (also the end of one that ran to its end).
    Event<const AdInfo&> OnInterstitialHidden;

    Event<const AdInfo&> OnRewardedAdLoaded;
    Event<const std::string& /*adUnitId*/, const AdError&> OnRewardedAdLoadFailed;
    Event<const AdInfo&> OnRewardedAdDisplayed;
    Event<const AdInfo&, const AdError&> OnRewardedAdDisplayFailed;
    Event<const AdInfo&> OnRewardedAdClicked;
    /// The player watched to the end: the only notice that earns the reward. Raised before Hidden.
    Event<const AdInfo&, const AdReward&> OnRewardedAdReceivedReward;
    Event<const AdInfo&> OnRewardedAdHidden;

    /// Revenue data of every impression (banner, interstitial, rewarded), raised when shown.
    Event<const AdInfo&> OnAdRevenuePaid;

    virtual void InitializeSdk(const std::string& sdkKey) = 0;
    virtual bool IsInitialized() const = 0;
    /// The mediation network's name, as reported in ad events.
    virtual std::string NetworkName() const = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position,
                              glm::vec4 background) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual bool IsBannerShowing(const std::string& adUnitId) const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    /// Advances loads and delivers pending notices (real seconds).
    virtual void Tick(double realSeconds) = 0;

protected:
    /// The notices interstitials and rewarded videos have in common, for code that serves both.
    struct FullScreenNotices {
        Event<const AdInfo&>& loaded;
        Event<const std::string&, const AdError&>& loadFailed;
        Event<const AdInfo&>& displayed;
        Event<const AdInfo&, const AdError&>& displayFailed;
        Event<const AdInfo&>& hidden;
    };
    FullScreenNotices NoticesOf(bool rewarded) {
        if (rewarded) {
            return {OnRewardedAdLoaded, OnRewardedAdLoadFailed, OnRewardedAdDisplayed,
                    OnRewardedAdDisplayFailed, OnRewardedAdHidden};
        }
        return {OnInterstitialLoaded, OnInterstitialLoadFailed, OnInterstitialDisplayed,
                OnInterstitialDisplayFailed, OnInterstitialHidden};
    }
};
