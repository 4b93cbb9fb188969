/*
 * Runs one set of expectations over two implementations of each service interface, a platform one
 * and a scripted one, through base-class pointers. What holds for the scripted services in other
 * tests therefore holds for the platform ones as far as these expectations reach. Callbacks and
 * pulses are counted rather than flagged, so a repeated one would show as well as a missing one.
 */
#include <gtest/gtest.h>

#include "platform/services/local_social_service.h"
#include "platform/services/sdl_haptic_service.h"
#include "support/services/scripted_haptic_service.h"
#include "support/services/scripted_social_service.h"

TEST(SocialService, InitialisationCompletesOnTheNextFrameOrWhenTheTestSays) {
    LocalSocialService local;
    ScriptedSocialService held;
    held.holdInitialization = true;
    for (SocialService* social :
         {static_cast<SocialService*>(&local), static_cast<SocialService*>(&held)}) {
        int done = 0;
        social->Initialize([&] { ++done; });
        EXPECT_EQ(done, 0);
        social->Tick(0.0);
        // With holdInitialization set, a Tick is not enough: the callback waits for
        // CompleteInitialization.
        if (social == &held) {
            EXPECT_EQ(done, 0);
            held.CompleteInitialization();
        }
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(social->IsInitialized());
        social->Initialize([&] { ++done; });
        EXPECT_EQ(done, 2) << "already initialised: at once";
        social->SetAdvertiserIdCollectionEnabled(true);
        EXPECT_TRUE(social->AdvertiserIdCollectionEnabled());
    }
}

TEST(HapticService, CountsPulsesByTypeOnlyWhileSwitchedOn) {
    SdlHapticService headless(false);
    ScriptedHapticService scripted;
    for (HapticService* haptics :
         {static_cast<HapticService*>(&headless), static_cast<HapticService*>(&scripted)}) {
        haptics->LightImpact();
        haptics->LightImpact();
        haptics->MediumImpact();
        haptics->SetEnabled(false);
        // This pulse falls in the switched-off stretch. It is dropped, not kept for later: its
        // count stays 0 and it is absent from `played` below.
        haptics->Success();
        haptics->SetEnabled(true);
        haptics->Failure();
        haptics->SoftImpact();
        EXPECT_EQ(haptics->Count(HapticType::LightImpact), 2);
        EXPECT_EQ(haptics->Count(HapticType::MediumImpact), 1);
        EXPECT_EQ(haptics->Count(HapticType::Success), 0);
        EXPECT_EQ(haptics->Count(HapticType::Failure), 1);
        EXPECT_EQ(haptics->Count(HapticType::SoftImpact), 1);
    }
    EXPECT_EQ(scripted.played,
              (std::vector<HapticType>{HapticType::LightImpact, HapticType::LightImpact,
                                       HapticType::MediumImpact, HapticType::Failure,
                                       HapticType::SoftImpact}));
}
