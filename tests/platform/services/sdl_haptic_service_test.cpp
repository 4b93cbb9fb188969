/*
 * Sends one series of pulses to the SDL haptic service and to a scripted double through their
 * common base, then compares the counts kept for each type. The double also records the order of
 * what it played.
 */
#include "platform/services/sdl_haptic_service.h"
#include "support/services/scripted_haptic_service.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HapticService, CountsPulsesByTypeOnlyWhileSwitchedOn) {
    SdlHapticService headless(false);
    ScriptedHapticService scripted;
    for (HapticService* haptics :
         {static_cast<HapticService*>(&headless), static_cast<HapticService*>(&scripted)}) {
        haptics->LightImpact();
        haptics->LightImpact();
        haptics->MediumImpact();
        // A pulse asked for while switched off is dropped, not saved for later: six calls are
        // made, but `played` holds five entries and Success stays at 0.
        haptics->SetEnabled(false);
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
