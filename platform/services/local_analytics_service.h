// Analytics on this machine: every event becomes one JSON line in the data folder, and the
// remote configuration serves the layered remote values once a configured delay has passed
// after initialisation.
#pragma once

#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/json_lines_file.h"
#include "platform/services/remote_values.h"

class LocalAnalyticsService : public AnalyticsService {
public:
    /// `eventsFile` receives the records; `remoteValues` are served after `readyDelaySeconds`.
    LocalAnalyticsService(std::filesystem::path eventsFile, RemoteValueMap remoteValues,
                          double readyDelaySeconds);

    void Initialize() override;
    void NewDesignEvent(const std::string& eventName, double value) override;
    void NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                    const std::string& placement) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                             std::optional<int> score = std::nullopt) override;
    void RecordAdImpression(const AdInfo& impression) override;

    bool IsRemoteConfigsReady() const override { return ready; }
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) const override;

    void Tick(double realSeconds) override;

private:
    void Record(nlohmann::json record);

    JsonLinesFile file;
    RemoteValueMap remoteValues;
    double readyDelaySeconds;
    double secondsSinceInitialize = 0.0;
    bool initialized = false;
    bool ready = false;
    // Events sent before Initialize, recorded when it runs.
    std::vector<nlohmann::json> early;
};
