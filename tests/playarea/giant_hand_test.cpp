// The giant hand: its blow on the button drops its push values once, and it goes 2 s later.
#include "playarea/giant_hand.h"

#include "platform/engine/object.h"
#include "platform/pool/pool.h"
#include "playarea/play_area_templates.h"
#include "playarea/runner.h"
#include "progression/upgrade_manager.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GiantHandTest : public CoreSceneFixture {};

TEST_F(GiantHandTest, ItsBlowDropsItsPushValuesOnceAndItGoesTwoSecondsLater) {
    Step();
    std::vector<std::string> acted;
    Runner::OnActed.Subscribe(this, [&acted](const char* kind) { acted.emplace_back(kind); });
    Object* hand = Pool::Spawn(PlayAreaTemplates::kGiantHand, scene.buttonCap->Position());
    hand->GetComponent<GiantHand>()->Initialize(12.0f);
    const BigNumber pushValue = scene.upgrades->GetCurrentPushValue();

    StepSeconds(1.1);  // the blow lands halfway through its two seconds
    EXPECT_EQ(acted, std::vector<std::string>{"giant_hand"});
    StepSeconds(1.5);
    EXPECT_EQ(ValueOnTable(), ValueInCoins(pushValue * 12.0));
    EXPECT_TRUE(Pool::IsSpawned(hand));
    StepSeconds(0.6);
    EXPECT_FALSE(Pool::IsSpawned(hand));
    EXPECT_EQ(acted.size(), 1u);
    Runner::OnActed.UnsubscribeAll(this);
}

}  // namespace
