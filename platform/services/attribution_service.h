// The install-attribution service: a client for the game's API key, sessions (one per connect),
// the app-tracking authorisation answer, ad-network attribution, and purchase transactions with
// their store receipts.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct AttributionTransaction {
    std::string productId;
    std::string currencyCode;
    int quantity = 1;
    double unitPrice = 0.0;
    std::optional<std::string> transactionId;
    /// The store's purchase data and its signature, as taken from the receipt.
    std::optional<std::string> receipt;
    std::optional<std::string> signature;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;

    /// Makes the client for `apiKey` the current one (the same key again keeps it).
    virtual void CreateClient(const std::string& apiKey) = 0;
    virtual bool HasClient() const = 0;
    /// Records a session; each foreground period of the app connects once.
    virtual void Connect() = 0;
    /// Asks the platform for app-tracking authorisation; `onStatus` gets the platform's status
    /// number on a later frame, or is never called when the platform does not ask.
    virtual void RequestTrackingAuthorization(std::function<void(int status)> onStatus) = 0;
    virtual void RegisterAppForAdNetworkAttribution() = 0;
    virtual void TrackTransaction(const AttributionTransaction& transaction) = 0;

    virtual void Tick(double realSeconds) = 0;
};
