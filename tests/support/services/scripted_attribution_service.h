// An attribution service that keeps every call in memory, and answers the app-tracking request
// with the status a test sets (at the next Tick), or never.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/attribution_service.h"

class ScriptedAttributionService : public AttributionService {
public:
    /// The answer to authorisation requests; nullopt never answers.
    std::optional<int> trackingStatus;

    std::string apiKey;
    int connects = 0;
    int adNetworkRegistrations = 0;
    int authorizationRequests = 0;
    std::vector<AttributionTransaction> transactions;

    void CreateClient(const std::string& key) override {
        apiKey = key;
        hasClient = true;
    }
    bool HasClient() const override { return hasClient; }
    void Connect() override { ++connects; }
    void RequestTrackingAuthorization(std::function<void(int status)> onStatus) override {
        ++authorizationRequests;
        if (trackingStatus) pending.push_back(std::move(onStatus));
    }
    void RegisterAppForAdNetworkAttribution() override { ++adNetworkRegistrations; }
    void TrackTransaction(const AttributionTransaction& transaction) override {
        transactions.push_back(transaction);
    }
    void Tick(double) override {
        std::vector<std::function<void(int)>> due;
        due.swap(pending);
        for (auto& answer : due)
            answer(*trackingStatus);
    }

private:
    bool hasClient = false;
    std::vector<std::function<void(int)>> pending;
};
