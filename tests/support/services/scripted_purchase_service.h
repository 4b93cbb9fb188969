// A store whose outcomes a test sets in advance: initialisation succeeds or fails with a reason,
// each purchase completes or fails with a reason, and the receipt of a completed purchase can be
// replaced (for example by one that is not JSON). Notices arrive at the next Tick.
#pragma once

#include <deque>
#include <map>
#include <optional>

#include "platform/services/notice_queue.h"
#include "platform/services/purchase_service.h"

class ScriptedPurchaseService : public PurchaseService {
public:
    /// Set: initialisation fails with this reason.
    std::optional<InitializationFailureReason> initializationFailure;
    /// Outcomes of the next purchases that reach the store (nullopt completes); when empty,
    /// purchases complete. A purchase refused before (not initialised, no price) takes none.
    std::deque<std::optional<PurchaseFailureReason>> purchaseOutcomes;
    /// Prices by product id; a product without one is not available for purchase.
    std::map<std::string, double> prices;
    std::string currencyCode = "USD";
    /// Set: the receipt of every completed purchase; otherwise a well-formed store receipt.
    std::optional<std::string> receipt;

    /// Every product id asked for, in order.
    std::vector<std::string> purchaseRequests;

    void Initialize(const std::vector<ProductDefinition>& products) override;
    bool IsInitialized() const override { return initialized; }
    const std::vector<Product>& Products() const override { return products; }
    const Product* WithId(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void Tick(double) override { notices.Deliver(); }

private:
    bool initialized = false;
    std::vector<Product> products;
    int transactions = 0;
    NoticeQueue notices;
};
