// The push that reaches the button's cost shows the ready look; the next push takes the level,
// whichever order the listeners of the push were subscribed in.
#include "core/raycast_button_push.h"
#include "core/button_manager.h"
#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "platform/ui/text.h"
#include "progression/upgrade_manager.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

namespace {

// The parameter: the ready marker listens to the push before the button manager does.
class ButtonReadyTest : public CoreSceneFixture, public ::testing::WithParamInterface<bool> {
public:
    void TearDown() override {
        scene.events->OnButtonPressed.UnsubscribeAll(this);
        CoreSceneFixture::TearDown();
    }

    /// Marks the button value upgrade ready once the pushes cover its cost, as its panel row
    /// does on every push.
    void MarkReady() {
        Upgrade& button = scene.upgrades->buttonValue_upgrade;
        const bool ready = scene.currency->TotalButtonPresses() >= button.CurrentCost();
        if (ready != button.ReadyToUpgrade) button.UpdateUpgradeStatus(ready);
    }
};

TEST_P(ButtonReadyTest, TheReadyLookComesOnThePushThatReachesTheCostAndTheLevelOnTheNext) {
    const bool markerFirst = GetParam();
    if (markerFirst) scene.events->OnButtonPressed.Subscribe(this, &ButtonReadyTest::MarkReady);
    Step();  // the button manager initialises and starts following the pushes
    if (!markerFirst) scene.events->OnButtonPressed.Subscribe(this, &ButtonReadyTest::MarkReady);

    Upgrade& button = scene.upgrades->buttonValue_upgrade;
    const int level = button.level();
    const int cost = static_cast<int>(button.CurrentCost().ToDouble());
    ASSERT_GT(cost, 0);
    for (int push = 0; push < cost; ++push)
        scene.buttonPush->Push();
    EXPECT_EQ(button.level(), level) << "levelled up on the push that reached the cost";
    EXPECT_TRUE(button.ReadyToUpgrade);
    const Text* label = scene.buttonManager->buttonPUSH;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "UPGRADE!");

    scene.buttonPush->Push();
    EXPECT_EQ(button.level(), level + 1);
    EXPECT_FALSE(button.ReadyToUpgrade);
    EXPECT_EQ(scene.currency->TotalButtonPresses(), BigNumber::Zero());
    EXPECT_EQ(label->text, "PUSH");
}

INSTANTIATE_TEST_SUITE_P(EitherListenerOrder, ButtonReadyTest, ::testing::Bool());

}  // namespace
