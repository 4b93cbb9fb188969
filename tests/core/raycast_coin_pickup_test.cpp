// Looting: the sweep rate that rises with looting time, what stops a drag from looting, the
// double value, the sweep's buffer, taps on special objects and the guards of a coin's flight.
#include "core/raycast_coin_pickup.h"
#include "core/game_events_manager.h"
#include "core/i_collectible.h"
#include "core/i_lootable.h"
#include "core/loading_manager.h"
#include "core/lootable_currency.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "core/spawn_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "rewards/double_value_manager.h"
#include "support/core_scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Totals what the hub reports as received, apart from the balance, so that a test can compare the
// two.
class PickupTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        Step();
        scene.events->OnAmountReceived.Subscribe(this, [this](BigNumber amount) {
            ++amountsReceived;
            received += amount;
        });
    }

    void TearDown() override {
        // The callback captures this fixture and scene.events belongs to the scene, so it is
        // removed before the base class tears down. The hit test and the mute are global and would
        // otherwise carry over into later tests.
        scene.events->OnAmountReceived.UnsubscribeAll(this);
        Input::SetInterfaceHitTest({});
        Log::SetMuted(false);
        CoreSceneFixture::TearDown();
    }

    double Balance() const { return scene.currency->TotalCoinRawValueBalance().ToDouble(); }

    /// Drops `amount` in coins and waits until they lie still.
    void DropAndSettle(BigNumber amount) {
        scene.spawner->SpawnSpecificRawAmount(amount);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(StepUntilCoinsRest());
    }

    /// One finger down (on the button, or on the table's near corner) that then wanders over
    /// the whole table, row by row, before it lifts.
    void WanderOverTable(bool startOnButton) {
        ScriptedInput::Press(0, startOnButton ? ButtonScreenPoint() : ScreenPoint({-4.5f, 0, -6}));
        Step();
        // Nine rows 1.5 apart, with a point every 0.3 along each row and one frame per point, so
        // the finger crosses the table in small steps and not in jumps.
        for (float z = -6.0f; z <= 6.0f; z += 1.5f) {
            for (float x = -4.5f; x <= 4.5f; x += 0.3f) {
                ScriptedInput::Move(0, ScreenPoint({x, 0.0f, z}));
                Step();
            }
        }
        ScriptedInput::Release(0);
        Step();
    }

    int amountsReceived = 0;
    BigNumber received;
};

TEST_F(PickupTest, SweepsSpeedUpAfterThreeSecondsOfLootingUntilTheFingerLifts) {
    const glm::vec2 table = ScreenPoint({3.0f, 0.0f, 5.0f});
    ScriptedInput::Press(0, table);
    Step();
    EXPECT_FLOAT_EQ(scene.pickup->SphereCastInterval(), 1.0f / 30.0f);
    // Each sweep that meets the table adds a frame to the loot timer.
    const float start = scene.spawner->lootTimer;
    // Frames last 1/60 s, so at 30 sweeps a second only every other frame sweeps: 30 sweeps x 1/60
    // s add 0.5 s to the timer.
    StepFrames(60);
    EXPECT_NEAR(scene.spawner->lootTimer - start, 0.5f, 0.02f) << "30 sweeps a second";

    while (!scene.spawner->FasterLooting())
        Step();
    // 1/105 s is shorter than a frame, so the frame rate becomes the limit: 60 sweeps x 1/60 s add
    // a full second.
    EXPECT_FLOAT_EQ(scene.pickup->SphereCastInterval(), 1.0f / 105.0f);
    const float faster = scene.spawner->lootTimer;
    StepFrames(60);
    EXPECT_NEAR(scene.spawner->lootTimer - faster, 1.0f, 0.02f) << "a sweep every frame";

    ScriptedInput::Release(0);
    Step();
    // Lifting the finger clears the timer, and with it the faster rate, so the next drag has to
    // earn it again.
    EXPECT_EQ(scene.spawner->lootTimer, 0.0f);
    EXPECT_FLOAT_EQ(scene.pickup->SphereCastInterval(), 1.0f / 30.0f);
}

TEST_F(PickupTest, DragsLootNothingWhileBlocked) {
    DropAndSettle(30);
    LoadingManager* loading = Object::Create("Loading")->AddComponent<LoadingManager>();
    struct Case {
        const char* name;
        bool startOnButton;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    // What stops the looting in each case. The first needs no block, because starting on the
    // button is itself the reason; the others switch on a condition and undo it, so that the cases
    // do not affect one another.
    const Case cases[] = {
        {"the finger went down on the button", true, [] {}, [] {}},
        {"the loading screen is up", false, [loading] { loading->loading = true; },
         [loading] { loading->loading = false; }},
        {"the finger starts over the interface", false,
         [] { Input::SetInterfaceHitTest([](glm::vec2) { return true; }); },
         [] { Input::SetInterfaceHitTest({}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        WanderOverTable(c.startOnButton);
        c.unblock();
        // The counters are not reset between cases, so one looted coin would also fail the cases
        // after it.
        EXPECT_EQ(amountsReceived, 0);
        EXPECT_EQ(Balance(), 0.0);
    }
    // The control run: the same path over the same coins does loot, so the zeros above come from
    // the blocks and not from a finger that missed.
    WanderOverTable(false);
    EXPECT_GT(amountsReceived, 0) << "the same finger loots once nothing blocks it";
}

TEST_F(PickupTest, DoubleValueCreditsTwiceButReportsThePlainValue) {
    DoubleValueManager* doubleValue =
        Object::Create("Double Value")->AddComponent<DoubleValueManager>();
    doubleValue->endTime = Clock::UtcNow() + std::chrono::minutes(10);
    DropAndSettle(100);
    const glm::vec3 coin = scene.spawner->spawnedCoinData.front()->transform().Position();
    scene.pickup->TryLootAtPosition(coin, 1.0f, false, false);
    // The balance is credited 2 x 100, while the event carries the plain 100.
    EXPECT_EQ(Balance(), 200.0);
    EXPECT_EQ(received.ToDouble(), 100.0);

    doubleValue->endTime = Clock::UtcNow() - std::chrono::seconds(1);
    DropAndSettle(100);
    const glm::vec3 next = scene.spawner->spawnedCoinData.front()->transform().Position();
    scene.pickup->TryLootAtPosition(next, 1.0f, false, false);
    // With the end time a second in the past the next 100 counts once: 200 + 100.
    EXPECT_EQ(Balance(), 300.0);
}

TEST_F(PickupTest, ASweepTakesAtMostItsBufferAndLeavesTheRest) {
    CoinSpawnData twenty;
    // Twenty coins of a single kind, so the number of amounts received equals the number of coins
    // looted.
    twenty.AddCoinToSpawn(scene.wallet->AllCoinsSorted()[0], 20);
    scene.spawner->StartSpawningCoins(twenty, scene.coinSpawnTarget->Position(),
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false, true);
    ASSERT_TRUE(StepUntilCoinsRest());
    // Laid out in a tight grid around the table's centre, all within one sweep.
    for (int i = 0; i < CoinsOnTable(); ++i) {
        Rigidbody* body = scene.spawner->spawnedCoinData[i]->Rb();
        // Five columns and, by integer division, four rows, 0.85 apart and centred on the origin.
        // The corner coins lie at (1.7, 1.275), about 2.1 from the centre and so within the 2.5
        // used by the sweep.
        body->SetPosition({(i % 5 - 2) * 0.85f, 0.07f, (i / 5 - 1.5f) * 0.85f});
        body->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    Step();

    scene.pickup->TryLootAtPosition(glm::vec3(0.0f), 2.5f, false, false);
    EXPECT_LE(amountsReceived, RaycastCoinPickup::SPHERE_CAST_MAX_COINS);
    EXPECT_GE(amountsReceived, RaycastCoinPickup::SPHERE_CAST_MAX_COINS - 1)
        << "the table itself may take one place in the buffer";
    EXPECT_EQ(CoinsOnTable(), 20 - amountsReceived);
    scene.pickup->TryLootAtPosition(glm::vec3(0.0f), 2.5f, false, false);
    // The limit holds per frame and not per call, so a second sweep in the same frame takes
    // nothing.
    EXPECT_EQ(CoinsOnTable(), 20 - amountsReceived) << "this frame has looted its share";
    Step();
    // No further sweep is asked for by the test; the frame itself takes the coins that were left.
    EXPECT_EQ(amountsReceived, 20);
}

// Counts Collect calls and answers the rest of the interface with fixed values, owning 0 of at
// most 1.
class FakeCollectible : public Behaviour, public ICollectible {
public:
    void Collect() override { ++collected; }
    void AutoCollect() override {}
    int GetID() const override { return 0; }
    int GetOwned() const override { return 0; }
    int GetMax() const override { return 1; }
    int collected = 0;
};

// Implements ILootable and not ICollectible, so a tap has to act on the interface it finds.
class FakeLootable : public Behaviour, public ILootable {
public:
    void Loot() override { ++looted; }
    int looted = 0;
};

TEST_F(PickupTest, TapsCollectCollectiblesAndOpenLootables) {
    // Builds an object a tap can hit, with a collider on the pickup layer; the fake is added by
    // the caller.
    auto pickup = [](const char* name, glm::vec3 at) {
        Object* object = Object::Create(name);
        object->layer = TableBuilder::kPickupLayer;
        object->transform().SetPosition(at);
        object->AddComponent<BoxCollider>();
        return object;
    };
    FakeCollectible* collectible =
        pickup("Collectible", {-2.0f, 0.5f, 2.0f})->AddComponent<FakeCollectible>();
    FakeLootable* chest = pickup("Chest", {2.0f, 0.5f, 2.0f})->AddComponent<FakeLootable>();

    ScriptedInput::Tap(ScreenPoint({-2.0f, 0.5f, 2.0f}));
    StepFrames(3);
    EXPECT_EQ(collectible->collected, 1);
    EXPECT_EQ(haptics->Count(HapticType::MediumImpact), 1);
    // Checked after each tap on the other object, to show that a tap acts only on what lies under
    // the finger.
    EXPECT_EQ(chest->looted, 0);

    ScriptedInput::Tap(ScreenPoint({2.0f, 0.5f, 2.0f}));
    StepFrames(3);
    EXPECT_EQ(chest->looted, 1);
    EXPECT_EQ(collectible->collected, 1);
}

TEST_F(PickupTest, AFlightWithANotANumberStillEndsInThePool) {
    Log::SetMuted(true);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* error;
        std::function<void(LootableCurrency&)> poison;
    };
    // Each case spoils a different part of the flight: its target, its start, or one control
    // point. In the last, both ends stay finite and the bad value appears only in the computed
    // position, which is why the error differs.
    const Case cases[] = {
        {"targetPos is NaN!", [](LootableCurrency& c) { c.FlyToPosition(glm::vec3(kNaN), 2.0f); }},
        {"startPos is NaN!", [](LootableCurrency& c) { c.flyData.startPos = glm::vec3(kNaN); }},
        {"NewPos was NaN!", [](LootableCurrency& c) { c.flyData.controlPoint1.x = kNaN; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        scene.spawner->SpawnSpecificRawAmount(1);
        LootableCurrency* coin = scene.spawner->spawnedCoinData.back();
        Object* object = coin->gameObject();
        LogCapture log;
        scene.spawner->LootCoin(coin, object, true, false, false);
        // Has to follow LootCoin, which starts the flight; the values are spoilt while the coin is
        // on its way.
        c.poison(*coin);
        // The frame limit makes a coin that never returns to the pool fail the check below instead
        // of hanging the test.
        for (int frame = 0; frame < 30 && Pool::IsSpawned(object); ++frame)
            Step();
        EXPECT_FALSE(Pool::IsSpawned(object));
        EXPECT_TRUE(log.HasError(c.error));
        // A pooled object is used again, so a NaN left in its transform would pass to the next
        // coin.
        const glm::vec3 at = object->transform().Position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    }
}

}  // namespace
