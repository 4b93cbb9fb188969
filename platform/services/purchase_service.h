// The in-app purchase service: the products the game registers, their localized prices, and the
// purchase notices. The purchase manager is its only caller. Notices arrive on the frame loop.
#pragma once

#include <string>
#include <vector>

#include "platform/events/event.h"

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

/// The reason's name as written in log lines ("UserCancelled").
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

struct ProductMetadata {
    /// The price as the store shows it ("$0.99").
    std::string localizedPriceString;
    double localizedPrice = 0.0;
    /// ISO 4217 code of the price's currency ("USD").
    std::string isoCurrencyCode;
    std::string localizedTitle;
};

struct Product {
    ProductDefinition definition;
    /// The id the store itself uses for the product.
    std::string storeSpecificId;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    /// Set by a completed purchase: the store receipt (a JSON text) and its transaction id.
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionId;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    Event<> OnInitialized;
    Event<InitializationFailureReason> OnInitializeFailed;
    /// A purchase went through: grant the product. It counts as consumed at once.
    Event<const Product&> OnPurchaseCompleted;
    Event<const Product&, PurchaseFailureReason> OnPurchaseFailed;

    /// Registers `products` (in this order) and starts the store; one of the two notices above
    /// follows. A second call while started does nothing.
    virtual void Initialize(const std::vector<ProductDefinition>& products) = 0;
    virtual bool IsInitialized() const = 0;
    /// The registered products in registration order (empty before Initialize).
    virtual const std::vector<Product>& Products() const = 0;
    /// The registered product with this id, or nullptr.
    virtual const Product* WithId(const std::string& productId) const = 0;
    /// Starts buying; OnPurchaseCompleted or OnPurchaseFailed follows.
    virtual void InitiatePurchase(const std::string& productId) = 0;

    virtual void Tick(double realSeconds) = 0;
};
