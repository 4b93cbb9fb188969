/*
 * Acts as a store without a network: initialising builds the product list from the given
 * definitions and the test's prices, and purchases end as the test has laid down. Both calls only
 * post a notice, and the events are raised when Tick delivers it. A purchase asked for before the
 * initialisation notice is delivered is therefore refused as unavailable.
 */
#include "support/services/scripted_purchase_service.h"

#include <fmt/format.h>

#include "platform/services/store_receipt.h"

void ScriptedPurchaseService::Initialize(const std::vector<ProductDefinition>& definitions) {
    products.clear();
    for (const ProductDefinition& definition : definitions) {
        Product product;
        product.definition = definition;
        product.storeSpecificId = "scripted." + definition.id;
        auto price = prices.find(definition.id);
        if (price != prices.end()) {
            product.availableToPurchase = true;
            product.metadata = {fmt::format("${:.2f}", price->second), price->second, currencyCode,
                                definition.id};
        }
        products.push_back(product);
    }
    notices.Post([this] {
        // The failure reason is read at delivery, so a test may still set it between Initialize
        // and the next Tick.
        if (initializationFailure) {
            OnInitializeFailed.Raise(*initializationFailure);
            return;
        }
        initialized = true;
        OnInitialized.Raise();
    });
}

const Product* ScriptedPurchaseService::WithId(const std::string& productId) const {
    for (const Product& product : products) {
        if (product.definition.id == productId) return &product;
    }
    return nullptr;
}

void ScriptedPurchaseService::InitiatePurchase(const std::string& productId) {
    purchaseRequests.push_back(productId);
    const Product* known = WithId(productId);
    std::optional<PurchaseFailureReason> outcome;
    if (!initialized) {
        outcome = PurchaseFailureReason::PurchasingUnavailable;
    } else if (known == nullptr || !known->availableToPurchase) {
        outcome = PurchaseFailureReason::ProductUnavailable;
    } else if (!purchaseOutcomes.empty()) {
        outcome = purchaseOutcomes.front();
        purchaseOutcomes.pop_front();
    }
    notices.Post([this, productId, outcome] {
        // The product is looked up again instead of capturing the pointer found above, because
        // another Initialize before delivery rebuilds the vector and would leave that pointer
        // dangling.
        Product* product = const_cast<Product*>(WithId(productId));
        Product unknown;
        if (product == nullptr) {
            // An id missing from the list still gets its failure event, with a temporary product
            // that lives only while the handlers run.
            unknown.definition.id = unknown.storeSpecificId = productId;
            product = &unknown;
        }
        if (outcome) {
            OnPurchaseFailed.Raise(*product, *outcome);
            return;
        }
        product->transactionId = fmt::format("SCRIPTED.{}", ++transactions);
        product->receipt = receipt.value_or(
            StoreReceipt::Make("ScriptedStore", product->transactionId,
                               fmt::format(R"({{"orderId":"{}","productId":"{}"}})",
                                           product->transactionId, product->storeSpecificId)));
        product->hasReceipt = true;
        OnPurchaseCompleted.Raise(*product);
    });
}
