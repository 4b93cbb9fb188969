/*
 * Tests the global locator that hands out the platform services: its defaults without
 * configuration, replacement by a test double, and set-up from a settings file. One Services::Tick
 * advances the services it holds, so callbacks and readiness are checked after it. The locator
 * outlives each test, which is why the fixture resets it before and after.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/services/services.h"
#include "support/services/scripted_ad_service.h"
#include "support/services/scripted_social_service.h"
#include "support/temp_dir.h"

#include <fstream>

class ServicesLocator : public testing::Test {
protected:
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesLocator, WithoutConfigurationEveryServiceIsThereAndWorks) {
    EXPECT_EQ(Services::Ads().NetworkName(), "Local Network");
    bool initialized = false;
    Services::Social().Initialize([&] { initialized = true; });
    Services::Purchases().Initialize({{"coinpack_1", ProductType::Consumable}});
    Services::Tick(1.0 / 60.0);
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(Services::Purchases().IsInitialized());
    // The product has no price here, so it is listed but cannot be bought, and the store still
    // initialises.
    EXPECT_FALSE(Services::Purchases().Products()[0].availableToPurchase);
    Services::Haptics().LightImpact();
    EXPECT_EQ(Services::Haptics().Count(HapticType::LightImpact), 1);
    // Repeated calls must return the same object, or state kept in a service would be lost between
    // calls.
    EXPECT_EQ(&Services::Analytics(), &Services::Analytics());
}

TEST_F(ServicesLocator, ADoubleSetByATestIsTheOneUsedAndTicked) {
    Services::SetSocial(std::make_unique<ScriptedSocialService>());
    bool initialized = false;
    Services::Social().Initialize([&] { initialized = true; });
    Services::Tick(0.0);
    EXPECT_TRUE(initialized);
    // The downcast is valid because this test installed that very type. A count of 1 shows that
    // the call reached the double.
    EXPECT_EQ(static_cast<ScriptedSocialService&>(Services::Social()).initializeCalls, 1);
}

TEST_F(ServicesLocator, ConfigureReadsTheSettingsAndSurvivesAMalformedFile) {
    TempDir dir;
    std::ofstream(dir / "settings.json") << R"({"ads": {"networkName": "Elsewhere", "fillRate": 2},
               "haptics": {"enabled": false}})";
    LogCapture log;
    Log::SetMuted(true);
    // No defaults.json is written in this test, so the check below counts the fillRate message
    // alone and not the total of errors.
    Services::Configure({dir / "settings.json", dir / "defaults.json", dir.Path(), {}, false});
    Log::SetMuted(false);
    EXPECT_EQ(Services::Settings().ads.networkName, "Elsewhere");
    EXPECT_EQ(Services::Settings().ads.fillRate, 1.0);
    EXPECT_EQ(log.Count(LogLevel::Error, "'ads.fillRate'"), 1);
    EXPECT_EQ(Services::Ads().NetworkName(), "Elsewhere");
    Services::Haptics().LightImpact();
    EXPECT_EQ(Services::Haptics().Count(HapticType::LightImpact), 0) << "switched off";

    std::ofstream(dir / "settings.json") << "{not json";
    Log::SetMuted(true);
    // Configuring again replaces what the first call set up: with the file unreadable, the name
    // returns to the default instead of staying "Elsewhere".
    Services::Configure({dir / "settings.json", dir / "defaults.json", dir.Path(), {}, false});
    Log::SetMuted(false);
    EXPECT_EQ(Services::Ads().NetworkName(), "Local Network");
    EXPECT_FALSE(Services::Analytics().IsRemoteConfigsReady());
}
