// Attribution on this machine: sessions, ad-network registrations and transactions become JSON
// lines in the data folder; the app-tracking question gets the answer set in the settings.
#pragma once

#include "platform/services/attribution_service.h"
#include "platform/services/json_lines_file.h"
#include "platform/services/notice_queue.h"

class LocalAttributionService : public AttributionService {
public:
    /// `trackingStatus` answers every authorisation request; -1 never answers.
    LocalAttributionService(std::filesystem::path eventsFile, int trackingStatus);

    void CreateClient(const std::string& apiKey) override;
    bool HasClient() const override { return hasClient; }
    void Connect() override;
    void RequestTrackingAuthorization(std::function<void(int status)> onStatus) override;
    void RegisterAppForAdNetworkAttribution() override;
    void TrackTransaction(const AttributionTransaction& transaction) override;
    void Tick(double) override { notices.Deliver(); }

private:
    /// Appends `record` for the current client; false (after one error line) without a client.
    bool Record(const char* operation, nlohmann::json record);

    JsonLinesFile file;
    int trackingStatus;
    bool hasClient = false;
    std::string apiKey;
    NoticeQueue notices;
};
