// An analytics service that keeps every event in memory for a test to read, and serves remote
// values the test sets, ready when the test says so.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"

// Records calls whether or not `Initialize` has run, so a test that cares about that order has to
// check `initialized` itself.
class ScriptedAnalyticsService : public AnalyticsService {
public:
    struct DesignEvent {
        std::string name;
        double value;
    };
    struct AdEvent {
        AdAction action;
        AdType type;
        std::string sdkName;
        std::string placement;
    };
    struct ProgressionEvent {
        ProgressionStatus status;
        std::string progression;
        // Empty when the caller gave no score, which keeps that apart from a score of 0.
        std::optional<int> score;
    };

    bool initialized = false;
    // While this is false, `remoteValues` stays hidden from callers even if it is filled.
    bool remoteReady = false;
    std::map<std::string, std::string> remoteValues;

    // Each list keeps its own calls in order, but the order between different kinds of event is
    // not recorded.
    std::vector<DesignEvent> designEvents;
    std::vector<AdEvent> adEvents;
    std::vector<ProgressionEvent> progressionEvents;
    std::vector<AdInfo> impressions;

    void Initialize() override { initialized = true; }
    void NewDesignEvent(const std::string& eventName, double value) override {
        designEvents.push_back({eventName, value});
    }
    void NewAdEvent(AdAction action, AdType type, const std::string& sdkName,
                    const std::string& placement) override {
        adEvents.push_back({action, type, sdkName, placement});
    }
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression,
                             std::optional<int> score = std::nullopt) override {
        progressionEvents.push_back({status, progression, score});
    }
    void RecordAdImpression(const AdInfo& impression) override {
        impressions.push_back(impression);
    }
    bool IsRemoteConfigsReady() const override { return remoteReady; }
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) const override {
        auto it = remoteValues.find(key);
        // With "a" set to "5", asking for "a" gives the default until `remoteReady` is true, and
        // "5" after that; an unknown key gives the default either way.
        return remoteReady && it != remoteValues.end() ? it->second : defaultValue;
    }
    // Nothing waits for a Tick: events can be read as soon as the call returns.
    void Tick(double) override {}

    /// The value of the last design event named `name`, or nullopt.
    std::optional<double> LastDesignValue(const std::string& name) const {
        // Searches from the newest back: after x=1, y=2, x=3, asking for x gives 3.
        for (auto it = designEvents.rbegin(); it != designEvents.rend(); ++it) {
            if (it->name == name) return it->value;
        }
        // Tells an event that was not sent from one sent with the value 0.
        return std::nullopt;
    }
};
