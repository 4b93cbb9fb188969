/*
 * Tests where analytics events go and where remote values come from. The local service appends
 * each event as a line of JSON, which the tests read back and compare, and serves remote values
 * only once it is initialised and its delay has passed. The configured test takes the whole path,
 * from settings files through Services to an ad impression reaching the event file. The scripted
 * service gets a short check of its own.
 */
#include <gtest/gtest.h>

#include "platform/services/local_analytics_service.h"
#include "platform/services/services.h"
#include "support/services/scripted_ad_service.h"
#include "support/services/scripted_analytics_service.h"
#include "support/temp_dir.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// A malformed line makes parse throw and so fails the test; a file that does not exist gives an
// empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        records.push_back(nlohmann::json::parse(line));
    return records;
}

}  // namespace

TEST(LocalAnalytics, EveryEventIsOneJsonLineEvenThoseSentBeforeInitialisation) {
    TempDir dir;
    LocalAnalyticsService analytics(dir / "analytics.jsonl", {}, 0.0);
    // Sent too early, so it is held back and no file appears. Initialize must write it ahead of
    // the later events, which is why it is records[0].
    analytics.NewDesignEvent("tracker:lastWorldUnlocked", 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
    analytics.Initialize();
    analytics.NewAdEvent(AdAction::Clicked, AdType::RewardedVideo, "Local Network", "Free Spin");
    analytics.NewProgressionEvent(ProgressionStatus::Complete, "flappy", 12);
    analytics.RecordAdImpression({"04dba41ecccc3fc1", "Local Network", "Free Spin", 0.018});

    std::vector<nlohmann::json> records = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(records.size(), 4u);
    for (auto& record : records) {
        // The time differs on every run, so it is checked for its type and then removed. The rest
        // is compared whole, which also catches an unexpected extra field.
        EXPECT_TRUE(record.at("time").is_string());
        record.erase("time");
    }
    EXPECT_EQ(records[0], nlohmann::json::parse(R"({"event": "design",
        "name": "tracker:lastWorldUnlocked", "value": 2.0})"));
    EXPECT_EQ(records[1], nlohmann::json::parse(R"({"event": "ad", "action": "clicked",
        "type": "rewarded_video", "network": "Local Network", "placement": "Free Spin"})"));
    EXPECT_EQ(records[2], nlohmann::json::parse(R"({"event": "progression",
        "status": "complete", "progression": "flappy", "score": 12})"));
    EXPECT_EQ(records[3], nlohmann::json::parse(R"({"event": "ad_impression",
        "adUnit": "04dba41ecccc3fc1", "network": "Local Network", "placement": "Free Spin",
        "revenue": 0.018})"));
}

TEST(LocalAnalytics, RemoteValuesServeTheCallersDefaultUntilReadyAfterTheDelay) {
    TempDir dir;
    LocalAnalyticsService analytics(dir / "a.jsonl", {{"inter_time", "30s"}}, 0.5);
    // Twice the delay passes here without effect. After Initialize it takes 0.25 + 0.25 to reach
    // 0.5.
    analytics.Tick(1.0);
    EXPECT_FALSE(analytics.IsRemoteConfigsReady()) << "the delay starts at initialisation";
    analytics.Initialize();
    analytics.Tick(0.25);
    EXPECT_FALSE(analytics.IsRemoteConfigsReady());
    // The stored value is 30s, but until the values are ready the caller's own default is
    // returned.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("inter_time", "60s"), "60s");
    analytics.Tick(0.25);
    ASSERT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("inter_time", "60s"), "30s");
    // A key with no remote value falls back to the default even when ready.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("anim_type", "wiggle"), "wiggle");
}

class ConfiguredAnalytics : public testing::Test {
protected:
    // Configure and the setters replace process-wide services, which the next test must not
    // inherit.
    void TearDown() override { Services::Reset(); }
};

// Three layers, later ones winning: anim_type is only in the defaults, inter_time goes from 60s to
// 90s through the remote file, and use_flatkit is taken from the override entry passed to
// Configure, over both files.
TEST_F(ConfiguredAnalytics, LayersRemoteValuesAndRecordsAdImpressions) {
    TempDir dir;
    std::ofstream(dir / "defaults.json") << R"({"inter_time": "60s", "use_flatkit": "1",
                                                "anim_type": "wiggle"})";
    std::ofstream(dir / "remote_config.json") << R"({"inter_time": "90s", "use_flatkit": "0"})";
    // With no delay the values are ready straight after Initialize, without a tick.
    std::ofstream(dir / "settings.json") << R"({"analytics": {"remoteReadyDelaySeconds": 0}})";
    Services::Configure(
        {dir / "settings.json", dir / "defaults.json", dir.Path(), {"use_flatkit="}, false});
    AnalyticsService& analytics = Services::Analytics();
    analytics.Initialize();
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("anim_type", "x"), "wiggle");
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("inter_time", "x"), "90s");
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("use_flatkit", "x"), "");

    Services::SetAds(std::make_unique<ScriptedAdService>());
    AdService& ads = Services::Ads();
    // Has to come before the banner is shown, or its impression goes unrecorded.
    analytics.SubscribeAdImpressions(ads);
    ads.InitializeSdk("key");
    ads.CreateBanner("f16947ccf25ec84d", BannerPosition::BottomCenter, glm::vec4(1.0f));
    ads.ShowBanner("f16947ccf25ec84d");
    // Passes no time but lets the services deliver the banner's revenue notice.
    Services::Tick(0.0);
    std::vector<nlohmann::json> records = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("adUnit"), "f16947ccf25ec84d");

    // A replaced analytics service stops listening to the ads.
    Services::SetAnalytics(std::make_unique<ScriptedAnalyticsService>());
    // The ad service outlives the analytics that listened to it, so a subscription left behind
    // would call a destroyed object. The analytics reference above is no longer valid here either.
    EXPECT_EQ(ads.OnAdRevenuePaid.ListenerCount(), 0);
}

TEST(ScriptedAnalytics, ServesTestValuesOnlyOnceReady) {
    ScriptedAnalyticsService analytics;
    analytics.remoteValues = {{"piles_enabled", "1"}};
    // Having a value is not enough: the default is served until remoteReady is set.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("piles_enabled", "0"), "0");
    analytics.remoteReady = true;
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("piles_enabled", "0"), "1");
    analytics.NewDesignEvent("tracker:pigButton", 3);
    analytics.NewDesignEvent("tracker:pigButton", 0);
    // The latest event of that name counts, so 3 followed by 0 gives 0.
    EXPECT_EQ(analytics.LastDesignValue("tracker:pigButton"), 0.0);
}
