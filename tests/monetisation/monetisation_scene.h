// A running world for the ads and the shop: the settings of the game (its ad units, products and
// prices), scripted ad, purchase, analytics, attribution and haptic services ticked once per
// frame, and the event hub with counters of the ad notices.
#pragma once

#include "core/game_events_manager.h"
#include "liveops/attribution_handler.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/services/services.h"
#include "support/services/scripted_ad_service.h"
#include "support/services/scripted_analytics_service.h"
#include "support/services/scripted_attribution_service.h"
#include "support/services/scripted_haptic_service.h"
#include "support/services/scripted_purchase_service.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

#include <memory>

class MonetisationScene : public WorldFixture {
protected:
    MonetisationScene() {
        ServicesSetup setup;
        setup.dataFolder = dir.Path();
        Services::Configure(setup);
        ads = Install<ScriptedAdService>(&Services::SetAds);
        purchases = Install<ScriptedPurchaseService>(&Services::SetPurchases);
        analytics = Install<ScriptedAnalyticsService>(&Services::SetAnalytics);
        attribution = Install<ScriptedAttributionService>(&Services::SetAttribution);
        haptics = Install<ScriptedHapticService>(&Services::SetHaptics);
        for (const auto& [id, product] : Services::Settings().purchases.products)
            purchases->prices[id] = product.price;
        world.AddInputHook([] { Services::Tick(1.0 / 60.0); });

        managers = Object::Create("Managers");
        hub = managers->AddComponent<GameEventsManager>();
        // The boot creates it in the game; purchases are reported through it.
        managers->AddComponent<AttributionHandler>();
        hub->OnRewardAdWatched.Subscribe(this, [this] { ++rewardAdsWatched; });
        hub->OnInterstitialThrown.Subscribe(this, [this] { ++interstitialsThrown; });
    }

    void TearDown() override {
        WorldFixture::TearDown();
        Services::Reset();
    }

    /// The ads manager, started, with its first rewarded ad and interstitial loaded.
    AdsManager* StartAds() {
        AdsManager* manager = Object::Create("Ads")->AddComponent<AdsManager>();
        StepFrames(3);
        return manager;
    }

    template <class T, class Setter>
    T* Install(Setter setter) {
        auto service = std::make_unique<T>();
        T* raw = service.get();
        setter(std::move(service));
        return raw;
    }

    TempDir dir;
    ScriptedAdService* ads = nullptr;
    ScriptedPurchaseService* purchases = nullptr;
    ScriptedAnalyticsService* analytics = nullptr;
    ScriptedAttributionService* attribution = nullptr;
    ScriptedHapticService* haptics = nullptr;
    Object* managers = nullptr;
    GameEventsManager* hub = nullptr;
    int rewardAdsWatched = 0;
    int interstitialsThrown = 0;
};
