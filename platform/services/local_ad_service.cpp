/*
 * Simulates an ad network whose calls change state at once but report their outcome through queued
 * notices. Tick drives it: it finishes initialisation, counts down the loads and then delivers the
 * queue. A full-screen ad goes from loading to ready, is used up by Show, and frees the screen
 * when the dialog answers. Interstitials and rewarded ads keep separate slots but share one
 * showing flag and one fill credit. InitializeSdk and a following Tick must come before a load can
 * succeed.
 */
#include "platform/services/local_ad_service.h"

#include "platform/log/log.h"
#include "platform/services/services.h"

LocalAdService::LocalAdService(AdSettings settings) : settings(std::move(settings)) {}

void LocalAdService::InitializeSdk(const std::string& sdkKey) {
    if (initialized || initializing) return;
    if (sdkKey.empty()) Log::Error("Ads: the SDK key is empty; the local network starts anyway");
    initializing = true;
}

void LocalAdService::CreateBanner(const std::string& adUnitId, BannerPosition position,
                                  glm::vec4 background) {
    // A repeated call reuses the entry and keeps its showing flag; the new position and colour
    // take effect at the next ShowBanner that finds the banner hidden.
    Banner& banner = banners[adUnitId];
    banner.position = position;
    banner.background = background;
}

void LocalAdService::ShowBanner(const std::string& adUnitId) {
    auto it = banners.find(adUnitId);
    if (it == banners.end()) {
        Log::Error("Ads: banner '{}' shown before it was created", adUnitId);
        return;
    }
    // Returning here keeps a repeated call from reporting revenue again; only a change from hidden
    // to showing counts as an impression.
    if (it->second.showing) return;
    it->second.showing = true;
    Services::Dialogs().ShowBanner(it->second.position, it->second.background);
    AdInfo info{adUnitId, settings.networkName, "", settings.bannerRevenue};
    notices.Post([this, info] { OnAdRevenuePaid.Raise(info); });
}

void LocalAdService::HideBanner(const std::string& adUnitId) {
    auto it = banners.find(adUnitId);
    if (it == banners.end() || !it->second.showing) return;
    it->second.showing = false;
    Services::Dialogs().HideBanner();
}

bool LocalAdService::IsBannerShowing(const std::string& adUnitId) const {
    auto it = banners.find(adUnitId);
    return it != banners.end() && it->second.showing;
}

bool LocalAdService::IsReady(bool rewarded, const std::string& adUnitId) const {
    const auto& slots = rewarded ? rewardeds : interstitials;
    auto it = slots.find(adUnitId);
    return it != slots.end() && it->second.ready;
}

void LocalAdService::Load(bool rewarded, const std::string& adUnitId) {
    // An early request fails through a notice and creates no slot, so the caller has to load again
    // after initialisation.
    if (!initialized) {
        notices.Post([this, rewarded, adUnitId] {
            NoticesOf(rewarded).loadFailed.Raise(
                adUnitId, AdError{kNotInitialized, "The ad network is not initialised"});
        });
        return;
    }
    Slot& slot = Slots(rewarded)[adUnitId];
    // A request for an ad that is loading or ready is ignored without a notice, and it does not
    // restart the latency.
    if (slot.loading || slot.ready) return;
    slot.loading = true;
    slot.loadSecondsLeft = settings.loadLatencySeconds;
}

void LocalAdService::Show(bool rewarded, const std::string& adUnitId,
                          const std::string& placement) {
    AdInfo info{adUnitId, settings.networkName, placement, 0.0};
    // The lambda copies info while its revenue is still 0, so a failed display never carries
    // revenue.
    auto fail = [this, rewarded, info](AdError error) {
        notices.Post([this, rewarded, info, error] {
            NoticesOf(rewarded).displayFailed.Raise(info, error);
        });
    };
    if (showing) return fail({kAlreadyShowing, "An ad is already showing"});
    auto it = Slots(rewarded).find(adUnitId);
    if (it == Slots(rewarded).end() || !it->second.ready) {
        return fail({kNotReady, "No ad is ready for this ad unit"});
    }
    // The ad is used up and the flag raised here, not in Present, so a second Show made before the
    // notice is delivered already fails with kAlreadyShowing.
    it->second.ready = false;
    showing = true;
    info.revenue = rewarded ? settings.rewardedRevenue : settings.interstitialRevenue;
    notices.Post([this, rewarded, info] { Present(rewarded, info); });
}

void LocalAdService::Present(bool rewarded, AdInfo info) {
    NoticesOf(rewarded).displayed.Raise(info);
    OnAdRevenuePaid.Raise(info);
    double seconds = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
    std::weak_ptr<char> token = alive;
    Services::Dialogs().ShowAd(
        settings.networkName, rewarded, seconds, [this, token, rewarded, info](bool completed) {
            // The check must come before anything that touches the captured service pointer,
            // because the dialog may outlive the service.
            if (token.expired()) return;
            notices.Post([this, rewarded, info, completed] {
                // The flag falls before the events are raised, so a listener may show the next ad
                // from inside them. The reward comes before the hidden notice, and a rewarded ad
                // closed early gives only the latter.
                showing = false;
                if (rewarded && completed) {
                    OnRewardedAdReceivedReward.Raise(info, AdReward{"reward", 1});
                }
                NoticesOf(rewarded).hidden.Raise(info);
            });
        });
}

bool LocalAdService::NextLoadFills() {
    // Each load adds the rate, and a whole credit buys one fill. From the initial 0.5 with a rate
    // of 0.25 the credit runs 0.75, then 1.0, which fills and leaves 0; after that every fourth
    // load fills. A rate of 1 fills each load, a rate of 0 none.
    fillCredit += settings.fillRate;
    if (fillCredit < 1.0) return false;
    fillCredit -= 1.0;
    return true;
}

void LocalAdService::Tick(double realSeconds) {
    if (initializing) {
        initializing = false;
        initialized = true;
        Log::Info("Ads: {} initialised", settings.networkName);
        notices.Post([this] { OnSdkInitialized.Raise(); });
    }
    for (bool rewarded : {false, true}) {
        for (auto& [adUnitId, slot] : Slots(rewarded)) {
            if (!slot.loading) continue;
            // A latency of 0 still waits for the next Tick, since Load itself never completes a
            // request.
            slot.loadSecondsLeft -= realSeconds;
            if (slot.loadSecondsLeft > 0.0) continue;
            slot.loading = false;
            AdInfo info{adUnitId, settings.networkName, "", 0.0};
            if (NextLoadFills()) {
                slot.ready = true;
                notices.Post([this, rewarded, info] { NoticesOf(rewarded).loaded.Raise(info); });
            } else {
                notices.Post([this, rewarded, info] {
                    NoticesOf(rewarded).loadFailed.Raise(info.adUnitId,
                                                         AdError{kNoFill, "No fill"});
                });
            }
        }
    }
    // Delivery follows the loops, so listeners that load or show ads do not run while the slots
    // are being walked.
    notices.Deliver();
}
