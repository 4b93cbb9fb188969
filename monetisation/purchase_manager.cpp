/*
 * Offers the packs and the ads removal to the purchase service, and turns completed purchases into
 * money, keys or the ads-removed flag. Buying only starts a purchase; the result arrives later
 * through the events that Start subscribes to. ProcessPurchase first saves a pack as a pending
 * grant, then GrantPendingPurchases pays it, at once or from a later Update when the balances and
 * upgrades are up. The newest paid transactions are remembered so that a repeat is recognised.
 * Both lists live in the prefs, which carries an unpaid purchase over to the next run.
 */
#include "monetisation/purchase_manager.h"

#include "core/player_currency.h"
#include "monetisation/ads_manager.h"
#include "monetisation/i_purchase_reports.h"
#include "monetisation/shop_manager.h"
#include "platform/engine/hook.h"
#include "platform/engine/object.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "progression/upgrade_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Packs are numbered from 1 in their ids. Offering, buying and granting all build the id here, so
// they cannot drift apart.
std::string PackId(std::string_view prefix, int number) {
    return fmt::format("{}{}", prefix, number);
}

}  // namespace

// The order matters: coin packs, then key packs, then the ads removal last. The product getters
// below find products by position, relying on the service listing them in this order.
std::vector<ProductDefinition> PurchaseManager::ProductDefinitions() {
    std::vector<ProductDefinition> products;
    for (int pack = 1; pack <= kCoinPackCount; ++pack) {
        products.push_back({PackId(kCoinPackPrefix, pack), ProductType::Consumable});
    }
    for (int pack = 1; pack <= kKeyPackCount; ++pack) {
        products.push_back({PackId(kKeyPackPrefix, pack), ProductType::Consumable});
    }
    products.push_back({removeAdsProductId, ProductType::NonConsumable});
    return products;
}

void PurchaseManager::Awake() {
    registered = Singleton<PurchaseManager>::Register(this, SingletonPolicy::KeepFirst);
}

void PurchaseManager::Start() {
    // A second manager stops here. If it subscribed too, each purchase would be handled twice.
    if (!registered) return;
    Object::DontDestroyOnLoad(gameObject());
    const PurchaseSettings& store = Services::Settings().purchases;
    // The configured prices count as US dollars only when the store's currency is USD. With
    // another currency and no prices already in the table, purchases are reported at 0.
    if (productUsdPrices.empty() && store.currencyCode == "USD") {
        for (const auto& [id, product] : store.products) {
            productUsdPrices.push_back({static_cast<float>(product.price), id});
        }
    }
    for (const ProductUsdPrice& price : productUsdPrices) {
        productPrices_usd[price.productId] = price.usdPrice;
        Log::Info("Added product to dictionary: {} : ${}", price.productId, price.usdPrice);
    }
    // Loaded before subscribing, because loading clears both lists and would lose a purchase
    // recorded earlier. Subscribing in turn comes before Initialize, so no event raised during it
    // is missed.
    LoadPurchaseRecords();
    PurchaseService& service = Services::Purchases();
    service.OnInitialized.Subscribe(this, &PurchaseManager::OnInitialized);
    service.OnInitializeFailed.Subscribe(this, &PurchaseManager::OnInitializeFailed);
    service.OnPurchaseCompleted.Subscribe(this, &PurchaseManager::ProcessPurchase);
    service.OnPurchaseFailed.Subscribe(this, &PurchaseManager::OnPurchaseFailed);
    // A store already started (by an earlier run of the game in this process) stays as it is.
    if (service.IsInitialized()) {
        controllerReady = true;
    } else {
        service.Initialize(ProductDefinitions());
    }
}

void PurchaseManager::OnDestroy() {
    if (!registered) return;
    PurchaseService& service = Services::Purchases();
    service.OnInitialized.UnsubscribeAll(this);
    service.OnInitializeFailed.UnsubscribeAll(this);
    service.OnPurchaseCompleted.UnsubscribeAll(this);
    service.OnPurchaseFailed.UnsubscribeAll(this);
}

void PurchaseManager::OnInitialized() {
    Log::Info("OnInitialized: PASS");
    controllerReady = true;
}

void PurchaseManager::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info("OnInitializeFailed InitializationFailureReason:{}", ToString(reason));
}

// -----------------------------------------------------------------------------------------------
// Buying
// -----------------------------------------------------------------------------------------------

void PurchaseManager::BuyCoinPack(int coinPackIndex) {
    if (coinPackIndex < 1 || coinPackIndex > kCoinPackCount) {
        Log::Error("CoinPack not found! {}", coinPackIndex);
        return;
    }
    BuyProductID(PackId(kCoinPackPrefix, coinPackIndex));
}

void PurchaseManager::BuyKeyPack(int keyPackIndex) {
    // Key packs are counted from 0 by the caller and from 1 in the id: index 0 buys pack number 1.
    if (keyPackIndex < 0 || keyPackIndex >= kKeyPackCount) {
        Log::Error("KeyPack not found! {}", keyPackIndex);
        return;
    }
    BuyProductID(PackId(kKeyPackPrefix, keyPackIndex + 1));
}

void PurchaseManager::BuyRemoveAds() {
    BuyProductID(removeAdsProductId);
}

// Only asks the service to start buying; nothing is paid here. Success comes back to
// ProcessPurchase and failure to OnPurchaseFailed.
void PurchaseManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    PurchaseService& service = Services::Purchases();
    const Product* product = service.WithId(productId);
    if (product == nullptr || !product->availableToPurchase) {
        Log::Info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
            "available for purchase");
        return;
    }
    Log::Info("Purchasing product asychronously: '{}'", productId);
    service.InitiatePurchase(productId);
}

void PurchaseManager::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    Log::Info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}",
              product.storeSpecificId, ToString(reason));
}

// -----------------------------------------------------------------------------------------------
// Products
// -----------------------------------------------------------------------------------------------

const Product* PurchaseManager::ProductAt(int index) const {
    const std::vector<Product>& products = Services::Purchases().Products();
    if (index < 0 || index >= static_cast<int>(products.size())) return nullptr;
    return &products[static_cast<size_t>(index)];
}

const Product* PurchaseManager::GetCoinPackProduct(int index) const {
    return index == 0 ? nullptr : ProductAt(index - 1);
}

const Product* PurchaseManager::GetKeyPackProduct(int index) const {
    // Index 0 is the first key pack, which stands right after the last coin pack.
    return ProductAt(index + kCoinPackCount);
}

const Product* PurchaseManager::GetRemoveAdsProduct() const {
    return ProductAt(static_cast<int>(Services::Purchases().Products().size()) - 1);
}

// -----------------------------------------------------------------------------------------------
// Completed purchases
// -----------------------------------------------------------------------------------------------

void PurchaseManager::ProcessPurchase(const Product& args) {
    const std::string& id = args.definition.id;
    if (IPurchaseReports* reports = Hook<IPurchaseReports>::Get()) {
        const auto price = productPrices_usd.find(id);
        reports->ReportPurchase(args, price != productPrices_usd.end() ? price->second : 0.0f);
    }

    if (id == removeAdsProductId) {
        Log::Info("ProcessPurchase: PASS. Product: '{}'", id);
        // Applied directly with no pending grant: it needs no balances, and setting the flag twice
        // changes nothing.
        AdsManager::RemoveAds();
        if (ShopManager* activeShop = ShopManager::Active()) activeShop->HideRemoveAdsBuyButton();
        return;
    }
    bool known = false;
    for (const ProductDefinition& product : ProductDefinitions())
        known = known || product.id == id;
    if (!known) {
        Log::Info("ProcessPurchase: FAIL. Unrecognized product: '{}'", id);
        return;
    }
    Log::Info("ProcessPurchase: PASS. Product: '{}'", id);
    // Checks both the waiting and the paid list, so a purchase delivered twice before it could be
    // paid is caught as well.
    if (AlreadyReceived(args.transactionId)) {
        Log::Info("ProcessPurchase: '{}' of transaction '{}' was already received; not paid again",
                  id, args.transactionId);
        return;
    }
    // Stored at once: the store counts the purchase as consumed from here on.
    pendingGrants.push_back({id, args.transactionId});
    StorePurchaseRecords();
    Prefs::Save();
    GrantPendingPurchases();
}

void PurchaseManager::Update() {
    if (!pendingGrants.empty()) GrantPendingPurchases();
}

void PurchaseManager::GrantPendingPurchases() {
    PlayerCurrency* currency = PlayerCurrency::Active();
    // Coin packs are worth button values: they wait for the upgrades as well as the balances.
    if (currency == nullptr || !currency->BalancesLoaded() || UpgradeManager::Active() == nullptr)
        return;
    for (const PendingGrant& grant : pendingGrants) {
        Grant(*currency, grant.productId);
        // Paid, but not remembered: AlreadyReceived never matches an empty id, so storing it would
        // only use up room.
        if (grant.transactionId.empty()) continue;
        grantedTransactions.push_back(grant.transactionId);
    }
    // Drops the oldest entries, which stand at the front: two over the limit removes the first
    // two. The size test also keeps end() minus the limit inside the vector.
    if (grantedTransactions.size() > kGrantedTransactionsKept) {
        grantedTransactions.erase(grantedTransactions.begin(),
                                  grantedTransactions.end() - kGrantedTransactionsKept);
    }
    pendingGrants.clear();
    // The new balances and the emptied list are committed together.
    StorePurchaseRecords();
    Prefs::Save();
}

// Requires an active UpgradeManager, which GrantPendingPurchases has checked; it is used below
// without a test. An id that matches no pack pays nothing.
void PurchaseManager::Grant(PlayerCurrency& currency, const std::string& productId) const {
    // The shop's tables, or their defaults while no shop is up.
    const ShopManager* shop = ShopManager::Active();
    for (int pack = 1; pack <= kCoinPackCount; ++pack) {
        if (productId != PackId(kCoinPackPrefix, pack)) continue;
        // The button value is read at payment, not at purchase, so a grant that had to wait is
        // worth the value of the moment it is paid.
        currency.AddMoney(ShopManager::RewardForChest(
                              shop ? shop->chestButtonValueMultipleToReward
                                   : ShopManager::kChestButtonValueMultiples,
                              pack, UpgradeManager::Active()->GetCurrentButtonValueReward()),
                          true);
        return;
    }
    for (int pack = 0; pack < kKeyPackCount; ++pack) {
        if (productId != PackId(kKeyPackPrefix, pack + 1)) continue;
        const auto& keys = shop ? shop->keyPackRewards : ShopManager::kKeyPackRewards;
        // Ids count from 1 but the table from 0: the product numbered 1 pays keys[0].
        currency.AddKeys(keys[static_cast<size_t>(pack)]);
        return;
    }
}

bool PurchaseManager::AlreadyReceived(const std::string& transactionId) const {
    // Without an id two purchases cannot be told apart, so each counts as new.
    if (transactionId.empty()) return false;
    for (const PendingGrant& grant : pendingGrants) {
        if (grant.transactionId == transactionId) return true;
    }
    return std::find(grantedTransactions.begin(), grantedTransactions.end(), transactionId) !=
           grantedTransactions.end();
}

void PurchaseManager::LoadPurchaseRecords() {
    pendingGrants.clear();
    grantedTransactions.clear();
    const std::string pending = Prefs::GetString(PENDING_PURCHASE_GRANTS, "[]");
    // The last argument turns exceptions off: broken text yields a discarded value, which is not
    // an array and so takes the error branch.
    const nlohmann::json grants = nlohmann::json::parse(pending, nullptr, false);
    if (!grants.is_array()) {
        Log::Error("{}: not a list of purchases ({}); none granted", PENDING_PURCHASE_GRANTS,
                   pending);
    } else {
        for (const nlohmann::json& grant : grants) {
            // The object test must come first, as value() throws on other types. A missing product
            // reads as null and fails the string test.
            if (!grant.is_object() || !grant.value("product", nlohmann::json()).is_string()) {
                Log::Error("{}: a purchase without a product ({}); skipped",
                           PENDING_PURCHASE_GRANTS, grant.dump());
                continue;
            }
            // A missing or non-text transaction becomes an empty id: the purchase is still paid,
            // but never matched as a repeat.
            const nlohmann::json transaction = grant.value("transaction", nlohmann::json());
            pendingGrants.push_back(
                {grant["product"].get<std::string>(),
                 transaction.is_string() ? transaction.get<std::string>() : std::string()});
        }
    }
    const nlohmann::json granted = nlohmann::json::parse(
        Prefs::GetString(GRANTED_PURCHASE_TRANSACTIONS, "[]"), nullptr, false);
    if (!granted.is_array()) return;
    for (const nlohmann::json& transaction : granted) {
        if (transaction.is_string()) grantedTransactions.push_back(transaction.get<std::string>());
    }
}

// Only sets the two strings; the caller must call Prefs::Save to commit them. Both are written
// together, so a grant moves from waiting to paid in one commit.
void PurchaseManager::StorePurchaseRecords() const {
    nlohmann::json grants = nlohmann::json::array();
    for (const PendingGrant& grant : pendingGrants)
        grants.push_back({{"product", grant.productId}, {"transaction", grant.transactionId}});
    Prefs::SetString(PENDING_PURCHASE_GRANTS, grants.dump());
    Prefs::SetString(GRANTED_PURCHASE_TRANSACTIONS, nlohmann::json(grantedTransactions).dump());
}
