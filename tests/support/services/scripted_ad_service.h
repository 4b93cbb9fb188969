// An ad service whose every outcome a test sets in advance: fill, no fill or a load failure per
// load; an ad watched to the end, closed before its reward, or failing to display per show.
// Notices arrive on Tick like the real thing: a load resolves at the next Tick, a shown ad is
// displayed at the next Tick and closes at the Tick after.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/services/ad_service.h"
#include "platform/services/notice_queue.h"

class ScriptedAdService : public AdService {
public:
    enum class LoadOutcome { Fill, NoFill, Fail };
    enum class ShowOutcome { Complete, CloseEarly, FailDisplay };

    /// Outcomes of the next loads and shows, in order; when empty, loads fill and ads complete.
    std::deque<LoadOutcome> loadOutcomes;
    std::deque<ShowOutcome> showOutcomes;
    std::string networkName = "Scripted Network";
    /// Revenue reported with each impression.
    double revenue = 0.01;

    /// What was asked: every load request (ad unit) and every show request (ad unit, placement).
    std::vector<std::string> loadRequests;
    std::vector<AdInfo> showRequests;

    void InitializeSdk(const std::string& sdkKey) override;
    bool IsInitialized() const override { return initialized; }
    std::string NetworkName() const override { return networkName; }

    void CreateBanner(const std::string& adUnitId, BannerPosition, glm::vec4) override {
        banners[adUnitId] = false;
    }
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    bool IsBannerShowing(const std::string& adUnitId) const override;

    void LoadInterstitial(const std::string& adUnitId) override { Load(false, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return ready.count({false, adUnitId}) > 0;
    }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
        Show(false, adUnitId, placement);
    }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(true, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return ready.count({true, adUnitId}) > 0;
    }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
        Show(true, adUnitId, placement);
    }

    void Tick(double) override { notices.Deliver(); }

private:
    void Load(bool rewarded, const std::string& adUnitId);
    void Show(bool rewarded, const std::string& adUnitId, const std::string& placement);

    bool initialized = false;
    std::map<std::pair<bool, std::string>, bool> ready;
    std::map<std::string, bool> banners;
    NoticeQueue notices;
};
