/*
 * Puts a local and a scripted social service through the same initialisation, ticking each
 * directly through the base class. The first callback must wait for a tick, or for the test's
 * release when the double is holding it.
 */
#include "platform/services/local_social_service.h"
#include "support/services/scripted_social_service.h"

#include <gtest/gtest.h>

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
        if (social == &held) {
            EXPECT_EQ(done, 0);
            held.CompleteInitialization();
        }
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(social->IsInitialized());
        // Once ready, no tick is needed: the callback runs inside the call, taking `done` from 1
        // to 2.
        social->Initialize([&] { ++done; });
        EXPECT_EQ(done, 2) << "already initialised: at once";
        social->SetAdvertiserIdCollectionEnabled(true);
        EXPECT_TRUE(social->AdvertiserIdCollectionEnabled());
    }
}
