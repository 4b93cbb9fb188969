/*
 * Runs one buying scenario against two PurchaseService implementations, the local store and a
 * scripted double, then checks behaviour specific to the local store and the reading of receipts.
 * A StoreRecorder turns the store's events into ordered words, so a test can compare the whole
 * sequence at once. The shared scenario installs its store in the global Services locator and
 * advances it with Services::Tick, while the LocalStore tests own their store and tick it
 * themselves. In both, Initialize needs a tick before the store is ready, and a purchase needs a
 * further tick before its result is checked.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/services/local_purchase_service.h"
#include "platform/services/services.h"
#include "platform/services/store_receipt.h"
#include "scripted_dialogs.h"
#include "support/services/scripted_purchase_service.h"

#include <nlohmann/json.hpp>

namespace {

// Writes down the store's notices as short words, in order.
struct StoreRecorder {
    std::vector<std::string> notices;
    std::vector<Product> completed;

    // The handlers capture this, so the recorder must stay at one address and be alive whenever
    // the store raises an event.
    explicit StoreRecorder(PurchaseService& store) {
        store.OnInitialized.Subscribe(this, [this] { notices.push_back("initialized"); });
        store.OnInitializeFailed.Subscribe(this, [this](InitializationFailureReason reason) {
            notices.push_back(std::string("init failed ") + ToString(reason));
        });
        store.OnPurchaseCompleted.Subscribe(this, [this](const Product& product) {
            notices.push_back("completed " + product.definition.id);
            // Kept as a copy, so the receipt can be examined after the notice has returned.
            completed.push_back(product);
        });
        store.OnPurchaseFailed.Subscribe(
            this, [this](const Product& product, PurchaseFailureReason reason) {
                notices.push_back("failed " + product.definition.id + " " + ToString(reason));
            });
    }
};

// Both installers price the first and third products and leave out keypack_1, which gives the
// scenario a product that is listed but cannot be bought. The order matters too: the test expects
// the non-consumable at index 2.
const std::vector<ProductDefinition> kProducts = {
    {"coinpack_1", ProductType::Consumable},
    {"keypack_1", ProductType::Consumable},
    {"remove_advertisements", ProductType::NonConsumable},
};

// One implementation to hold to the contract. It stores an installer instead of a store, because
// the test needs a fresh, uninitialised store for each value of `decline`.
struct StoreCase {
    std::string name;
    /// Installs the store; `decline` makes the next purchase fail as cancelled by the player.
    std::function<void(bool decline)> install;
};
// googletest finds this overload through the argument's namespace and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

class PurchaseServiceContract : public testing::TestWithParam<StoreCase> {
protected:
    // Services is shared by the whole process, so it is cleared on both sides of a test to keep an
    // installed store from reaching the next one.
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

}  // namespace

TEST_P(PurchaseServiceContract, ACompletedPurchaseCarriesAReceiptAndAFailedOneGrantsNothing) {
    for (bool decline : {false, true}) {
        // The second pass must not inherit the initialised store of the first, or the
        // IsInitialized check before the tick would fail.
        Services::Reset();
        GetParam().install(decline);
        PurchaseService& store = Services::Purchases();
        StoreRecorder recorder(store);
        // Asked for before Initialize, so it must fail with PurchasingUnavailable. That notice
        // comes first in the expected list, ahead of "initialized".
        store.InitiatePurchase("coinpack_1");
        store.Initialize(kProducts);
        EXPECT_FALSE(store.IsInitialized()) << "the store answers on a later frame";
        // The elapsed time is zero: readiness depends on a tick having happened, not on time
        // passing.
        Services::Tick(0.0);
        ASSERT_TRUE(store.IsInitialized());
        ASSERT_EQ(store.Products().size(), 3u);
        EXPECT_EQ(store.Products()[2].definition.type, ProductType::NonConsumable);
        const Product& coins = *store.WithId("coinpack_1");
        EXPECT_EQ(coins.metadata.localizedPriceString, "$0.99");
        EXPECT_DOUBLE_EQ(coins.metadata.localizedPrice, 0.99);
        EXPECT_EQ(coins.metadata.isoCurrencyCode, "USD");
        EXPECT_FALSE(store.WithId("keypack_1")->availableToPurchase) << "it has no price";

        // These two requests are made back to back: the unpriced product is refused, and that
        // refusal must not stop the coin pack's purchase or take its outcome.
        store.InitiatePurchase("keypack_1");
        store.InitiatePurchase("coinpack_1");
        // Two ticks leave an implementation some room in when it answers. The local store needs
        // just one for a single purchase, as AsksToConfirmWithTitleAndPrice shows.
        Services::Tick(0.0);
        Services::Tick(0.0);
        std::vector<std::string> expected = {"failed coinpack_1 PurchasingUnavailable",
                                             "initialized", "failed keypack_1 ProductUnavailable"};
        // Comparing the full list also proves that nothing was reported twice: each pass gives
        // exactly four notices, and the last one alone depends on `decline`.
        expected.push_back(decline ? "failed coinpack_1 UserCancelled" : "completed coinpack_1");
        EXPECT_EQ(recorder.notices, expected) << GetParam().name;
        // A declined pass has no completed product, so at(0) below would throw.
        if (decline) continue;
        const Product& bought = recorder.completed.at(0);
        EXPECT_TRUE(bought.hasReceipt);
        EXPECT_FALSE(bought.transactionId.empty());
        StoreReceipt receipt = StoreReceipt::Parse(bought.receipt);
        ASSERT_TRUE(receipt.Ok());
        // Both optionals must be filled before going on, since purchaseData is dereferenced next.
        ASSERT_TRUE(receipt.purchaseData && receipt.signature);
        // The purchase data is itself JSON text inside the receipt, so it is parsed a second time.
        // It names the product by its store-specific id, not by definition.id.
        EXPECT_EQ(nlohmann::json::parse(*receipt.purchaseData).at("productId"),
                  bought.storeSpecificId);
    }
}

// The last argument turns the case name into the test's suffix. googletest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Services, PurchaseServiceContract,
    testing::Values(StoreCase{"local",
                              [](bool decline) {
                                  PurchaseSettings settings;
                                  settings.products["coinpack_1"] = {"Pouch of Gold", 0.99};
                                  settings.products["remove_advertisements"] = {"No Ads", 3.99};
                                  auto dialogs = std::make_unique<ScriptedDialogs>();
                                  // The local store gets its answer from the confirmation dialog,
                                  // so a refusal there is what becomes UserCancelled. It has to be
                                  // set before the dialogs are moved into Services.
                                  dialogs->confirmPurchases = !decline;
                                  Services::SetDialogs(std::move(dialogs));
                                  Services::SetPurchases(
                                      std::make_unique<LocalPurchaseService>(settings));
                              }},
                    StoreCase{
                        "scripted",
                        [](bool decline) {
                            auto store = std::make_unique<ScriptedPurchaseService>();
                            // This double needs no dialogs: prices and outcomes are set on it
                            // directly, and with no outcome queued the purchase completes.
                            store->prices = {{"coinpack_1", 0.99}, {"remove_advertisements", 3.99}};
                            // Refused attempts take no outcome: this one is the coin pack's.
                            if (decline)
                                store->purchaseOutcomes = {PurchaseFailureReason::UserCancelled};
                            Services::SetPurchases(std::move(store));
                        }}),
    [](const testing::TestParamInfo<StoreCase>& info) { return info.param.name; });

TEST(LocalStore, AsksToConfirmWithTitleAndPrice) {
    // A plain TEST has no fixture to clear the locator, so this one resets it at both ends.
    Services::Reset();
    auto owned = std::make_unique<ScriptedDialogs>();
    // Taken before the move, because `owned` is empty afterwards. It stays usable while Services
    // holds these dialogs, so it must not be read after the final Reset.
    ScriptedDialogs& dialogs = *owned;
    Services::SetDialogs(std::move(owned));
    PurchaseSettings settings;
    settings.currencyCode = "EUR";
    settings.currencySymbol = "€";
    settings.products["coinpack_1"] = {"Pouch of Gold", 1.0};
    LocalPurchaseService store(settings);
    StoreRecorder recorder(store);
    store.Initialize(kProducts);
    store.Tick(0.0);
    store.InitiatePurchase("coinpack_1");
    store.Tick(0.0);
    // The dialog receives the finished price text: the symbol from the settings, then two
    // decimals, so 1.0 becomes "€1.00".
    EXPECT_EQ(dialogs.requests, (std::vector<std::string>{"confirm Pouch of Gold €1.00"}));
    EXPECT_EQ(store.WithId("coinpack_1")->metadata.isoCurrencyCode, "EUR");
    EXPECT_EQ(recorder.notices.back(), "completed coinpack_1");
    Services::Reset();
}

TEST(LocalStore, AnUnavailableStoreOrNoProductsFailsInitialisation) {
    PurchaseSettings closed;
    closed.available = false;
    LocalPurchaseService unavailable(closed);
    StoreRecorder first(unavailable);
    unavailable.Initialize(kProducts);
    unavailable.Tick(0.0);
    LocalPurchaseService empty{PurchaseSettings{}};
    StoreRecorder second(empty);
    // Default settings leave the store available, as the contract's local case relies on, so the
    // failure here comes from having no products.
    empty.Initialize({});
    empty.Tick(0.0);
    EXPECT_EQ(first.notices, (std::vector<std::string>{"init failed PurchasingUnavailable"}));
    EXPECT_EQ(second.notices, (std::vector<std::string>{"init failed NoProductsAvailable"}));
    EXPECT_FALSE(unavailable.IsInitialized());
}

TEST(StoreReceipt, ReportsWhatItCouldNotReadAndNeverThrows) {
    struct Case {
        std::string receipt;
        ReceiptError error;
        bool hasData;
        bool hasSignature;
    };
    // The error describes the outer text alone. Once that is a JSON object the result is None, and
    // a payload that is absent, broken or an object instead of a string shows up as missing data.
    // The signature is optional as well: the row before last has data without one.
    const Case cases[] = {
        {"not json", ReceiptError::NotJson, false, false},
        {"", ReceiptError::NotJson, false, false},
        {"[1,2]", ReceiptError::NotObject, false, false},
        {R"({"Store": "x"})", ReceiptError::None, false, false},
        {R"({"Payload": "{broken"})", ReceiptError::None, false, false},
        {R"({"Payload": {"json": "a"}})", ReceiptError::None, false, false},
        {R"({"Payload": "{\"json\": \"{}\"}"})", ReceiptError::None, true, false},
        {R"({"Payload": "{\"json\": \"{}\", \"signature\": \"c2ln\"}"})", ReceiptError::None, true,
         true},
    };
    for (const Case& c : cases) {
        StoreReceipt receipt = StoreReceipt::Parse(c.receipt);
        EXPECT_EQ(receipt.error, c.error) << c.receipt;
        EXPECT_EQ(receipt.purchaseData.has_value(), c.hasData) << c.receipt;
        EXPECT_EQ(receipt.signature.has_value(), c.hasSignature) << c.receipt;
    }
    // A round trip: the quotes inside the purchase data must survive being nested as text within
    // the receipt and come back unchanged.
    StoreReceipt made = StoreReceipt::Parse(StoreReceipt::Make("LocalStore", "T1", "{\"a\":1}"));
    EXPECT_EQ(made.purchaseData, "{\"a\":1}");
    EXPECT_EQ(made.signature->size(), 16u);
}
