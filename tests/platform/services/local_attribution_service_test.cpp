/*
 * Tests the attribution service's two duties: writing sessions, registrations and purchases as
 * JSON lines under the client's key, and answering the tracking question. A client has to be
 * created before anything is connected, and answers come from Tick, not from within the request.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/services/local_attribution_service.h"
#include "support/services/scripted_attribution_service.h"
#include "support/temp_dir.h"

#include <fstream>
#include <nlohmann/json.hpp>

TEST(LocalAttribution, SessionsAndTransactionsAreJsonLinesOfTheClientsKey) {
    TempDir dir;
    // A negative status means the tracking question gets no answer; this test does not ask it.
    LocalAttributionService attribution(dir / "attribution.jsonl", -1);
    Log::SetMuted(true);
    LogCapture log;
    // Without a client this logs an error and writes no line: four calls follow it, and four
    // records are expected.
    attribution.Connect();
    EXPECT_TRUE(log.HasError("Connect before a client was created"));
    Log::SetMuted(false);

    attribution.CreateClient("MEG5HLSKEEM4AUHCOHTGJL9HD7255OSB");
    attribution.Connect();
    attribution.RegisterAppForAdNetworkAttribution();
    // The two nullopt values are the transaction identifier and the signature.
    attribution.TrackTransaction(
        {"coinpack_1", "USD", 1, 0.99, std::nullopt, "{\"orderId\":1}", std::nullopt});
    attribution.Connect();

    std::vector<nlohmann::json> records;
    std::ifstream in(dir / "attribution.jsonl");
    for (std::string line; std::getline(in, line);)
        records.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(records.size(), 4u);
    std::vector<std::string> events;
    for (auto& record : records) {
        EXPECT_EQ(record.at("apiKey"), "MEG5HLSKEEM4AUHCOHTGJL9HD7255OSB");
        events.push_back(record.at("event"));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"session", "ad_network_registration", "transaction",
                                                "session"}));
    const nlohmann::json& t = records[2];
    EXPECT_EQ(t.at("productId"), "coinpack_1");
    EXPECT_EQ(t.at("currencyCode"), "USD");
    EXPECT_EQ(t.at("quantity"), 1);
    EXPECT_DOUBLE_EQ(t.at("unitPrice").get<double>(), 0.99);
    // at() throws for an absent key, so the field has to be written, with null as its value.
    EXPECT_TRUE(t.at("transactionId").is_null());
    EXPECT_EQ(t.at("receipt"), "{\"orderId\":1}");
    EXPECT_TRUE(t.at("signature").is_null()) << "a missing value is passed on as missing";
}

TEST(LocalAttribution, TheTrackingQuestionIsAnsweredOnALaterFrameOrNever) {
    TempDir dir;
    // A new service for each status, the last of which never answers.
    for (int status : {3, 1, -1}) {
        LocalAttributionService attribution(dir / "a.jsonl", status);
        std::vector<int> answers;
        attribution.RequestTrackingAuthorization([&](int s) { answers.push_back(s); });
        EXPECT_TRUE(answers.empty());
        attribution.Tick(0.0);
        // The second tick shows that the answer is given once and not repeated.
        attribution.Tick(0.0);
        EXPECT_EQ(answers, status < 0 ? std::vector<int>{} : std::vector<int>{status});
    }
}

TEST(ScriptedAttribution, AnswersTheTestsStatusAndKeepsTheCalls) {
    ScriptedAttributionService attribution;
    attribution.trackingStatus = 2;
    // Starts at a value the service is not set to give, so 2 can only have come through the
    // callback.
    int answer = -1;
    attribution.RequestTrackingAuthorization([&](int s) { answer = s; });
    attribution.Tick(0.0);
    attribution.CreateClient("KEY");
    attribution.Connect();
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(attribution.connects, 1);
    EXPECT_TRUE(attribution.HasClient());
}
