/*
 * Stands between the game and the ad service: it loads banner, rewarded and interstitial ads,
 * shows them and pays the callers' callbacks. Start brings the service up, and OnSdkInitialized
 * then subscribes to its events and requests the first ads. A closed ad or a failed display leads
 * to a new load, and a failed load is retried after a delay. A callback is kept with the scene
 * number at the time of the request and paid from the event handlers only if that number still
 * holds. WatchingAd is set just before an ad is shown and cleared by those handlers.
 */
#include "monetisation/ads_manager.h"

#include "core/game_events_manager.h"
#include "core/i_tasks.h"
#include "monetisation/i_shop_timers.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "ui/floating_text_spawner.h"
#include "ui/gui_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr glm::vec4 kBannerBackground{1.0f, 1.0f, 1.0f, 1.0f};

// Shared by the watched ad and the ads-removed shortcut, so listeners hear of the reward in both
// cases.
void RaiseRewardAdWatched() {
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnRewardAdWatched.Raise();
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// Ads removed
// -----------------------------------------------------------------------------------------------

bool AdsManager::IsAdsRemoved() {
    return Prefs::GetFlag(ADS_REMOVED);
}

void AdsManager::SetAdsRemoved(bool removed) {
    Prefs::SetInt(ADS_REMOVED, removed ? 1 : 0);
    // Saved at once rather than left for a later save, so the removal is not lost if the game ends
    // abruptly.
    Prefs::Save();
}

void AdsManager::RemoveAds() {
    // The flag is set before the banner is hidden, and from then on ShowBaner refuses to bring it
    // back. Without an active manager the stored flag alone does the job at the next start-up.
    SetAdsRemoved(true);
    if (AdsManager* ads = Active()) ads->HideBanner();
    Log::Info("Ads removed");
}

float AdsManager::RewardedRetryDelay(int attempt) {
    // The delay grows slowly towards 1: attempt 1 gives 0.5, attempt 2 about 0.71, and attempt 8
    // or later about 0.92. The lower bound of 1 also keeps the division away from zero.
    return std::pow(0.5f, 1.0f / static_cast<float>(std::clamp(attempt, 1, 8)));
}

float AdsManager::InterstitialRetryDelay(int attempt) {
    // The delay doubles with each failure: attempt 1 gives 2, attempt 3 gives 8, and from attempt
    // 6 on it stays at 64.
    return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, 6)));
}

// -----------------------------------------------------------------------------------------------
// Start-up
// -----------------------------------------------------------------------------------------------

void AdsManager::Awake() {
    const AdSettings& settings = Services::Settings().ads;
    bannerAdUnit = settings.bannerAdUnit;
    interstitialAdUnit = settings.interstitialAdUnit;
    rewardedAdUnit = settings.rewardedAdUnit;
    SdkKey = settings.sdkKey;
    // A second manager fails to register and stays inert: Start and OnDestroy both return early
    // for it, so it neither subscribes nor clears WatchingAd.
    registered = Singleton<AdsManager>::Register(this, SingletonPolicy::LogError,
                                                 "A second AdsManager has been found!");
    if (registered) Hook<IAds>::Register(this);
}

void AdsManager::Start() {
    if (!registered) return;
    // The manager outlives scene changes, so a callback can be older than the current scene;
    // SceneGone exists for that case.
    Object::DontDestroyOnLoad(gameObject());
    AdService& service = Services::Ads();
    // A service already started (by an earlier run of the game in this process) says so no more.
    if (service.IsInitialized()) {
        OnSdkInitialized();
        return;
    }
    // Subscribing comes before initialising, so a notice raised during the call below is not
    // missed.
    service.OnSdkInitialized.Subscribe(this, &AdsManager::OnSdkInitialized);
    service.InitializeSdk(SdkKey);
}

void AdsManager::OnDestroy() {
    if (!registered) return;
    // The service can outlive this object and must not keep handlers into it. Every event
    // subscribed to in Start and the Initialize methods is released here, so a new subscription
    // needs its own line.
    AdService& service = Services::Ads();
    service.OnSdkInitialized.UnsubscribeAll(this);
    service.OnRewardedAdLoaded.UnsubscribeAll(this);
    service.OnRewardedAdLoadFailed.UnsubscribeAll(this);
    service.OnRewardedAdDisplayed.UnsubscribeAll(this);
    service.OnRewardedAdDisplayFailed.UnsubscribeAll(this);
    service.OnRewardedAdHidden.UnsubscribeAll(this);
    service.OnRewardedAdReceivedReward.UnsubscribeAll(this);
    service.OnInterstitialLoaded.UnsubscribeAll(this);
    service.OnInterstitialLoadFailed.UnsubscribeAll(this);
    service.OnInterstitialDisplayFailed.UnsubscribeAll(this);
    service.OnInterstitialHidden.UnsubscribeAll(this);
    // Nothing covers the game once the door to the ads is gone.
    WatchingAd = false;
}

void AdsManager::OnSdkInitialized() {
    Log::Info("Ad service initialised");
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeInterstitialAds();
    AdsInit = true;
}

void AdsManager::InitializeRewardedAds() {
    AdService& service = Services::Ads();
    service.OnRewardedAdLoaded.Subscribe(this, &AdsManager::OnRewardedAdLoaded);
    service.OnRewardedAdLoadFailed.Subscribe(this, &AdsManager::OnRewardedAdLoadFailed);
    service.OnRewardedAdDisplayFailed.Subscribe(this, &AdsManager::OnRewardedAdDisplayFailed);
    service.OnRewardedAdDisplayed.Subscribe(this, &AdsManager::OnRewardedAdDisplayed);
    service.OnRewardedAdHidden.Subscribe(this, &AdsManager::OnRewardedAdHidden);
    service.OnRewardedAdReceivedReward.Subscribe(this, &AdsManager::OnRewardedAdReceivedReward);
    // The load comes after the subscriptions so that its result, good or bad, reaches the
    // handlers.
    LoadRewardedAd();
}

void AdsManager::InitializeBannerAds() {
    // The banner is created even when ads are removed; whether it appears is decided in ShowBaner.
    Services::Ads().CreateBanner(bannerAdUnit, BannerPosition::BottomCenter, kBannerBackground);
    ShowBaner();
}

void AdsManager::InitializeInterstitialAds() {
    AdService& service = Services::Ads();
    service.OnInterstitialLoaded.Subscribe(this, &AdsManager::OnInterstitialLoaded);
    service.OnInterstitialLoadFailed.Subscribe(this, &AdsManager::OnInterstitialLoadFailed);
    service.OnInterstitialDisplayFailed.Subscribe(this, &AdsManager::OnInterstitialDisplayFailed);
    service.OnInterstitialHidden.Subscribe(this, &AdsManager::OnInterstitialHidden);
    LoadInterstitial();
}

void AdsManager::LoadRewardedAd() {
    Services::Ads().LoadRewardedAd(rewardedAdUnit);
}

void AdsManager::LoadInterstitial() {
    Services::Ads().LoadInterstitial(interstitialAdUnit);
}

// -----------------------------------------------------------------------------------------------
// Banner
// -----------------------------------------------------------------------------------------------

void AdsManager::ShowBaner() {
    AdService& service = Services::Ads();
    // A call before the service is up does nothing and is not remembered; InitializeBannerAds
    // makes its own call once it is.
    if (!service.IsInitialized() || IsAdsRemoved()) return;
    service.ShowBanner(bannerAdUnit);
}

void AdsManager::HideBanner() {
    Services::Ads().HideBanner(bannerAdUnit);
}

// -----------------------------------------------------------------------------------------------
// Rewarded video
// -----------------------------------------------------------------------------------------------

namespace {

/// Whether the scene a reward was asked for in has been replaced since; says so once.
bool SceneGone(int askedIn, const char* ad) {
    // If the number was 3 at the request and is 4 now, the callback is dropped, because what it
    // refers to may have gone with the old scene.
    if (SceneManager::ScenesBuilt() == askedIn) return false;
    Log::Info("The {}'s reward was for a scene that has closed since; it is not paid", ad);
    return true;
}

}  // namespace

void AdsManager::ShowRewardVideo(RewardFunc func, const std::string& origin) {
    // A new request replaces the previous callback, whether or not an ad turns out to be ready.
    GetReward = std::move(func);
    rewardScene = SceneManager::ScenesBuilt();
    // With ads removed the reward is paid at once, without an ad and without asking the service.
    if (IsAdsRemoved()) {
        RaiseRewardAdWatched();
        if (GetReward) GetReward();
        return;
    }
    AdService& service = Services::Ads();
    if (service.IsRewardedAdReady(rewardedAdUnit)) {
        // Set before the show call, so that a display failure reported during that call can clear
        // it again.
        WatchingAd = true;
        ReportAdClicked(origin);
        service.ShowRewardedAd(rewardedAdUnit, origin);
        return;
    }
    if (FloatingTextSpawner* texts = Singleton<FloatingTextSpawner>::Get()) {
        texts->SpawnOverlayFloatingText(std::string(kNoAdsReadyText), false, false);
    }
    LoadRewardedAd();
}

void AdsManager::ReportAdClicked(const std::string& origin) const {
    Services::Analytics().NewAdEvent(AdAction::Clicked, AdType::RewardedVideo,
                                     Services::Ads().NetworkName(), origin);
}

void AdsManager::OnRewardedAdLoaded(const AdInfo&) {
    // A successful load ends the series of failures, so the next failure starts again from attempt
    // 1.
    rewardRetryAttempt = 0;
}

void AdsManager::OnRewardedAdLoadFailed(const std::string&, const AdError&) {
    ++rewardRetryAttempt;
    Invoke([this] { LoadRewardedAd(); }, RewardedRetryDelay(rewardRetryAttempt));
}

void AdsManager::OnRewardedAdDisplayed(const AdInfo& info) {
    Log::Info("OnRewardedAdDisplayedEvent: " + info.adUnitId);
}

void AdsManager::OnRewardedAdDisplayFailed(const AdInfo&, const AdError&) {
    WatchingAd = false;
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdHidden(const AdInfo&) {
    // Closing pays nothing and leaves GetReward in place, so a reward notice that arrives after
    // the close is still paid.
    WatchingAd = false;
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedReward(const AdInfo&, const AdReward&) {
    WatchingAd = false;
    // The event is raised even if the asking scene is gone; only the callback depends on the
    // scene.
    RaiseRewardAdWatched();
    if (GetReward && !SceneGone(rewardScene, "video")) GetReward();
}

// -----------------------------------------------------------------------------------------------
// Interstitial
// -----------------------------------------------------------------------------------------------

void AdsManager::ResetInterLogic() {
    if (IShopTimers* timers = Hook<IShopTimers>::Get()) timers->RestartInterstitialTimer();
    if (GUIManager* gui = Singleton<GUIManager>::Get()) gui->SetInterstitialUiClicks(0);
    if (ITasks* tasks = Hook<ITasks>::Get()) tasks->RefreshInterstitialTimer();
}

void AdsManager::ShowInter(RewardFunc func, const std::string& origin) {
    // The timers and the click count restart on every request, even if no interstitial is shown in
    // the end.
    ResetInterLogic();
    AdService& service = Services::Ads();
    // This check comes before the ads-removed one, so `func` is paid without an ad only once the
    // service is up. It is dropped uncalled here, and also below when no interstitial is ready.
    if (!service.IsInitialized()) return;
    if (IsAdsRemoved()) {
        if (func) func();
        return;
    }
    if (!service.IsInterstitialReady(interstitialAdUnit)) return;
    WatchingAd = true;
    // A request without a callback leaves an earlier unpaid InterReward and its scene number as
    // they are, so closing this ad settles that one. Only requests with a callback are reported as
    // clicked.
    if (func) {
        InterReward = std::move(func);
        interRewardScene = SceneManager::ScenesBuilt();
        ReportAdClicked(origin);
    }
    ++InterWatched;
    if (GameEventsManager* hub = GameEventsManager::Instance()) hub->OnInterstitialThrown.Raise();
    service.ShowInterstitial(interstitialAdUnit, origin);
}

void AdsManager::OnInterstitialLoaded(const AdInfo&) {
    interRetryAttempt = 0;
}

void AdsManager::OnInterstitialLoadFailed(const std::string&, const AdError&) {
    ++interRetryAttempt;
    // The counter has already been raised, so the third failure in a row waits for
    // InterstitialRetryDelay(3), which is 8.
    Invoke([this] { LoadInterstitial(); }, InterstitialRetryDelay(interRetryAttempt));
}

void AdsManager::OnInterstitialDisplayFailed(const AdInfo&, const AdError&) {
    // A pending InterReward stays: it is paid when a later interstitial closes.
    WatchingAd = false;
    LoadInterstitial();
}

void AdsManager::OnInterstitialHidden(const AdInfo&) {
    WatchingAd = false;
    if (InterReward) {
        // The callback is moved out and the member cleared before the call, so a reward that asks
        // for another interstitial can store a new callback without it being wiped here. A
        // callback whose scene is gone is discarded the same way.
        RewardFunc reward = std::move(InterReward);
        InterReward = nullptr;
        if (!SceneGone(interRewardScene, "interstitial")) reward();
    }
    LoadInterstitial();
}
