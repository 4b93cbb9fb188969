/*
 * Writes attribution events to a JSON lines file, stamping each with the key of the current
 * client. CreateClient must come first, as records made without a client are dropped with an error
 * line. The tracking answer does not need a client; it goes through the notice queue that Tick
 * delivers.
 */
#include "platform/services/local_attribution_service.h"

#include "platform/log/log.h"

namespace {

// An absent text becomes an explicit null, so every transaction record has the same set of keys.
nlohmann::json OrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

LocalAttributionService::LocalAttributionService(std::filesystem::path eventsFile,
                                                 int trackingStatus)
    : file(std::move(eventsFile)), trackingStatus(trackingStatus) {}

void LocalAttributionService::CreateClient(const std::string& key) {
    if (key.empty()) Log::Error("Attribution: the API key is empty");
    // An empty key is logged but still makes a client. A later call replaces the key for the
    // records that follow; those already written keep the old one.
    apiKey = key;
    hasClient = true;
}

bool LocalAttributionService::Record(const char* operation, nlohmann::json record) {
    if (!hasClient) {
        Log::Error("Attribution: {} before a client was created; ignored", operation);
        return false;
    }
    // The record is taken by value, so the key can be added here without the callers having to
    // supply it.
    record["apiKey"] = apiKey;
    file.Append(std::move(record));
    return true;
}

void LocalAttributionService::Connect() {
    Record("Connect", {{"event", "session"}});
}

void LocalAttributionService::RequestTrackingAuthorization(
    std::function<void(int status)> onStatus) {
    // For any negative status the callback is dropped and never runs, so a caller must not depend
    // on an answer.
    if (trackingStatus < 0) return;
    // The status is copied into the notice and the callback runs from Tick, not inside this call.
    notices.Post([onStatus = std::move(onStatus), status = trackingStatus] { onStatus(status); });
}

void LocalAttributionService::RegisterAppForAdNetworkAttribution() {
    Record("RegisterAppForAdNetworkAttribution", {{"event", "ad_network_registration"}});
}

void LocalAttributionService::TrackTransaction(const AttributionTransaction& transaction) {
    Record("TrackTransaction", {{"event", "transaction"},
                                {"productId", transaction.productId},
                                {"currencyCode", transaction.currencyCode},
                                {"quantity", transaction.quantity},
                                {"unitPrice", transaction.unitPrice},
                                {"transactionId", OrNull(transaction.transactionId)},
                                {"receipt", OrNull(transaction.receipt)},
                                {"signature", OrNull(transaction.signature)}});
}
