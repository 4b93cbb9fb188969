// A store receipt as the purchase service hands it over: a JSON object whose "Payload" entry is
// itself JSON holding the store's purchase data ("json") and its "signature". Attribution
// forwards those two; anything else in the receipt is the store's business.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class ReceiptError { None, NotJson, NotObject };

struct StoreReceipt {
    ReceiptError error = ReceiptError::None;
    /// Payload "json" and "signature"; missing (or not texts) gives nullopt.
    std::optional<std::string> purchaseData;
    std::optional<std::string> signature;

    bool Ok() const { return error == ReceiptError::None; }

    /// Never throws: a receipt that is not JSON, or not an object, is reported in `error`. A
    /// "Payload" that is missing or not JSON leaves both fields missing.
    static StoreReceipt Parse(std::string_view receipt);
    /// A receipt of the local store for `purchaseData`, signed with a digest of it.
    static std::string Make(const std::string& store, const std::string& transactionId,
                            const std::string& purchaseData);
};
