// The whole table with real physics and scripted fingers: a push drops its value in coins,
// dragging over them loots them into the balance and the store, and backgrounding the app
// credits whatever is still on the table.
#include "core/lootable_currency.h"
#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "core/ppfs.h"
#include "core/raycast_button_push.h"
#include "core/spawn_manager.h"
#include "platform/input/scripted_input.h"
#include "progression/upgrade_manager.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

namespace {

class TableSceneTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();  // first frame: the managers start
        scene.events->OnAmountReceived.Subscribe(this, [this](BigNumber amount) {
            ++amountsReceived;
            received += amount;
        });
    }

    void TearDown() override {
        scene.events->OnAmountReceived.UnsubscribeAll(this);
        CoreSceneFixture::TearDown();
    }

    double Balance() const { return scene.currency->TotalCoinRawValueBalance().ToDouble(); }

    /// Drags a finger over the table in rows, lifting it between rows.
    void SweepTable() {
        for (float z = -6.0f; z <= 6.5f; z += 1.2f) {
            ScriptedInput::Drag(ScreenPoint({-4.6f, 0.0f, z}), ScreenPoint({4.6f, 0.0f, z}), 0.6f);
            while (ScriptedInput::Busy())
                Step();
            Step();
        }
        StepSeconds(0.5);  // the last flights land
    }

    int amountsReceived = 0;
    BigNumber received;
};

TEST_F(TableSceneTest, PushedCoinsAreLootedIntoTheBalanceAndTheStore) {
    scene.upgrades->buttonValue_upgrade.level() = 40;
    // The push value in whole coins (a fraction of a coin does not drop).
    const BigNumber push = scene.upgrades->GetCurrentPushValue();
    const double pushValue = ValueInCoins(push).ToDouble();
    ASSERT_GT(pushValue, 100.0);
    ASSERT_NEAR(pushValue, push.ToDouble(), 0.5);

    ScriptedInput::Tap(ButtonScreenPoint());
    Step();
    EXPECT_TRUE(RaycastButtonPush::PressingButton);
    Step();
    EXPECT_FALSE(RaycastButtonPush::PressingButton);
    ASSERT_TRUE(StepUntilCoinsRest());
    const int dropped = CoinsOnTable();
    EXPECT_GT(dropped, 3);
    EXPECT_DOUBLE_EQ(ValueOnTable().ToDouble(), pushValue);
    for (const LootableCurrency* coin : scene.spawner->spawnedCoinData) {
        const glm::vec3 at = coin->transform().Position();
        EXPECT_LT(at.y, 1.0f) << "a coin is not on the table";
    }

    SweepTable();
    EXPECT_EQ(CoinsOnTable(), 0) << "coins left after sweeping the whole table";
    EXPECT_EQ(amountsReceived, dropped);
    EXPECT_DOUBLE_EQ(received.ToDouble(), pushValue);
    EXPECT_DOUBLE_EQ(Balance(), pushValue);
    EXPECT_NEAR(PPFS::GetAlphaN("PLAYER_GOLD_BALANCE").ToDouble(), pushValue, pushValue * 1e-6);
}

TEST_F(TableSceneTest, BackgroundingCreditsTheCoinsOnTheTable) {
    const double pushValue = ValueInCoins(scene.upgrades->GetCurrentPushValue()).ToDouble();
    scene.buttonPush->Push();
    scene.buttonPush->Push();
    ASSERT_TRUE(StepUntilCoinsRest());
    ASSERT_GT(CoinsOnTable(), 0);

    world.SetPaused(true);
    EXPECT_EQ(CoinsOnTable(), 0);
    EXPECT_DOUBLE_EQ(Balance(), 2 * pushValue);
    EXPECT_EQ(amountsReceived, 0) << "credited coins are not looted coins";
    EXPECT_NEAR(PPFS::GetAlphaN("PLAYER_GOLD_BALANCE").ToDouble(), 2 * pushValue, 1e-3);
}

}  // namespace
