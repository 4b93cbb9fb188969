/*
 * Initialises the analytics service, then has it listen to the ad service's impressions.
 */
#include "liveops/analytics_init.h"

#include "platform/log/log.h"
#include "platform/services/services.h"

void AnalyticsInit::Init() {
    Log::Info("Init : Analytics");
    AnalyticsService& analytics = Services::Analytics();
    analytics.Initialize();
    analytics.SubscribeAdImpressions(Services::Ads());
}
