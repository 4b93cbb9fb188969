/*
 * Reads and builds store receipts, in which the payload is JSON text stored as a string inside the
 * outer JSON. Parse therefore parses twice, and Make serialises twice to match.
 */
#include "platform/services/store_receipt.h"

#include <fmt/format.h>

#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

// A missing entry and one of another type give the same nullopt.
std::optional<std::string> TextEntry(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// FNV-1a: a stable digest, enough to tell a local receipt from an edited one.
std::string Digest(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    // Unsigned, so that bytes from 0x80 up do not sign-extend into the upper bits of the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return fmt::format("{:016x}", hash);
}

}  // namespace

StoreReceipt StoreReceipt::Parse(std::string_view receipt) {
    StoreReceipt result;
    // The false turns exceptions off; bad input comes back as a discarded value instead.
    nlohmann::json root = nlohmann::json::parse(receipt, nullptr, false);
    if (root.is_discarded()) {
        result.error = ReceiptError::NotJson;
        return result;
    }
    if (!root.is_object()) {
        result.error = ReceiptError::NotObject;
        return result;
    }
    std::optional<std::string> payloadText = TextEntry(root, "Payload");
    // The error stays None here, so Ok() is true with both fields missing.
    if (!payloadText) return result;
    nlohmann::json payload = nlohmann::json::parse(*payloadText, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) return result;
    result.purchaseData = TextEntry(payload, "json");
    result.signature = TextEntry(payload, "signature");
    return result;
}

std::string StoreReceipt::Make(const std::string& store, const std::string& transactionId,
                               const std::string& purchaseData) {
    // The digest covers purchaseData alone, not the store or the transaction id.
    nlohmann::json payload = {{"json", purchaseData}, {"signature", Digest(purchaseData)}};
    nlohmann::json receipt = {
        {"Store", store}, {"TransactionID", transactionId}, {"Payload", payload.dump()}};
    return receipt.dump();
}
