// The prize wheel on the table: segments drawn by weight, a spin without a key, the turn that
// ends on the drawn segment whatever the wheel's rotation before, the prize paid by its kind,
// the key pickup, and the free key's countdown.
#include "rewards/spin_manager.h"

#include <gtest/gtest.h>

#include "core/player_currency.h"
#include "core/spawn_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "platform/random/random.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "playarea/play_area_templates.h"
#include "progression/upgrade_manager.h"
#include "rewards/i_spin_timer.h"
#include "rewards/spin_key.h"
#include "rewards/spin_window.h"
#include "scenes/spin_setup.h"
#include "support/core_scene.h"
#include "support/pictured.h"
#include "ui/window_builder.h"

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

/// The free key's clock, counted down by hand.
class FakeSpinTimer : public Behaviour, public ISpinTimer {
public:
    // The tests never hand this timer to the wheel; the registration is their only link.
    void Awake() override { Hook<ISpinTimer>::Register(this); }
    void InitializeFreeSpinTimer() override {}
    // Puts the full interval back, so with hours at 4 the countdown reads 04:00:00 until the next
    // tick.
    void UpdateLastFreeSpinDate() override {
        ++restarts;
        left = DateTime{};
        left.hour = hours;
    }
    // Takes the second off before it returns, so a countdown of 2 seconds reads 1 after the first
    // tick.
    DateTime SpinTimerTick() override {
        left -= std::chrono::seconds(1);
        return left;
    }
    int FreeSpinEveryX_Hours() const override { return hours; }

    DateTime left;
    int hours = 4;
    int restarts = 0;
};

// Builds a wheel by hand in the core scene and records each paid segment number in paid. Make must
// run before the button helpers are used, since spin is null until then.
class SpinTest : public CoreSceneFixture {
protected:
    void Make(const std::array<int, 8>& weights, SpinRewardData prize = {}) {
        Object* object = Object::Create("Spin Wheel");
        // Kept inactive until the segments, buttons and label are set, so that the wheel doesn't
        // start up with them missing.
        object->SetActive(false);
        spin = object->AddComponent<SpinManager>();
        // Segment numbers run from 1 and array indices from 0: weights[2] belongs to segment 3.
        // All eight segments share the one prize.
        for (int i = 0; i < 8; ++i)
            spin->PricesWithWeights.push_back({i + 1, weights[static_cast<size_t>(i)], prize});
        Object* canvas = scene.overlay->gameObject();
        spin->spinButton = WindowBuilder::LookButton(canvas, "Spin", {0.5f, 0.5f}, {200.0f, 80.0f},
                                                     {}, ButtonLook::Green);
        spin->freeSpinButton = WindowBuilder::LookButton(canvas, "Free Spin", {0.5f, 0.5f},
                                                         {200.0f, 80.0f}, {}, ButtonLook::Purple);
        spin->remainingTimeTextInner =
            WindowBuilder::Label(canvas, "Countdown", {0.5f, 0.5f}, {200.0f, 40.0f}, {}, "", 30.0f,
                                 glm::vec4(1.0f), TextAlignment::Center);
        object->SetActive(true);
        Step();
    }
    void SetUp() override {
        CoreSceneFixture::SetUp();
        SpinManager::OnSpinPaid.Subscribe(this, &SpinTest::Paid);
    }
    void Paid(int number) { paid.push_back(number); }
    void TearDown() override {
        // The event is static and outlives the fixture; a subscription left behind would call into
        // a destroyed object.
        SpinManager::OnSpinPaid.UnsubscribeAll(this);
        CoreSceneFixture::TearDown();
    }
    bool SpinShown() const { return spin->spinButton->gameObject()->ActiveSelf(); }
    bool FreeSpinShown() const { return spin->freeSpinButton->gameObject()->ActiveSelf(); }
    int Keys() const { return scene.currency->TotalPlayerKeys(); }

    SpinManager* spin = nullptr;
    std::vector<int> paid;
};

TEST_F(SpinTest, SegmentsComeUpAsOftenAsTheirWeightsSay) {
    struct Case {
        const char* name;
        std::array<int, 8> weights;
    };
    const Case cases[] = {
        {"seven of 1 and one of 9", {1, 1, 1, 1, 1, 1, 1, 9}},
        {"two halves, the rest never", {0, 0, 0, 5, 0, 0, 0, 5}},
    };
    // 16000 draws: a share's standard deviation is at most 0.004, so 0.015 is over 3.5 of them.
    constexpr int kDraws = 16000;
    constexpr double kTolerance = 0.015;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.weights);
        // A fixed seed repeats the same draws on each run, so the result can't change by luck.
        Random::InitState(11);
        std::array<int, 8> counts{};
        for (int i = 0; i < kDraws; ++i)
            ++counts[static_cast<size_t>(spin->GetRandomNumber() - 1)];
        // The expected share is weight over total. The first row sums to 16, so segment 1 should
        // get 1/16 = 0.0625 and segment 8 should get 9/16 = 0.5625.
        double total = 0;
        for (int w : c.weights)
            total += w;
        for (size_t k = 0; k < 8; ++k) {
            const double share = static_cast<double>(counts[k]) / kDraws;
            EXPECT_NEAR(share, c.weights[k] / total, kTolerance) << "segment " << k + 1;
            // The tolerance alone would let a segment of weight 0 come up about 240 times in
            // 16000, so it is also held to exactly none.
            if (c.weights[k] == 0) {
                EXPECT_EQ(counts[k], 0);
            }
        }
        Object::Destroy(spin->gameObject());
        Step();
    }
}

TEST_F(SpinTest, ASpinWithoutAKeyDoesNothing) {
    Make({1, 1, 1, 1, 1, 1, 1, 1});
    // Segments rest at multiples of 45 degrees, so a wheel still at 30 can't have completed a
    // turn.
    spin->SetWheelRotation(30.0f);
    spin->Spin();
    // Longer than the 6.5 seconds in which a spin with a key is expected to finish and pay.
    StepSeconds(7.0);
    EXPECT_FALSE(spin->Spinning());
    EXPECT_FLOAT_EQ(spin->WheelRotation(), 30.0f);
    EXPECT_EQ(Keys(), 0);
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(FreeSpinShown());
    EXPECT_FALSE(SpinShown());
}

TEST_F(SpinTest, TheWheelStopsOnTheDrawnSegmentAndPaysItsPrize) {
    struct Case {
        const char* name;
        int segment;
        float startRotation;
        SpinRewardData prize;
    };
    const Case cases[] = {
        {"gold from rest", 3, 0.0f, {SpinRewardKind::Coin, 20, 88.0f}},
        {"chests after a turn part way", 6, 200.0f, {SpinRewardKind::SpecialChest, 2, 88.0f}},
        {"diamonds from below zero", 8, -75.0f, {SpinRewardKind::Diamond, 3, 88.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only one segment has any weight, which makes the draw certain without a seed.
        std::array<int, 8> weights{};
        weights[static_cast<size_t>(c.segment - 1)] = 1;
        Make(weights, c.prize);
        paid.clear();
        spin->SetWheelRotation(c.startRotation);
        scene.currency->AddKeys(1);
        // Coins are judged by the gain in value on the table, so the value is read before the
        // spin.
        const BigNumber before = ValueOnTable();
        spin->Spin();
        StepSeconds(2.5);
        EXPECT_TRUE(spin->Spinning());
        EXPECT_FALSE(SpinShown() || FreeSpinShown()) << "both buttons hide while it turns";
        StepSeconds(4.0);
        // The end angle depends on the segment alone, not on the start. Segment 6 stops at 45 * 5
        // + 1440 = 1665 although it began at 200, and segment 8 at 1755 from -75.
        EXPECT_FLOAT_EQ(spin->WheelRotation(),
                        45.0f * static_cast<float>(c.segment - 1) + 4.0f * 360.0f);
        EXPECT_EQ(paid, std::vector<int>{c.segment});
        EXPECT_EQ(Keys(), 0);
        EXPECT_TRUE(FreeSpinShown() && !SpinShown());
        // A Coin amount is a multiple of the current push value, while chests and diamonds are
        // counted as spawned objects, 2 and 3 as in their rows.
        switch (c.prize.kind) {
            case SpinRewardKind::Coin:
                EXPECT_EQ(ValueOnTable() - before,
                          ValueInCoins(scene.upgrades->GetCurrentPushValue() * 20.0));
                break;
            case SpinRewardKind::SpecialChest:
                EXPECT_EQ(Pool::SpawnedCount(PlayAreaTemplates::kSpecialChest), 2);
                break;
            default:
                EXPECT_EQ(Pool::SpawnedCount(PlayAreaTemplates::kDiamond), 3);
                break;
        }
        // The wheel goes before the next row, because Make overwrites spin with a new one.
        Object::Destroy(spin->gameObject());
        Step();
    }
}

TEST_F(SpinTest, AKeyOnTheTableAddsOneKeyWhenTappedOrAfterTenSeconds) {
    Make({1, 1, 1, 1, 1, 1, 1, 1});
    SpinSetup::RegisterTemplates();
    Object* tapped = Pool::Spawn(SpinSetup::kKeyTemplate, {0.0f, 1.0f, 2.0f});
    Object* left = Pool::Spawn(SpinSetup::kKeyTemplate, {1.0f, 1.0f, 2.0f});
    tapped->GetComponent<SpinKey>()->Loot();
    // The second tap on the same key must add nothing: the balance is still 1 afterwards.
    tapped->GetComponent<SpinKey>()->Loot();
    EXPECT_EQ(Keys(), 1);
    EXPECT_TRUE(SpinShown()) << "the wheel follows the key balance";
    // The two waits bracket the ten seconds: at 9.8 the untouched key hasn't counted, at 10.2 it
    // has.
    StepSeconds(9.8);
    EXPECT_EQ(Keys(), 1);
    StepSeconds(0.4);
    EXPECT_EQ(Keys(), 2);
    StepSeconds(2.0);
    EXPECT_FALSE(Pool::IsSpawned(tapped) || Pool::IsSpawned(left)) << "both flew to the icon";
}

TEST_F(SpinTest, TheFreeKeyComesWhenItsCountdownEnds) {
    Make({1, 1, 1, 1, 1, 1, 1, 1});
    FakeSpinTimer* timer = Object::Create("Clock")->AddComponent<FakeSpinTimer>();
    const DateTime now = Clock::UtcNow();
    timer->left.second = 2;
    // The argument is the moment the key falls due, and each call also ticks the timer once, here
    // from 2 seconds to 1.
    spin->CheckForFreeSpin(now + std::chrono::seconds(2));
    EXPECT_EQ(spin->remainingTimeTextInner->text, "00:00:01");
    EXPECT_EQ(Keys(), 0);
    // This tick reaches zero: the key is paid and the timer restarted, yet the label shows zero
    // until the next call.
    spin->CheckForFreeSpin(now + std::chrono::seconds(2));
    EXPECT_EQ(Keys(), 1);
    EXPECT_EQ(spin->remainingTimeTextInner->text, "00:00:00");
    EXPECT_EQ(timer->restarts, 1);

    // Due already (the app was closed over it): the key at once.
    spin->CheckForFreeSpin(now - std::chrono::hours(1));
    EXPECT_EQ(Keys(), 2);
    // A countdown longer than the interval (a clock set back) starts over.
    timer->left = DateTime{};
    timer->left.hour = 9;
    spin->CheckForFreeSpin(now + std::chrono::hours(9));
    // One restart each for the countdown that ended, the overdue key and this overlong countdown.
    EXPECT_EQ(timer->restarts, 3);
    // Nine hours exceed the interval of 4, so the timer goes back to 04:00:00 and the same call
    // ticks it to 03:59:59, without paying a key.
    EXPECT_EQ(spin->remainingTimeTextInner->text, "03:59:59");
    EXPECT_EQ(Keys(), 2);
}

using SpinWindowPicture = Pictured<SpinTest>;

TEST_F(SpinWindowPicture, ThePrizesTurnWithTheWheelAndStopUnderThePointer) {
    Object* object = Object::Create("Spin Wheel");
    object->SetActive(false);
    spin = object->AddComponent<SpinManager>();
    const SpinWheelData data;
    spin->PricesWithWeights.assign(data.segments.begin(), data.segments.end());
    // Leaves segment 4 as the only possible draw, so the resting place is known beforehand.
    for (WeightedValue& segment : spin->PricesWithWeights)
        segment.Weight = segment.Value == 4 ? 1 : 0;
    // Built while the wheel is still inactive, as the window supplies the button and prize holders
    // used below.
    Object* window = SpinWindow::BuildWindow(scene.overlay->gameObject(), *spin);
    object->SetActive(true);
    SpinWindow::Toggle(window);
    Step();
    const auto at = [this](int segment) {
        return RectTransform::Of(spin->rewards[static_cast<size_t>(segment)].holder)
            ->anchoredPosition;
    };
    const glm::vec2 restFirst = at(0);
    // The key has to come before the click, since a spin without one does nothing.
    scene.currency->AddKeys(1);
    spin->spinButton->Click();
    StepSeconds(2.0);
    EXPECT_GT(spin->WheelRotation(), 0.0f);
    // Segment 4 rests at 45 * 3 = 135 degrees plus four full turns; staying below that shows the
    // wheel is still on its way.
    EXPECT_LT(spin->WheelRotation(), 135.0f + 4.0f * 360.0f);
    EXPECT_GT(glm::distance(at(0), restFirst), 1.0f) << "the prizes turn with the wheel";
    EXPECT_TRUE(Shoot("quibbet_spin_wheel_turning.png"));
    StepSeconds(5.0);
    // The fourth prize under the pointer, at the top.
    EXPECT_NEAR(at(3).x, std::sin(spin->angleOffset) * spin->radius, 0.01f);
    // Sine gives x and cosine gives y, so angles count from the top: an offset of 0 would put the
    // prize at (0, radius).
    EXPECT_NEAR(at(3).y, std::cos(spin->angleOffset) * spin->radius, 0.01f);
    EXPECT_TRUE(Shoot("quibbet_spin_wheel_at_rest.png"));
}

}  // namespace
