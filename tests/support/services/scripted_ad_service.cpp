/*
 * Plays out scripted ad outcomes through a queue of notices. A request is recorded and its outcome
 * chosen at once, while the events wait in the queue until Tick delivers them, so a caller never
 * hears back from inside its own request.
 */
#include "support/services/scripted_ad_service.h"

namespace {

// Takes the front outcome off the script, or gives `otherwise` once the script has run out.
template <class T>
T Next(std::deque<T>& outcomes, T otherwise) {
    if (outcomes.empty()) return otherwise;
    T next = outcomes.front();
    outcomes.pop_front();
    return next;
}

}  // namespace

void ScriptedAdService::InitializeSdk(const std::string&) {
    notices.Post([this] {
        // Set inside the notice, so `IsInitialized` stays false until the Tick that also raises
        // the event.
        initialized = true;
        OnSdkInitialized.Raise();
    });
}

void ScriptedAdService::ShowBanner(const std::string& adUnitId) {
    auto it = banners.find(adUnitId);
    // A banner that was not created, or is already showing, reports no new revenue.
    if (it == banners.end() || it->second) return;
    it->second = true;
    AdInfo info{adUnitId, networkName, "", revenue};
    notices.Post([this, info] { OnAdRevenuePaid.Raise(info); });
}

void ScriptedAdService::HideBanner(const std::string& adUnitId) {
    auto it = banners.find(adUnitId);
    // The entry stays, so the banner can be shown again, and that counts as a new impression.
    if (it != banners.end()) it->second = false;
}

bool ScriptedAdService::IsBannerShowing(const std::string& adUnitId) const {
    auto it = banners.find(adUnitId);
    return it != banners.end() && it->second;
}

void ScriptedAdService::Load(bool rewarded, const std::string& adUnitId) {
    loadRequests.push_back(adUnitId);
    // Drawn at the request, so outcomes follow the order of the calls.
    LoadOutcome outcome = Next(loadOutcomes, LoadOutcome::Fill);
    notices.Post([this, rewarded, adUnitId, outcome] {
        FullScreenNotices events = NoticesOf(rewarded);
        if (outcome == LoadOutcome::Fill) {
            // Marked ready before the event is raised, so a handler may show the ad at once.
            ready[{rewarded, adUnitId}] = true;
            events.loaded.Raise(AdInfo{adUnitId, networkName, "", 0.0});
        } else if (outcome == LoadOutcome::NoFill) {
            events.loadFailed.Raise(adUnitId, AdError{kNoFill, "No fill"});
        } else {
            events.loadFailed.Raise(adUnitId, AdError{kNetworkError, "Scripted load failure"});
        }
    });
}

void ScriptedAdService::Show(bool rewarded, const std::string& adUnitId,
                             const std::string& placement) {
    AdInfo info{adUnitId, networkName, placement, revenue};
    showRequests.push_back(info);
    // Showing uses up the loaded ad even if its display then fails; a second show needs another
    // load first.
    bool wasReady = ready.erase({rewarded, adUnitId}) > 0;
    // An ad that isn't ready fails without taking an outcome, which leaves the script for the next
    // real show.
    ShowOutcome outcome =
        wasReady ? Next(showOutcomes, ShowOutcome::Complete) : ShowOutcome::FailDisplay;
    notices.Post([this, rewarded, info, outcome, wasReady] {
        FullScreenNotices events = NoticesOf(rewarded);
        if (outcome == ShowOutcome::FailDisplay) {
            events.displayFailed.Raise(info, wasReady ? AdError{kNetworkError, "Scripted failure"}
                                                      : AdError{kNotReady, "No ad is ready"});
            return;
        }
        events.displayed.Raise(info);
        OnAdRevenuePaid.Raise(info);
        // The ad stays on screen until the next Tick.
        notices.Post([this, rewarded, info, outcome] {
            // The reward comes before the hidden notice. An interstitial, or a rewarded ad closed
            // early, goes straight to hidden.
            if (rewarded && outcome == ShowOutcome::Complete) {
                OnRewardedAdReceivedReward.Raise(info, AdReward{"reward", 1});
            }
            NoticesOf(rewarded).hidden.Raise(info);
        });
    });
}
