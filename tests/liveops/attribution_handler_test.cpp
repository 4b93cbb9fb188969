/*
 * Drives the attribution handler against scripted attribution and social services. The fixture
 * writes a settings file with an API key, configures Services from it and then creates the
 * handler, so each test decides when Init runs and when the tracking answer arrives through
 * Services::Tick. The tests cover when the handler connects, what an authorization status changes,
 * and what a store receipt turns into when a purchase is reported.
 */
#include "liveops/attribution_handler.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/services/store_receipt.h"
#include "support/services/scripted_attribution_service.h"
#include "support/services/scripted_social_service.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace {

constexpr const char* kKey = "Q7N2KHVDGAJ8GXBENYJQWX4HH5344TFZ";

class AttributionHandlerTest : public WorldFixture {
protected:
    void SetUp() override {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before Services::Configure is given its path.
        std::ofstream(dir / "settings.json")
            << R"({"attribution": {"apiKey": ")" << kKey << R"("}})";
        ServicesSetup setup;
        setup.settingsFile = dir / "settings.json";
        setup.dataFolder = dir.Path();
        Services::Configure(setup);
        auto scripted = std::make_unique<ScriptedAttributionService>();
        // Services takes ownership of each double; the fixture keeps only a raw pointer for
        // scripting and inspection, so it must not be used after Services::Reset.
        attribution = scripted.get();
        Services::SetAttribution(std::move(scripted));
        auto socialDouble = std::make_unique<ScriptedSocialService>();
        social = socialDouble.get();
        Services::SetSocial(std::move(socialDouble));
        SceneManager::Register(1, "Game", [](int) {});
        handler = Object::Create("Attribution")->AddComponent<AttributionHandler>();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Services::Reset();
    }

    TempDir dir;
    ScriptedAttributionService* attribution = nullptr;
    ScriptedSocialService* social = nullptr;
    AttributionHandler* handler = nullptr;
};

TEST_F(AttributionHandlerTest, ConnectsAtStartAndOnEveryReturnFromTheBackground) {
    EXPECT_FALSE(handler->AuthorizationCallbackReceived());
    // The handler already exists here, so a full pause and return shows that its existence alone
    // opens no session.
    world.SetPaused(true);
    world.SetPaused(false);
    EXPECT_EQ(attribution->connects, 0) << "nothing before Init";

    handler->Init();
    EXPECT_TRUE(handler->AuthorizationCallbackReceived()) << "the boot waits for this";
    EXPECT_EQ(attribution->apiKey, kKey);
    EXPECT_EQ(attribution->connects, 1);

    SceneManager::LoadScene(1);
    ASSERT_EQ(AttributionHandler::Instance(), handler) << "kept across scene loads";
    world.SetPaused(true);
    EXPECT_EQ(attribution->connects, 1);
    world.SetPaused(false);
    EXPECT_EQ(attribution->connects, 2) << "each foreground period is a session";
}

TEST_F(AttributionHandlerTest, OnlyStatusOneAllowsAdvertiserIdCollection) {
    for (int status : {1, 0, 2, 3}) {
        SCOPED_TRACE(status);
        // The flag starts at the opposite of the expected result, so a handler that leaves it
        // alone fails in every round: status 1 must turn false into true, and 0, 2 and 3 must turn
        // true into false.
        social->SetAdvertiserIdCollectionEnabled(status != 1);
        attribution->trackingStatus = status;
        // The same handler and doubles serve all four rounds, so the counters start again from
        // zero each time.
        attribution->connects = attribution->adNetworkRegistrations = 0;
        LogCapture log;
        handler->Init();
        EXPECT_FALSE(log.HasInfo("Authorization Status")) << "the answer comes later";
        Services::Tick(0.0);
        EXPECT_EQ(social->AdvertiserIdCollectionEnabled(), status == 1);
        EXPECT_EQ(attribution->adNetworkRegistrations, 1);
        // Init accounts for one connect, as the first test shows, and the answer delivered by Tick
        // for the other.
        EXPECT_EQ(attribution->connects, 2);
        EXPECT_TRUE(log.HasInfo("===> App Tracking Transparency Authorization Status: " +
                                std::to_string(status)));
    }
}

TEST_F(AttributionHandlerTest, AnAnswerAfterTheHandlerIsGoneIsDropped) {
    attribution->trackingStatus = 1;
    handler->Init();
    Object::Destroy(handler->gameObject());
    // The step lets the destruction finish before Tick delivers the pending answer.
    Step();
    Services::Tick(0.0);
    EXPECT_EQ(attribution->adNetworkRegistrations, 0);
}

// Builds a product that differs between cases only in its receipt text; hasReceipt is true even
// when that text is empty or malformed, so such receipts still count as present.
Product Bought(std::string receipt) {
    Product product;
    product.definition.id = "coinpack_2";
    product.metadata.localizedPrice = 1.99;
    product.metadata.isoCurrencyCode = "EUR";
    product.hasReceipt = true;
    product.receipt = std::move(receipt);
    return product;
}

TEST_F(AttributionHandlerTest, APurchaseSendsThePayloadsDataAndSignature) {
    handler->Init();
    const std::string data = R"({"orderId":"GPA.1","productId":"coinpack_2"})";
    AttributionHandler::OnProcessPurchase(Bought(StoreReceipt::Make("GooglePlay", "T1", data)));

    ASSERT_EQ(attribution->transactions.size(), 1u);
    const AttributionTransaction& sent = attribution->transactions[0];
    EXPECT_EQ(sent.productId, "coinpack_2");
    EXPECT_EQ(sent.currencyCode, "EUR");
    EXPECT_EQ(sent.quantity, 1);
    EXPECT_DOUBLE_EQ(sent.unitPrice, 1.99);
    // The receipt was made with the transaction id "T1", yet the id is left unset in what is sent.
    EXPECT_FALSE(sent.transactionId.has_value());
    EXPECT_EQ(sent.receipt, data);
    ASSERT_TRUE(sent.signature.has_value());
    // The expected signature comes from a receipt with the same data but an empty store and
    // transaction id, so the two match only if the signature depends on the data alone.
    EXPECT_EQ(sent.signature, StoreReceipt::Parse(StoreReceipt::Make("", "", data)).signature);

    // A JSON object without a payload is still reported; only the fields taken from the payload
    // stay unset.
    AttributionHandler::OnProcessPurchase(Bought(R"({"Store":"GooglePlay"})"));
    ASSERT_EQ(attribution->transactions.size(), 2u);
    EXPECT_FALSE(attribution->transactions[1].receipt.has_value()) << "missing stays missing";
    EXPECT_FALSE(attribution->transactions[1].signature.has_value());
}

TEST_F(AttributionHandlerTest, AReceiptThatIsNotAJsonObjectSendsNothing) {
    handler->Init();
    Log::SetMuted(true);
    // Two of these are valid JSON, an array and a string, so being parseable is not enough. The
    // capture is made anew for each receipt, hence one error line per round.
    for (const char* receipt : {"not json at all", "[1, 2]", "\"text\"", ""}) {
        SCOPED_TRACE(receipt);
        LogCapture log;
        AttributionHandler::OnProcessPurchase(Bought(receipt));
        EXPECT_EQ(log.Count(LogLevel::Error, "receipt of coinpack_2 is not a JSON object"), 1);
    }
    Log::SetMuted(false);
    EXPECT_TRUE(attribution->transactions.empty());
}

}  // namespace
