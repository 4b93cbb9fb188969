// The deployment settings of the outside services (ad units, keys, fill rate, prices, delays),
// read once from data/settings.json. Every field has a safe default, used when the file or the
// field is missing or wrong (with one error line naming the file and the field).
#pragma once

#include <filesystem>
#include <map>
#include <string>

struct AdSettings {
    std::string sdkKey;
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    std::string networkName = "Local Network";
    /// Share of load requests that get an ad, 0..1 (spread evenly, not at random).
    double fillRate = 1.0;
    double loadLatencySeconds = 0.5;
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    /// Revenue reported with each impression, in US dollars.
    double bannerRevenue = 0.0;
    double interstitialRevenue = 0.0;
    double rewardedRevenue = 0.0;
};

struct ProductSettings {
    std::string title;
    /// Price in the store's currency.
    double price = 0.0;
};

struct PurchaseSettings {
    /// false: the store reports itself unavailable at initialisation.
    bool available = true;
    std::string currencyCode = "USD";
    std::string currencySymbol = "$";
    /// Products the store can sell, by product id; a registered product without an entry here
    /// is not available for purchase.
    std::map<std::string, ProductSettings> products;
};

struct AnalyticsSettings {
    /// JSON-lines file of events, in the data folder.
    std::string eventsFile = "analytics.jsonl";
    /// Remote configuration override file, in the data folder.
    std::string remoteConfigFile = "remote_config.json";
    /// Seconds after initialisation until the remote configuration is ready.
    double remoteReadyDelaySeconds = 0.0;
};

struct AttributionSettings {
    std::string apiKey;
    /// JSON-lines file of sessions and transactions, in the data folder.
    std::string eventsFile = "attribution.jsonl";
    /// The app-tracking authorisation answer given to a request; -1: the platform never asks.
    int trackingAuthorizationStatus = -1;
};

struct NotificationSettings {
    /// false: every channel is registered switched off (the player disabled notifications).
    bool enabled = true;
    /// Show due notifications on the desktop when a notification service is present.
    bool desktop = true;
};

struct ReviewSettings {
    /// false: every review-flow request fails as if the store were missing.
    bool available = true;
};

struct HapticSettings {
    bool enabled = true;
    /// Rumble a game controller or joystick when one is plugged in (window mode only).
    bool rumble = true;
};

struct FeedbackSettings {
    /// Where the settings window's feedback mail goes.
    std::string address = "feedback@quibbet.example";
};

struct ServiceSettings {
    AdSettings ads;
    PurchaseSettings purchases;
    AnalyticsSettings analytics;
    AttributionSettings attribution;
    NotificationSettings notifications;
    ReviewSettings review;
    HapticSettings haptics;
    FeedbackSettings feedback;

    /// The settings file of the designer data folder (settings.json there).
    static std::filesystem::path DefaultFile();
    /// Reads `file`. A missing or unreadable file, or one that is not a JSON object, gives one
    /// error line and all defaults; a field of the wrong type or range gives one error line naming
    /// it and keeps that field's default. Unknown fields are ignored.
    static ServiceSettings Load(const std::filesystem::path& file);
    /// As Load, from text already read; `fileName` names the source in error lines.
    static ServiceSettings Parse(const std::string& text, const std::string& fileName);
};
