// The real table with the ads: a scripted ad service behind the game's ads manager (every show
// completes unless a test says otherwise), ticked once a frame, so that the pickups that pay for
// a video can be tapped, watched and paid.
#pragma once

#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/services/services.h"
#include "support/core_scene.h"
#include "support/services/scripted_ad_service.h"
#include "support/temp_dir.h"

#include <memory>

class PickupScene : public CoreSceneFixture {
protected:
    void SetUp() override {
        ServicesSetup setup;
        setup.dataFolder = dir.Path();
        Services::Configure(setup);
        CoreSceneFixture::SetUp();
        auto service = std::make_unique<ScriptedAdService>();
        ads = service.get();
        Services::SetAds(std::move(service));
        world.AddInputHook([] { Services::Tick(1.0 / 60.0); });
        Object::Create("Ads")->AddComponent<AdsManager>();
        StepFrames(3);
    }

    /// Steps until no ad covers the game (at most a second).
    void StepUntilAdDone() {
        for (int i = 0; i < 60 && (i < 2 || AdsManager::WatchingAd); ++i)
            Step();
    }

    TempDir dir;
    ScriptedAdService* ads = nullptr;
};
