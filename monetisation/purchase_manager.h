// The in-app purchases: registers the nine products with the purchase service (five coin packs,
// three key packs, the removal of ads), starts purchases and grants what a completed purchase
// buys. Coin packs are worth a number of button values, so a pack buys the same number of pushes
// however far the player has come. It lives for the whole run of the app.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/singleton.h"
#include "platform/engine/world_value.h"
#include "platform/services/purchase_service.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class PlayerCurrency;

/// A product's price in US dollars, as reported to attribution.
struct ProductUsdPrice {
    float usdPrice = 0.0f;
    std::string productId;
};

class PurchaseManager : public Behaviour {
public:
    static PurchaseManager* Active() { return Singleton<PurchaseManager>::Get(); }

    static constexpr std::string_view kCoinPackPrefix = "coinpack_";
    static constexpr std::string_view kKeyPackPrefix = "keypack_";
    static constexpr int kCoinPackCount = 5;
    static constexpr int kKeyPackCount = 3;
    /// The non-consumable that removes the ads.
    static inline WorldValue<std::string> removeAdsProductId{"remove_advertisements"};
    /// Completed purchases of gold or keys not yet added to the balances: a JSON array of
    /// {"product", "transaction"}, kept until the game scene's balances are loaded.
    static constexpr std::string_view PENDING_PURCHASE_GRANTS = "PENDING_PURCHASE_GRANTS";
    /// The transaction ids of the latest grants (a JSON array), so that a purchase the store
    /// delivers again is not paid twice.
    static constexpr std::string_view GRANTED_PURCHASE_TRANSACTIONS =
        "GRANTED_PURCHASE_TRANSACTIONS";
    /// How many granted transaction ids are remembered.
    static constexpr size_t kGrantedTransactionsKept = 32;

    /// USD prices by product (scene data); when left empty they are taken at start from the
    /// store settings, whose prices are in US dollars.
    std::vector<ProductUsdPrice> productUsdPrices;
    std::map<std::string, float> productPrices_usd;

    /// The products in registration order: the coin packs, the key packs, the removal of ads.
    static std::vector<ProductDefinition> ProductDefinitions();

    void Awake() override;
    /// Keeps itself across scene loads, fills the price table and starts the purchase service.
    void Start() override;
    /// Grants the waiting purchases once the balances are loaded.
    void Update() override;
    void OnDestroy() override;

    /// The purchase service is ready to sell.
    bool IsInitialized() const { return controllerReady; }

    /// Coin packs are numbered 1 … 5 (0 is the shop's free chest, which is not sold).
    void BuyCoinPack(int coinPackIndex);
    /// Key packs are numbered 0 … 2.
    void BuyKeyPack(int keyPackIndex);
    void BuyRemoveAds();
    /// Starts buying `productId` when the service is ready and sells it (a log line otherwise).
    void BuyProductID(const std::string& productId);

    /// The product of coin item `index`: none for 0 (the free chest), else product index - 1.
    const Product* GetCoinPackProduct(int index) const;
    /// The product of key item `index`: product index + 5.
    const Product* GetKeyPackProduct(int index) const;
    const Product* GetRemoveAdsProduct() const;

    /// Reports a completed purchase to attribution and grants it: removing the ads at once,
    /// gold and keys through the stored waiting list, at once when the balances are loaded and
    /// otherwise as soon as they are (after a scene load, or on the next launch). A transaction
    /// already waiting or granted is not paid again; an unknown product grants nothing (one log
    /// line).
    void ProcessPurchase(const Product& args);
    /// Completed purchases of gold or keys still waiting for the balances.
    size_t PendingGrants() const { return pendingGrants.size(); }

private:
    void OnInitialized();
    void OnInitializeFailed(InitializationFailureReason reason);
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason);
    /// The registered product at `index`, or nullptr.
    const Product* ProductAt(int index) const;
    struct PendingGrant {
        std::string productId;
        std::string transactionId;
    };
    /// Adds the waiting purchases to the balances when they are loaded, then forgets them.
    void GrantPendingPurchases();
    /// Adds one purchase's gold or keys to the loaded balances.
    void Grant(PlayerCurrency& currency, const std::string& productId) const;
    bool AlreadyReceived(const std::string& transactionId) const;
    void LoadPurchaseRecords();
    void StorePurchaseRecords() const;

    bool registered = false;
    bool controllerReady = false;
    std::vector<PendingGrant> pendingGrants;
    std::vector<std::string> grantedTransactions;
};
