/*
 * Checks the choices an UpgradeManager makes about its records: their order, levels and caps, the
 * cheapest one for sale, the free offer and the levels it reports. The fixture listens from its
 * constructor, a test stores whatever Initialize should read, and Begin starts the scene. After
 * that a test changes money, levels, time or the pause state and compares the manager with the
 * notices and offers collected. The offer event and the ad flag are static, so the fixture clears
 * them when it ends.
 */
#include "upgrade_scene.h"

#include "core/button_anim_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/render/animator.h"
#include "platform/services/services.h"
#include "support/services/scripted_analytics_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Both counters fill from event callbacks, so a test can tell how often something was announced as
// well as the final state.
class Upgrades : public UpgradeScene {
protected:
    Upgrades() {
        hub->OnUpgradeAvailable.Subscribe(this, [this] { ++availableNotices; });
        UpgradeManager::OnFreeBuyUpgradeChanged.Subscribe(
            this, [this](Upgrade* offered) { offers.push_back(offered); });
    }
    ~Upgrades() override {
        // The event belongs to the class and outlives the fixture, while the callback holds a
        // pointer to the fixture. Without this, a later test's offer would call into a destroyed
        // object.
        UpgradeManager::OnFreeBuyUpgradeChanged.UnsubscribeAll(this);
        Services::Reset();
        // A flag left on by the ad test would stop the timed rolls of tests that run after it.
        AdsManager::WatchingAd = false;
    }

    /// Starts the scene (first frame) and initialises the manager.
    void Begin() {
        Step();
        manager->Initialize();
    }
    /// Levels `upgrade` to its cap in the current world and announces it.
    void LevelToCap(Upgrade& upgrade) {
        // The cap depends on the loaded world, so the same upgrade can become purchasable again in
        // a later one.
        upgrade.level() = upgrade.GetMaxLevelForWorld(worlds->lastLoadedWorldIndex);
        hub->OnUpgradeLevelUp.Raise(&upgrade);
    }

    int availableNotices = 0;
    std::vector<Upgrade*> offers;
};

TEST_F(Upgrades, TheListReadsMoleFirstAndSpecialChestLast) {
    Begin();
    const std::vector<Upgrade*> expected{&manager->mole_upgrade,        &manager->hammer_upgrade,
                                         &manager->earthquake_upgrade,  &manager->dynamite_upgrade,
                                         &manager->bomber_upgrade,      &manager->diamond_upgrade,
                                         &manager->specialchest_upgrade};
    EXPECT_EQ(manager->AllUpgrades(), expected);
}

TEST_F(Upgrades, TheUpgradesButtonTakesTheActiveAnimationSet) {
    auto bounce = std::make_shared<AnimatorController>("bounce");
    auto wiggle = std::make_shared<AnimatorController>("wiggle");
    wiggle->AddParameter("wiggle", AnimatorParameterType::Bool);
    auto* sets = Object::Create("Button Styles")->AddComponent<ButtonAnimManager>();
    sets->keyAnimPairs = {{"bounce", bounce}, {"wiggle", wiggle}};
    sets->Init("wiggle");
    manager->upgradesButtonAnim = Object::Create("Upgrades Button")->AddComponent<Animator>();
    Begin();
    EXPECT_EQ(manager->upgradesButtonAnim->Controller(), wiggle);
}

TEST_F(Upgrades, LevelsAreReadAtInitialisation) {
    StoreLevel("Hammer", 4);
    Begin();
    EXPECT_EQ(manager->hammer_upgrade.level(), 4);
    EXPECT_EQ(manager->diamond_upgrade.level(), 0);
}

TEST_F(Upgrades, ThePushValueOfAnEarlierWorldStopsAtThatWorldsCap) {
    Upgrade& button = manager->buttonValue_upgrade;
    button = MakeUpgrade("Button", 0, 10, {0, 25, 50}, 150, 2);
    // Chosen to exceed the world 0 cap of 25 but not the world 1 cap of 50, so that the two worlds
    // must give different values.
    button.level() = 30;
    const BigNumber atCap = button.gradualUnlock.GetRewardAlphaNFor(25);
    const BigNumber atLevel = button.gradualUnlock.GetRewardAlphaNFor(30);
    EXPECT_EQ(manager->GetPushValueForWorld(0), atCap);
    EXPECT_EQ(manager->GetPushValueForWorld(1), atLevel);
    EXPECT_EQ(manager->GetCurrentPushValue(), atCap);
    worlds->lastLoadedWorldIndex = 1;
    EXPECT_EQ(manager->GetCurrentPushValue(), atLevel);
    // The highest value is checked with world 1 loaded, where it equals the level 30 reward.
    EXPECT_EQ(manager->GetHighestPushValue(), atLevel);
    EXPECT_EQ(manager->GetCurrentButtonValueReward(1), button.gradualUnlock.GetRewardAlphaNFor(31));
    // 400 is beyond the overall cap of 150, and the reward stays at that cap's value.
    EXPECT_EQ(manager->GetButtonValueRewardForLevel(400),
              button.gradualUnlock.GetRewardAlphaNFor(150));
}

TEST_F(Upgrades, ChancesStartWithTheFirstLevel) {
    Begin();
    // -1 marks a pickup whose upgrade has not been bought yet.
    EXPECT_EQ(manager->DiamondChance(), -1.0f);
    EXPECT_EQ(manager->SpecialChestChance(), -1.0f);
    manager->diamond_upgrade.level() = 1;
    manager->specialchest_upgrade.level() = 3;
    EXPECT_EQ(manager->DiamondChance(), manager->diamondChance);
    EXPECT_EQ(manager->SpecialChestChance(), manager->specialChestChance);
}

TEST_F(Upgrades, TheCheapestPurchasableUpgradeIsTrackedAndWigglesWhenAffordable) {
    auto controller = std::make_shared<AnimatorController>("Upgrades Button");
    controller->AddParameter("wiggle", AnimatorParameterType::Bool);
    controller->AddState("Idle", 1.0f, true);
    Animator* button = Object::Create("Upgrades Button")->AddComponent<Animator>();
    button->SetController(controller);
    manager->upgradesButtonAnim = button;
    Begin();
    EXPECT_EQ(manager->LowestCostUpgrade(), &manager->specialchest_upgrade);
    // The price is read from the record, so the test holds whatever the cost curve and button
    // value make of the starting 15.
    const BigNumber price = manager->specialchest_upgrade.GetCostWithButtonValue();
    EXPECT_EQ(manager->LowestCost(), price);
    EXPECT_FALSE(manager->Wiggling());
    EXPECT_FALSE(UpgradeManager::HasMoneyForLowestCost());

    // One coin short must do nothing; the next coin brings the balance level with the price and
    // sends exactly one notice.
    currency->AddMoney(price - 1, false);
    EXPECT_FALSE(manager->Wiggling());
    EXPECT_EQ(availableNotices, 0);
    currency->AddMoney(1, false);
    EXPECT_TRUE(manager->Wiggling());
    EXPECT_TRUE(button->GetBool("wiggle"));
    EXPECT_EQ(availableNotices, 1);
    EXPECT_TRUE(UpgradeManager::HasMoneyForLowestCost());

    LevelToCap(manager->specialchest_upgrade);
    EXPECT_EQ(manager->LowestCostUpgrade(), &manager->diamond_upgrade);
}

TEST_F(Upgrades, WhenEveryUpgradeIsLockedOrCappedNothingWiggles) {
    Begin();
    currency->AddMoney(1e9, false);
    ASSERT_TRUE(manager->Wiggling());
    for (Upgrade* upgrade : {&manager->specialchest_upgrade, &manager->diamond_upgrade,
                             &manager->dynamite_upgrade, &manager->hammer_upgrade}) {
        // Each call makes the manager search again, so the cheapest moves on from chest to
        // diamond, dynamite and hammer until none is left.
        LevelToCap(*upgrade);
    }
    EXPECT_EQ(manager->LowestCost(), BigNumber(-1));
    EXPECT_FALSE(manager->Wiggling());
    availableNotices = 0;
    currency->AddMoney(1, false);
    EXPECT_EQ(availableNotices, 0);
    EXPECT_FALSE(manager->Wiggling());
    // The balance is far above -1, so this fails if the marker for nothing to buy is compared as a
    // price.
    EXPECT_FALSE(UpgradeManager::HasMoneyForLowestCost());
}

TEST_F(Upgrades, NoFreeUpgradeBeforeTheUpgradeLesson) {
    Begin();
    EXPECT_EQ(manager->FreeBuyUpgrade(), nullptr);
    // The roll in Initialize still announces its result, which is nullptr until the lesson is
    // done.
    EXPECT_EQ(offers, std::vector<Upgrade*>{nullptr});
}

TEST_F(Upgrades, ASingleAvailableUpgradeIsNeverOfferedForFree) {
    FinishUpgradeLesson();
    // Stored before Begin, since levels are read there. All three sit at their world 0 cap of 10,
    // so the hammer is both the last one for sale and the cheapest, and cannot be the free one.
    for (const char* name : {"Chest", "Diamond", "Dynamite"})
        StoreLevel(name, 10);
    Begin();
    EXPECT_EQ(manager->FreeBuyUpgrade(), nullptr);
    EXPECT_EQ(manager->LowestCostUpgrade(), &manager->hammer_upgrade);
}

TEST_F(Upgrades, TheFreeUpgradeIsAnAvailableOneAndNeverTheCheapest) {
    FinishUpgradeLesson();
    Begin();
    std::set<Upgrade*> offered;
    // Rolling repeatedly gives the random choice many chances to land on a locked, capped or
    // cheapest upgrade.
    for (int roll = 0; roll < 40; ++roll) {
        manager->RollNextFreeUpgrade();
        Upgrade* free = manager->FreeBuyUpgrade();
        ASSERT_NE(free, nullptr);
        EXPECT_EQ(free->GetUpgradeStatus(), UpgradeStatus::Available);
        EXPECT_NE(free, manager->LowestCostUpgrade());
        // An offer makes the button wiggle even with no gold.
        EXPECT_TRUE(manager->Wiggling());
        offered.insert(free);
    }
    EXPECT_EQ(offered.size(), 4u);
}

TEST_F(Upgrades, TheFreeUpgradeIsRerolledEveryFifteenSecondsAndAfterItsLevelUp) {
    FinishUpgradeLesson();
    Begin();
    ASSERT_EQ(offers.size(), 1u);
    // Slightly over 15 seconds, enough for one timed roll and far from a second.
    StepSeconds(15.1);
    EXPECT_EQ(offers.size(), 2u);
    hub->OnUpgradeLevelUp.Raise(manager->FreeBuyUpgrade());
    EXPECT_EQ(offers.size(), 3u);
    // Levelling an upgrade that is not on offer leaves the offer as it is.
    hub->OnUpgradeLevelUp.Raise(manager->LowestCostUpgrade());
    EXPECT_EQ(offers.size(), 3u);
}

TEST_F(Upgrades, NoRerollWhileAnAdIsWatched) {
    FinishUpgradeLesson();
    Begin();
    Upgrade* offered = manager->FreeBuyUpgrade();
    AdsManager::WatchingAd = true;
    // Long enough for two rolls at 15 and 30 seconds, had no ad been playing.
    StepSeconds(31.0);
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_EQ(manager->FreeBuyUpgrade(), offered);
}

TEST_F(Upgrades, LevelsAreReportedWhenTheAppPauses) {
    auto analytics = std::make_unique<ScriptedAnalyticsService>();
    // The reference stays valid after the move because only ownership changes hands; the service
    // object itself does not move.
    ScriptedAnalyticsService& events = *analytics;
    Services::SetAnalytics(std::move(analytics));
    StoreLevel("Hammer", 3);
    Begin();
    // Pausing the world is what triggers the report.
    world.SetPaused(true);
    // One event for each of the seven listed upgrades and one for the button value, which comes
    // last.
    ASSERT_EQ(events.designEvents.size(), 8u);
    EXPECT_EQ(events.designEvents[1].name, "tracker:HammerLevel");
    EXPECT_EQ(events.designEvents[1].value, 3);
    EXPECT_EQ(events.designEvents[7].name, "tracker:Button");
}

}  // namespace
