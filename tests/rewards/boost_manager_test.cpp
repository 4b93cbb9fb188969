// The boosts on the table: the offers' schedule and withdrawal, the drawing rules of the two
// slots, every boost type's effect and end (taken through its button), timers that stand still
// while an ad plays, and the coin rain of the rewarded interstitial.
#include "rewards/boost_manager.h"

#include "core/ab_testing_manager.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/lootable_currency.h"
#include "core/player_currency.h"
#include "core/raycast_button_push.h"
#include "core/raycast_coin_pickup.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/pool/pool.h"
#include "platform/ui/button.h"
#include "progression/upgrade_manager.h"
#include "rewards/boost_reward_ui.h"
#include "rewards/rewards_screen.h"
#include "support/core_scene.h"
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The third field is useTimer and the fourth boostValue. For the timed boosts boostValue is
// seconds, so kTap runs 10 s. For the instant ones it is an amount: kChests pays 3 chests for 3.9,
// and kGold pays 25 times the current push value.
const BoostReward kHand{"Hand", BoostType::AutoCollect, true, 4.0f, 0};
const BoostReward kChests{"Chests", BoostType::GetChests, false, 3.9f, 1};
const BoostReward kTap{"Tap", BoostType::AutoTap, true, 10.0f, 2};
const BoostReward kDouble{"Double", BoostType::CollectDouble, true, 3.0f, 3};
const BoostReward kRain{"Rain", BoostType::CoinRain, true, 2.0f, 4};
const BoostReward kGold{"Gold", BoostType::GetCoins, false, 25.0f, 5};

// The table with the game's boost buttons, hand and rain corners, a window manager, and ads
// removed, so that a tapped offer pays at once.
class BoostScene : public CoreSceneFixture {
protected:
    // The base scene comes first because the windows are built on its overlay, levels and core
    // area. The closing Step gives the new components a frame before a test touches them.
    void SetUp() override {
        CoreSceneFixture::SetUp();
        AdsManager::SetAdsRemoved(true);
        Object::Create("Ads")->AddComponent<AdsManager>();
        gui = Object::Create("Windows")->AddComponent<GUIManager>();
        const RewardsParts parts =
            RewardsScreen::Build(scene.overlay, scene.levels->gameObject(), scene.coreArea, *gui);
        boosts = parts.boosts;
        // Counts presses of the table's button, whoever causes them, so a test has to zero or
        // remember pushes before it measures a boost.
        scene.events->OnButtonPressed.Subscribe(this, [this] { ++pushes; });
        Step();
    }
    void TearDown() override {
        // The handler holds this fixture, so it is taken off the hub while the scene still exists,
        // before the base tears it down.
        scene.events->OnButtonPressed.UnsubscribeAll(this);
        CoreSceneFixture::TearDown();
    }

    Object* SlotButton(int id) const { return gui->boostRewardButtons[static_cast<size_t>(id)]; }
    // An empty slot reads as "", so comparing with "" tells free from taken. This needs boosts
    // with non-empty names.
    std::string Shown(int id) const {
        const BoostReward* boost = boosts->DisplayedBoost(id);
        return boost != nullptr ? boost->name : "";
    }
    /// Offers `boost` in slot 0 and takes it with the slot's button.
    void Take(const BoostReward& boost) {
        // With a single boost in the pool the draw has one possible result, so the slot is sure to
        // show the wanted one.
        boosts->allBoosts = {boost};
        boosts->GetBoostReward(0);
        // A failed ASSERT leaves Take but not the test that called it, so the checks after a
        // failed Take still run and may report follow-up errors.
        ASSERT_TRUE(SlotButton(0)->ActiveSelf());
        ASSERT_TRUE(SlotButton(0)->GetComponent<Button>()->Click());
    }
    double Balance() const { return scene.currency->TotalCoinRawValueBalance().ToDouble(); }
    /// Drops one coin of `value` and loots it at once; the balance it added.
    double LootOneCoin(double value) {
        // The coin is picked with back(), the newest on the table, so coins dropped earlier are
        // left alone. The value has to come out as one coin: if it were split, just the last part
        // would be looted.
        const double before = Balance();
        scene.spawner->SpawnSpecificRawAmount(value);
        LootableCurrency* coin = scene.spawner->spawnedCoinData.back();
        scene.spawner->LootCoin(coin, coin->gameObject(), false, false, false);
        return Balance() - before;
    }

    GUIManager* gui = nullptr;
    BoostManager* boosts = nullptr;
    int pushes = 0;
};

// The steps add up on one time line: nothing at 44.5 s, an offer at 45.5 s, gone again by 50.7 s,
// and slot 1 filled at 90.7 s, shortly after its due time of 90 s.
TEST_F(BoostScene, OffersComeOnTheScheduleAndGoWhenNotTaken) {
    StepSeconds(44.5);
    EXPECT_EQ(Shown(0), "");
    StepSeconds(1.0);
    EXPECT_NE(Shown(0), "") << "45 s after start";
    EXPECT_TRUE(SlotButton(0)->ActiveSelf());
    StepSeconds(5.2);
    EXPECT_EQ(Shown(0), "") << "withdrawn after 5 s";
    EXPECT_FALSE(SlotButton(0)->ActiveSelf());
    StepSeconds(40.0);
    EXPECT_NE(Shown(1), "") << "the next slot 45 s after the first offer";

    // An offer stands still while an ad plays.
    boosts->GetBoostReward(0);
    // The flag is static and stays set until it is cleared below. Ten seconds is twice an offer's
    // 5 s life, so an offer whose time ran on under the ad would be gone by the check.
    AdsManager::WatchingAd = true;
    StepSeconds(10.0);
    EXPECT_NE(Shown(0), "");
    AdsManager::WatchingAd = false;
    // The offer was drawn just before the ad, so its whole 5 s are still to run; 5.2 s of play
    // outlast them.
    StepSeconds(5.2);
    EXPECT_EQ(Shown(0), "");
}

TEST_F(BoostScene, ShownOffersAreDistinctAndTheVariantKeepsTheRainOffTheSlots) {
    struct Case {
        std::vector<BoostReward> pool;
        bool rainIsInterstitial;
        /// What slot 1 may show while slot 0 shows something (empty: nothing fits).
        bool secondSlotFilled;
    };
    // With the variant on, a pool of rain and hand acts like the hand alone: slot 0 takes the hand
    // and slot 1 stays empty. With hand, tap and rain, two boosts remain, enough for both slots.
    const Case cases[] = {
        {{kHand, kTap, kRain}, false, true},
        {{kHand, kTap, kRain}, true, true},
        {{kHand}, false, false},
        {{kRain, kHand}, true, false},
    };
    boosts->coinRain = kRain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool.size());
        boosts->allBoosts = c.pool;
        ABTestingManager::inter_rain = c.rainIsInterstitial ? "1" : "0";
        std::set<std::string> seen;
        // The draws are random, so the rules are checked over many rounds. If the draw is even,
        // two slots out of three boosts miss the rain in a third of the rounds, and missing it 40
        // times running has odds of (1/3)^40.
        for (int draw = 0; draw < 40; ++draw) {
            // Both slots are emptied first, so that an offer from the round before does not narrow
            // this one.
            boosts->ClearDisplayedBoostAt(0);
            boosts->ClearDisplayedBoostAt(1);
            boosts->GetBoostReward(0);
            boosts->GetBoostReward(1);
            ASSERT_NE(Shown(0), "");
            EXPECT_EQ(Shown(1) != "", c.secondSlotFilled);
            EXPECT_NE(Shown(0), Shown(1));
            seen.insert(Shown(0));
            seen.insert(Shown(1));
        }
        // Rain has to turn up in the first case alone. The size test is there for the third case,
        // where the variant is off but the pool is just the hand and holds no rain.
        EXPECT_EQ(seen.count(kRain.name) > 0, !c.rainIsInterstitial && c.pool.size() > 1);
    }
}

TEST_F(BoostScene, TimedBoostsRunTheirTimeThenEndAndFreeTheirSlot) {
    struct Case {
        BoostReward boost;
        /// Checked just before the end, then just after it.
        std::function<void()> during;
        std::function<void()> after;
    };
    // The lambdas below capture these by reference, so they see the values set anew in each round
    // of the loop, not the zeros given here.
    int coinsBefore = 0;
    double balanceBefore = 0.0;
    // The expected numbers follow from each boost's length: rain runs 2 s with a coin every 0.25
    // s, which makes 8 coins, and at least 7 must be down at 1.9 s.
    const Case cases[] = {
        {kTap, [&] { EXPECT_GE(pushes, 38); },
         [&] {
             // Four pushes a second for 10 s make 40; one more or less is allowed for where the
             // frames fall. The check at 9.9 s asks for 38.
             EXPECT_NEAR(pushes, 40, 1) << "four pushes a second";
             EXPECT_EQ(scene.buttonPush->targetLocalZ, scene.buttonPush->normal_localZ)
                 << "the last push is released";
         }},
        {kRain, [&] { EXPECT_GE(CoinsOnTable() - coinsBefore, 7); },
         [&] { EXPECT_EQ(CoinsOnTable() - coinsBefore, 8) << "a coin every 0.25 s"; }},
        {kHand, [&] { EXPECT_TRUE(boosts->autoCollectHand->ActiveSelf()); },
         [&] {
             EXPECT_FALSE(boosts->autoCollectHand->ActiveSelf());
             EXPECT_GT(Balance(), balanceBefore) << "the hand looted the table";
         }},
        {kDouble, [&] { EXPECT_EQ(LootOneCoin(100.0), 200.0); },
         [&] { EXPECT_EQ(LootOneCoin(100.0), 100.0); }},
    };
    // The rounds share one scene, so each depends on the one before having freed slot 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boost.name);
        // These coins give the hand something to loot. They are dropped and given 2 s before the
        // counters are read, so neither they nor coins left from earlier rounds count towards the
        // boost.
        scene.spawner->SpawnSpecificRawAmount(300.0);
        StepSeconds(2.0);
        pushes = 0;
        coinsBefore = CoinsOnTable();
        balanceBefore = Balance();
        Take(c.boost);
        EXPECT_TRUE(boosts->IsRunning(0));
        // The slot stays taken while its boost runs, and the disabled button keeps the player from
        // taking the same offer twice.
        EXPECT_FALSE(SlotButton(0)->GetComponent<Button>()->interactable);
        const double start = Time::timeAsDouble();
        // Stops 0.1 s short of the end; the second step goes to 0.1 s past it. For the 3 s double
        // the checks fall at about 2.9 s and 3.1 s.
        StepSeconds(c.boost.boostValue - 0.1);
        EXPECT_TRUE(boosts->IsRunning(0));
        c.during();
        // Whatever the check above took, the boost ends on its own time.
        StepSeconds(c.boost.boostValue + 0.1 - (Time::timeAsDouble() - start));
        EXPECT_FALSE(boosts->IsRunning(0));
        EXPECT_EQ(Shown(0), "");
        EXPECT_FALSE(SlotButton(0)->ActiveSelf());
        c.after();
    }
}

TEST_F(BoostScene, InstantBoostsPayAtOnceAndFreeTheirSlot) {
    std::vector<double> chestTimes;
    // The template is registered under the special chest's name, so the chests the boost asks for
    // come from this factory. It notes the game time and hands back a bare object, which gives
    // both the count and the spacing.
    Pool::RegisterTemplate(scene.upgrades->specialChest.name, [&chestTimes] {
        chestTimes.push_back(Time::timeAsDouble());
        return Object::Create("Chest");
    });
    Take(kChests);
    // Read before any step: the slot is free at once, although the chests themselves follow over
    // the next half second.
    EXPECT_EQ(Shown(0), "");
    EXPECT_FALSE(SlotButton(0)->ActiveSelf());
    StepSeconds(2.0);
    // The fraction is dropped, not rounded, since 3.9 would round to 4.
    ASSERT_EQ(chestTimes.size(), 3u) << "3.9 chests make 3";
    EXPECT_NEAR(chestTimes[1] - chestTimes[0], 0.25, 0.02);
    EXPECT_NEAR(chestTimes[2] - chestTimes[1], 0.25, 0.02);

    // The worth is read before the boost is taken, at the push value that the payout uses.
    const BigNumber worth = scene.upgrades->GetCurrentPushValue() * 25.0;
    const int before = CoinsOnTable();
    Take(kGold);
    EXPECT_EQ(Shown(0), "");
    StepSeconds(1.0);
    EXPECT_GT(CoinsOnTable(), before);
    // Compares the value of the whole table, so it holds only because nothing else lies there; the
    // chests above are bare objects. ValueInCoins turns the worth into what coins can make up.
    EXPECT_EQ(ValueOnTable().ToDouble(), ValueInCoins(worth).ToDouble());
}

TEST_F(BoostScene, AnAdWatchedWhileABoostRunsDoesNotShortenIt) {
    Take(kTap);
    StepSeconds(4.0);
    const int before = pushes;
    AdsManager::WatchingAd = true;
    StepSeconds(8.0);
    EXPECT_EQ(pushes, before) << "no pushes under the ad";
    AdsManager::WatchingAd = false;
    StepSeconds(5.9);
    EXPECT_TRUE(boosts->IsRunning(0));
    StepSeconds(0.3);
    EXPECT_FALSE(boosts->IsRunning(0));
    EXPECT_NEAR(pushes, 40, 1);
}

TEST_F(BoostScene, TheInterstitialRainPaysWhatItsOfferAnnounces) {
    boosts->coinRain = kRain;
    const BigNumber announced = boosts->GetCoinRainReward();
    // The offer is worth eight of the best coins: 2 s of rain at a coin every 0.25 s.
    EXPECT_EQ(announced.ToDouble(), scene.spawner->GetCurrentBestCoinValue().ToDouble() * 8.0);
    const BigNumber before = ValueOnTable();
    boosts->CoinRain();
    // This rain is started directly and not through a slot, so its routine is asked whether it
    // runs instead of IsRunning.
    EXPECT_TRUE(boosts->IsRoutineRunning(boosts->coinRainRoutine));
    AdsManager::WatchingAd = true;
    // The ad outlasts the 2 s rain, and the 2.5 s of play after it are enough for the whole rain,
    // so the full sum must still fall.
    StepSeconds(3.0);
    AdsManager::WatchingAd = false;
    StepSeconds(2.5);
    EXPECT_FALSE(boosts->IsRoutineRunning(boosts->coinRainRoutine));
    EXPECT_EQ((ValueOnTable() - before).ToDouble(), announced.ToDouble());
}

}  // namespace
