// The game's one door to the ad service: rewarded videos (every "watch an ad for…" button),
// interstitials (the schedule, every sixth counted click, completed tasks, the coin rain) and the
// banner. It knows whether an ad covers the game (WatchingAd, which pauses spawns and timed
// offers), counts this run's interstitials, retries failed loads, and honours the ads-removed
// purchase: from then on nothing is shown and every reward is paid at once.
#pragma once

#include "core/i_ads.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"

#include <functional>
#include <string>
#include <string_view>

struct AdError;
struct AdInfo;
struct AdReward;

class AdsManager : public Behaviour, public IAds {
public:
    static AdsManager* Active() { return Singleton<AdsManager>::Get(); }

    static constexpr std::string_view ADS_REMOVED = "ADS_REMOVED";
    static constexpr std::string_view kNoAdsReadyText = "No ads ready\nplease try again";

    /// The ad service reported itself initialised and the ads are set up.
    bool AdsInit = false;
    /// Interstitials started in this run of the app (never stored).
    int InterWatched = 0;
    /// Reward of the current rewarded video, and of the current rewarded interstitial.
    RewardFunc GetReward;
    RewardFunc InterReward;
    /// The scene each reward was asked for in (SceneManager::ScenesBuilt): the rewards mostly
    /// call into that scene's objects, so a reward whose scene was replaced meanwhile (a world
    /// travel during the video) is dropped instead of called.
    int rewardScene = 0;
    int interRewardScene = 0;
    /// The ad units and the service key, from the settings (data/settings.json) at creation.
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    std::string SdkKey;
    /// Consecutive load failures.
    int interRetryAttempt = 0;
    int rewardRetryAttempt = 0;

    /// Whether the ads-removed purchase was made (the stored "ADS_REMOVED" is 1).
    static bool IsAdsRemoved();
    /// Stores 1 or 0 under "ADS_REMOVED" and commits the store at once.
    static void SetAdsRemoved(bool removed);
    /// The ads-removed purchase: stores the flag, hides the banner, logs "Ads removed".
    static void RemoveAds();

    /// Seconds before the next rewarded load after `attempt` consecutive failures:
    /// 0.5^(1 / min(8, attempt)).
    static float RewardedRetryDelay(int attempt);
    /// Seconds before the next interstitial load after `attempt` failures: 2^min(6, attempt).
    static float InterstitialRetryDelay(int attempt);

    /// Reads the ad units and the key from the settings; logs an error for a second manager.
    void Awake() override;
    /// The first manager keeps itself across scene loads and initialises the ad service.
    void Start() override;
    void OnDestroy() override;

    /// Shows a rewarded video for `origin` (the placement name); `func` is paid once the
    /// service says the reward was earned. With ads removed it is paid at once; with no ad
    /// ready the player is told and nothing is paid.
    void ShowRewardVideo(RewardFunc func, const std::string& origin) override;
    /// Shows an interstitial; a given `func` (a rewarded interstitial) is paid when it closes.
    /// Every call restarts the interstitial schedule and the click count, shown or not.
    void ShowInter(RewardFunc func, const std::string& origin) override;
    /// Shows the banner once the service is initialised, unless ads are removed.
    void ShowBaner();
    void HideBanner();

private:
    void OnSdkInitialized();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void LoadRewardedAd();
    void LoadInterstitial();
    /// Puts every interstitial timer back to its start (schedule, clicks, tasks).
    void ResetInterLogic();
    /// Sends the analytics "clicked" ad event for a placement.
    void ReportAdClicked(const std::string& origin) const;

    void OnRewardedAdLoaded(const AdInfo& info);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdDisplayed(const AdInfo& info);
    void OnRewardedAdDisplayFailed(const AdInfo& info, const AdError& error);
    void OnRewardedAdHidden(const AdInfo& info);
    void OnRewardedAdReceivedReward(const AdInfo& info, const AdReward& reward);
    void OnInterstitialLoaded(const AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnInterstitialDisplayFailed(const AdInfo& info, const AdError& error);
    void OnInterstitialHidden(const AdInfo& info);

    bool registered = false;
};
