/*
 * Checks that Init on the analytics component starts the analytics service, and that an ad revenue
 * event raised afterwards through the ad service is recorded as one impression with its placement
 * unchanged.
 */
#include "liveops/analytics_init.h"

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/services/services.h"
#include "support/services/scripted_ad_service.h"
#include "support/services/scripted_analytics_service.h"
#include "support/world_fixture.h"

namespace {

class AnalyticsInitTest : public WorldFixture {
protected:
    void TearDown() override {
        WorldFixture::TearDown();
        Services::Reset();
    }
};

TEST_F(AnalyticsInitTest, StartsAnalyticsAndRecordsEveryAdImpression) {
    auto analytics = std::make_unique<ScriptedAnalyticsService>();
    // Taken before the unique_ptr is moved into Services; the move hands over ownership but leaves
    // the object where it is.
    ScriptedAnalyticsService& recorded = *analytics;
    Services::SetAnalytics(std::move(analytics));
    Services::SetAds(std::make_unique<ScriptedAdService>());

    Object::Create("Analytics")->AddComponent<AnalyticsInit>()->Init();
    EXPECT_TRUE(recorded.initialized);
    Services::Ads().OnAdRevenuePaid.Raise(AdInfo{"unit", "Net", "Spin Wheel", 0.02});
    ASSERT_EQ(recorded.impressions.size(), 1u);
    EXPECT_EQ(recorded.impressions[0].placement, "Spin Wheel");
}

}  // namespace
