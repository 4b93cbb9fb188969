// The ad network of this machine: fills a share of load requests after a latency, shows a
// full-screen ad through the service dialogs (a countdown and a close control in a window; it
// just runs its length headless) and reports the configured revenue of each impression.
#pragma once

#include <map>
#include <memory>

#include "platform/services/ad_service.h"
#include "platform/services/notice_queue.h"
#include "platform/services/service_settings.h"

class LocalAdService : public AdService {
public:
    explicit LocalAdService(AdSettings settings);

    void InitializeSdk(const std::string& sdkKey) override;
    bool IsInitialized() const override { return initialized; }
    std::string NetworkName() const override { return settings.networkName; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position,
                      glm::vec4 background) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    bool IsBannerShowing(const std::string& adUnitId) const override;

    void LoadInterstitial(const std::string& adUnitId) override { Load(false, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsReady(false, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
        Show(false, adUnitId, placement);
    }

    void LoadRewardedAd(const std::string& adUnitId) override { Load(true, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return IsReady(true, adUnitId);
    }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
        Show(true, adUnitId, placement);
    }

    void Tick(double realSeconds) override;

private:
    struct Slot {
        bool loading = false;
        double loadSecondsLeft = 0.0;
        bool ready = false;
    };
    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 background{1.0f};
        bool showing = false;
    };

    std::map<std::string, Slot>& Slots(bool rewarded) {
        return rewarded ? rewardeds : interstitials;
    }
    bool IsReady(bool rewarded, const std::string& adUnitId) const;
    void Load(bool rewarded, const std::string& adUnitId);
    void Show(bool rewarded, const std::string& adUnitId, const std::string& placement);
    void Present(bool rewarded, AdInfo info);
    /// Whether the next load fills: exactly `fillRate` of the loads do, evenly spread.
    bool NextLoadFills();

    AdSettings settings;
    bool initializing = false;
    bool initialized = false;
    bool showing = false;
    double fillCredit = 0.5;
    std::map<std::string, Slot> interstitials;
    std::map<std::string, Slot> rewardeds;
    std::map<std::string, Banner> banners;
    NoticeQueue notices;
    // Dialog answers check it, so an answer after this service is gone does nothing.
    std::shared_ptr<char> alive = std::make_shared<char>();
};
