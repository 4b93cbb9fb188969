/*
 * Builds one JSON record per event and appends it to a file, holding records in memory until
 * Initialize runs. Initialize also starts the clock for the remote values, which Tick advances.
 * Until the configured delay has passed, lookups return the caller's default.
 */
#include "platform/services/local_analytics_service.h"

#include "platform/log/log.h"

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path eventsFile,
                                             RemoteValueMap remoteValues, double readyDelaySeconds)
    : file(std::move(eventsFile)),
      remoteValues(std::move(remoteValues)),
      readyDelaySeconds(readyDelaySeconds) {}

void LocalAnalyticsService::Initialize() {
    if (initialized) return;
    initialized = true;
    Log::Info("Analytics: recording to {}", file.Path().string());
    // The waiting records are written in the order they were sent, ahead of anything recorded
    // later.
    for (nlohmann::json& record : early)
        file.Append(std::move(record));
    early.clear();
    // A zero step lets a delay of 0 take effect before Initialize returns, without waiting for the
    // next frame.
    Tick(0.0);
}

// Every event method ends here, so this is the one place that decides between the file and the
// waiting list.
void LocalAnalyticsService::Record(nlohmann::json record) {
    if (initialized) {
        file.Append(std::move(record));
    } else {
        early.push_back(std::move(record));
    }
}

void LocalAnalyticsService::NewDesignEvent(const std::string& eventName, double value) {
    Record({{"event", "design"}, {"name", eventName}, {"value", value}});
}

void LocalAnalyticsService::NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                       const std::string& placement) {
    Record({{"event", "ad"},
            {"action", ToString(action)},
            {"type", ToString(type)},
            {"network", sdkName},
            {"placement", placement}});
}

void LocalAnalyticsService::NewProgressionEvent(ProgressionStatus status,
                                                const std::string& progression,
                                                std::optional<int> score) {
    nlohmann::json record = {
        {"event", "progression"}, {"status", ToString(status)}, {"progression", progression}};
    // Without a score the key is left out altogether, so a missing score differs from a score of
    // 0.
    if (score) record["score"] = *score;
    Record(std::move(record));
}

void LocalAnalyticsService::RecordAdImpression(const AdInfo& impression) {
    Record({{"event", "ad_impression"},
            {"adUnit", impression.adUnitId},
            {"network", impression.networkName},
            {"placement", impression.placement},
            {"revenue", impression.revenue}});
}

std::string LocalAnalyticsService::GetRemoteConfigsValueAsString(
    const std::string& key, const std::string& defaultValue) const {
    // Even a known key gives the default until the values are ready, so the same lookup can change
    // its answer during a session.
    if (!ready) return defaultValue;
    auto it = remoteValues.find(key);
    return it == remoteValues.end() ? defaultValue : it->second;
}

void LocalAnalyticsService::Tick(double realSeconds) {
    // Time before Initialize is not counted, and once ready the state never goes back. With a
    // delay of 2.0 and steps of 0.5, the fourth Tick after Initialize makes the values ready.
    if (!initialized || ready) return;
    // A delay of 0 is ready at initialisation.
    secondsSinceInitialize += realSeconds;
    if (secondsSinceInitialize >= readyDelaySeconds) {
        ready = true;
        Log::Info("Analytics: remote configuration ready ({} values)", remoteValues.size());
    }
}
