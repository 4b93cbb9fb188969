/*
 * Simulates a store: Initialize builds the product list from the settings, and InitiatePurchase
 * asks the player through a dialog. A confirmed purchase gets a transaction identifier and a
 * receipt, and everything else ends in a failure with a reason. Results are queued and reach
 * listeners from Tick. Purchases are refused until the notice posted by Initialize has been
 * delivered, and only one can be pending at a time.
 */
#include "platform/services/local_purchase_service.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/services/store_receipt.h"

LocalPurchaseService::LocalPurchaseService(PurchaseSettings settings)
    : settings(std::move(settings)) {}

void LocalPurchaseService::Initialize(const std::vector<ProductDefinition>& definitions) {
    if (started) return;
    started = true;
    for (const ProductDefinition& definition : definitions) {
        Product product;
        product.definition = definition;
        product.storeSpecificId = definition.id;
        auto priced = settings.products.find(definition.id);
        // A product without a price stays in the list but is not available, so buying it fails
        // with ProductUnavailable.
        if (priced != settings.products.end()) {
            product.availableToPurchase = true;
            product.metadata.localizedPrice = priced->second.price;
            // The price is shown with two decimals after the symbol, so 1.5 with "$" reads
            // "$1.50".
            product.metadata.localizedPriceString =
                fmt::format("{}{:.2f}", settings.currencySymbol, priced->second.price);
            product.metadata.isoCurrencyCode = settings.currencyCode;
            product.metadata.localizedTitle = priced->second.title;
        } else {
            Log::Info("Store: '{}' has no price in the settings and cannot be bought",
                      definition.id);
        }
        products.push_back(std::move(product));
    }
    // The flag is set when the notice is delivered, just before OnInitialized, so a listener can
    // start a purchase right away. An unavailable store is reported ahead of an empty product
    // list.
    notices.Post([this] {
        if (!settings.available) {
            OnInitializeFailed.Raise(InitializationFailureReason::PurchasingUnavailable);
        } else if (products.empty()) {
            OnInitializeFailed.Raise(InitializationFailureReason::NoProductsAvailable);
        } else {
            initialized = true;
            OnInitialized.Raise();
        }
    });
}

// The returned pointer stays valid once Initialize has run, since nothing adds to the list after
// that.
const Product* LocalPurchaseService::WithId(const std::string& productId) const {
    for (const Product& product : products) {
        if (product.definition.id == productId) return &product;
    }
    return nullptr;
}

Product* LocalPurchaseService::Find(const std::string& productId) {
    // This reuses the const search; casting const away is allowed because the object itself is not
    // const here.
    return const_cast<Product*>(std::as_const(*this).WithId(productId));
}

void LocalPurchaseService::InitiatePurchase(const std::string& productId) {
    if (!initialized) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    Product* product = Find(productId);
    if (product == nullptr || !product->availableToPurchase) {
        return Fail(productId, PurchaseFailureReason::ProductUnavailable);
    }
    // An empty pendingPurchase means that no dialog is open, so a second request fails while the
    // first waits for its answer.
    if (!pendingPurchase.empty()) {
        return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    }
    // This is set before the dialog opens, so an answer given during the call would clear it and
    // not be overwritten.
    pendingPurchase = productId;
    std::weak_ptr<char> token = alive;
    Services::Dialogs().ConfirmPurchase(
        product->metadata.localizedTitle, product->metadata.localizedPriceString,
        [this, token, productId](bool confirmed) {
            if (token.expired()) return;
            // The slot is freed before the result is posted, so a listener can start the next
            // purchase from its handler.
            pendingPurchase.clear();
            if (confirmed) {
                Complete(productId);
            } else {
                Fail(productId, PurchaseFailureReason::UserCancelled);
            }
        });
}

void LocalPurchaseService::Fail(const std::string& productId, PurchaseFailureReason reason) {
    notices.Post([this, productId, reason] {
        if (const Product* product = WithId(productId)) {
            OnPurchaseFailed.Raise(*product, reason);
            return;
        }
        // Listeners need a Product even for an identifier the store does not know, so a bare one
        // carrying just that identifier is made up.
        Product unknown;
        unknown.definition.id = productId;
        unknown.storeSpecificId = productId;
        OnPurchaseFailed.Raise(unknown, reason);
    });
}

void LocalPurchaseService::Complete(const std::string& productId) {
    // The product is certain to exist: InitiatePurchase found it before opening the dialog, and
    // products are never removed.
    Product& product = *Find(productId);
    DateTime now = Clock::UtcNow();
    // The running count keeps purchases within the same clock count apart, as in LOCAL.5000.3 and
    // LOCAL.5000.4.
    product.transactionId =
        fmt::format("LOCAL.{}.{}", now.ToTimePoint().time_since_epoch().count(), ++transactions);
    nlohmann::json purchaseData = {
        {"orderId", product.transactionId},
        {"productId", product.storeSpecificId},
        {"purchaseTime", now.ToTimePoint().time_since_epoch().count()},
        {"purchaseState", 0},
        {"purchaseToken", product.transactionId},
    };
    // The purchase data goes in as JSON text, not as an object. Buying the product again
    // overwrites its transaction identifier and receipt.
    product.receipt = StoreReceipt::Make(kStoreName, product.transactionId, purchaseData.dump());
    product.hasReceipt = true;
    // The notice carries the identifier and looks the product up on delivery, by which time the
    // receipt is in place.
    notices.Post([this, productId] {
        if (const Product* done = WithId(productId)) OnPurchaseCompleted.Raise(*done);
    });
}

void LocalPurchaseService::Tick(double) {
    notices.Deliver();
}
