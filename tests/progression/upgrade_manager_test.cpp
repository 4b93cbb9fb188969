/*
 * Runs an UpgradeManager in a small live scene and checks which upgrade it treats as cheapest,
 * which one it offers for free, when the upgrades button wiggles, and what bought upgrades spawn.
 * Tests on Upgrades put stored levels and templates in place, call Begin, then change money,
 * levels or time and read the manager's state and the events the fixture recorded. Tests on
 * Schedule get a manager already initialised, with runners that record how they were sent, and
 * either start the timed loop or call a spawn method directly.
 */
#include "upgrade_scene.h"

#include "core/button_anim_manager.h"
#include "core/pipe_animator.h"
#include "core/spawn_manager.h"
#include "monetisation/ads_manager.h"
#include "platform/audio/audio.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/services/services.h"
#include "playarea/diamond_reward.h"
#include "playarea/special_chest_reward.h"
#include "progression/i_runner.h"
#include "support/services/scripted_analytics_service.h"
#include "support/services/scripted_haptic_service.h"
#include "ui/trauma_inducer.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Subscribes in the constructor, ahead of Begin, so the offer announced during Initialize is
// recorded as well and offers already holds one entry when a test body goes on.
class Upgrades : public UpgradeScene {
protected:
    Upgrades() {
        hub->OnUpgradeAvailable.Subscribe(this, [this] { ++availableNotices; });
        UpgradeManager::OnFreeBuyUpgradeChanged.Subscribe(
            this, [this](Upgrade* offered) { offers.push_back(offered); });
    }
    ~Upgrades() override { Services::Reset(); }

    /// Starts the scene (first frame) and initialises the manager.
    void Begin() {
        Step();
        manager->Initialize();
    }
    /// Levels `upgrade` to its cap in the current world and announces it.
    void LevelToCap(Upgrade& upgrade) {
        // Writing the level tells the manager nothing; the event below makes it look for the
        // cheapest upgrade again. In world 0 a record with steps at 0, 10, 20 and so on is capped
        // at 10.
        upgrade.level() = upgrade.GetMaxLevelForWorld(worlds->lastLoadedWorldIndex);
        hub->OnUpgradeLevelUp.Raise(&upgrade);
    }

    int availableNotices = 0;
    // Every announced offer in order, with nullptr for a roll that found nothing to give away.
    std::vector<Upgrade*> offers;
};

TEST_F(Upgrades, TheListReadsMoleFirstAndSpecialChestLast) {
    Begin();
    // The button value record is kept out of this list, although the manager holds it too.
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
    // The animator starts without a controller, so the one found after Begin can only have come
    // from the set chosen by Init.
    manager->upgradesButtonAnim = Object::Create("Upgrades Button")->AddComponent<Animator>();
    Begin();
    EXPECT_EQ(manager->upgradesButtonAnim->Controller(), wiggle);
}

TEST_F(Upgrades, LevelsAreReadAtInitialisation) {
    // Only the hammer has a stored level here; the diamond shows that a missing entry reads as 0.
    StoreLevel("Hammer", 4);
    Begin();
    EXPECT_EQ(manager->hammer_upgrade.level(), 4);
    EXPECT_EQ(manager->diamond_upgrade.level(), 0);
}

TEST_F(Upgrades, ThePushValueOfAnEarlierWorldStopsAtThatWorldsCap) {
    Upgrade& button = manager->buttonValue_upgrade;
    button = MakeUpgrade("Button", 0, 10, {0, 25, 50}, 150, 2);
    // Level 30 lies between the caps of the first two worlds: steps at 0, 25 and 50 stop world 0
    // at 25, while world 1 lets the full 30 count.
    button.level() = 30;
    const BigNumber atCap = button.gradualUnlock.GetRewardAlphaNFor(25);
    const BigNumber atLevel = button.gradualUnlock.GetRewardAlphaNFor(30);
    EXPECT_EQ(manager->GetPushValueForWorld(0), atCap);
    EXPECT_EQ(manager->GetPushValueForWorld(1), atLevel);
    // The current value follows lastLoadedWorldIndex, which is still 0 here, so it gives the level
    // 25 reward until the index changes below.
    EXPECT_EQ(manager->GetCurrentPushValue(), atCap);
    worlds->lastLoadedWorldIndex = 1;
    EXPECT_EQ(manager->GetCurrentPushValue(), atLevel);
    EXPECT_EQ(manager->GetHighestPushValue(), atLevel);
    // The argument is a number of levels ahead, not a level: 30 + 1 = 31.
    EXPECT_EQ(manager->GetCurrentButtonValueReward(1), button.gradualUnlock.GetRewardAlphaNFor(31));
    // A level past the record's overall cap is cut back to it, so 400 gives the reward for 150.
    EXPECT_EQ(manager->GetButtonValueRewardForLevel(400),
              button.gradualUnlock.GetRewardAlphaNFor(150));
}

TEST_F(Upgrades, ChancesStartWithTheFirstLevel) {
    Begin();
    // At level 0 the chance reads -1 instead of the configured value.
    EXPECT_EQ(manager->DiamondChance(), -1.0f);
    EXPECT_EQ(manager->SpecialChestChance(), -1.0f);
    // No event is raised: the getters look at the level when called. Level 1 and level 3 both give
    // the configured chance unchanged, so further levels do not raise it.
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
    // Of the upgrades open in world 0, the chest starts at 15, the diamond at 25, the dynamite at
    // 40 and the hammer at 60.
    EXPECT_EQ(manager->LowestCostUpgrade(), &manager->specialchest_upgrade);
    const BigNumber price = manager->specialchest_upgrade.GetCostWithButtonValue();
    EXPECT_EQ(manager->LowestCost(), price);
    EXPECT_FALSE(manager->Wiggling());
    EXPECT_FALSE(UpgradeManager::HasMoneyForLowestCost());

    // The balance stops one short of the price and then meets it exactly, so having just enough
    // must count as affordable. No frame is stepped between, which means the manager has to react
    // to the money change itself.
    currency->AddMoney(price - 1, false);
    EXPECT_FALSE(manager->Wiggling());
    EXPECT_EQ(availableNotices, 0);
    currency->AddMoney(1, false);
    EXPECT_TRUE(manager->Wiggling());
    EXPECT_TRUE(button->GetBool("wiggle"));
    EXPECT_EQ(availableNotices, 1);
    EXPECT_TRUE(UpgradeManager::HasMoneyForLowestCost());

    // With the chest at its cap, the next cheapest is the diamond at 25.
    LevelToCap(manager->specialchest_upgrade);
    EXPECT_EQ(manager->LowestCostUpgrade(), &manager->diamond_upgrade);
}

TEST_F(Upgrades, WhenEveryUpgradeIsLockedOrCappedNothingWiggles) {
    Begin();
    // The upgrade lesson is not done, so there is no free offer and the wiggle rests on money
    // alone.
    currency->AddMoney(1e9, false);
    ASSERT_TRUE(manager->Wiggling());
    // These four open in world 0. The earthquake, mole and bomber open in worlds 1, 2 and 3, so
    // they are still locked and capping these leaves nothing to buy.
    for (Upgrade* upgrade : {&manager->specialchest_upgrade, &manager->diamond_upgrade,
                             &manager->dynamite_upgrade, &manager->hammer_upgrade}) {
        LevelToCap(*upgrade);
    }
    // -1 stands for no purchasable upgrade. A bare comparison with the balance would pass, as 1e9
    // is more than -1, so the checks below make sure that this case is told apart from a real
    // price.
    EXPECT_EQ(manager->LowestCost(), BigNumber(-1));
    EXPECT_FALSE(manager->Wiggling());
    // Clears the notices from the earlier money, so that only the next coin is judged.
    availableNotices = 0;
    currency->AddMoney(1, false);
    EXPECT_EQ(availableNotices, 0);
    EXPECT_FALSE(manager->Wiggling());
    EXPECT_FALSE(UpgradeManager::HasMoneyForLowestCost());
}

TEST_F(Upgrades, AnUpgradeWhosePickupDoesNotExistIsNotSoldUntilItDoes) {
    FinishUpgradeLesson();
    // The scene has registered templates for the usual names, so the pickups are pointed at names
    // the pool does not know. This comes before Begin so that the first roll already leaves them
    // out.
    manager->diamond = ObjectTemplate{"Unbuilt Diamond"};
    manager->specialChest = ObjectTemplate{"Unbuilt Chest"};
    Begin();
    currency->AddMoney(1e9, false);
    for (const Upgrade* unsold : {&manager->diamond_upgrade, &manager->specialchest_upgrade}) {
        EXPECT_EQ(unsold->GetUpgradeStatus(), UpgradeStatus::Locked) << unsold->name;
    }
    // The chest (15) and the diamond (25) would be the cheapest: only the dynamite and the
    // hammer are on sale, as the cheapest and as the free one.
    const auto onSale = [this](const Upgrade* upgrade) {
        return upgrade == &manager->dynamite_upgrade || upgrade == &manager->hammer_upgrade;
    };
    // The pick is random, so a single roll could miss a wrong candidate; forty make that very
    // unlikely.
    for (int roll = 0; roll < 40; ++roll) {
        manager->RollNextFreeUpgrade();
        ASSERT_NE(manager->FreeBuyUpgrade(), nullptr);
        EXPECT_TRUE(onSale(manager->FreeBuyUpgrade())) << manager->FreeBuyUpgrade()->name;
        EXPECT_TRUE(onSale(manager->LowestCostUpgrade())) << manager->LowestCostUpgrade()->name;
    }
    // With everything on sale at its cap, the unbuilt ones do not make the button wiggle.
    LevelToCap(manager->dynamite_upgrade);
    LevelToCap(manager->hammer_upgrade);
    EXPECT_EQ(manager->LowestCost(), BigNumber(-1));
    // A free offer would also make the button wiggle, so false means that none is left standing
    // either.
    EXPECT_FALSE(manager->Wiggling());

    // Only the chest's template appears, and its level is still 0, so it returns as the cheapest
    // at once. The test asks for the recalculation itself after registering.
    Pool::RegisterTemplate("Unbuilt Chest", [] { return Object::Create("Chest"); });
    manager->RecalculateLowestCost();
    EXPECT_EQ(manager->specialchest_upgrade.GetUpgradeStatus(), UpgradeStatus::Available);
    EXPECT_EQ(manager->LowestCostUpgrade(), &manager->specialchest_upgrade);
    EXPECT_TRUE(manager->Wiggling());
}

TEST_F(Upgrades, NoFreeUpgradeBeforeTheUpgradeLesson) {
    Begin();
    EXPECT_EQ(manager->FreeBuyUpgrade(), nullptr);
    // An empty roll is announced too: one entry, holding nullptr.
    EXPECT_EQ(offers, std::vector<Upgrade*>{nullptr});
}

TEST_F(Upgrades, ASingleAvailableUpgradeIsNeverOfferedForFree) {
    FinishUpgradeLesson();
    // Level 10 is the world 0 cap, which leaves the hammer as the only one for sale. It is then
    // the cheapest, and the cheapest is never given away.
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
    for (int roll = 0; roll < 40; ++roll) {
        // Forced rolls replace the 15 second wait, so no time passes in this loop.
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
    // Begin makes the first roll, the timer the second and the level-up of the offered upgrade the
    // third. The level-up of the cheapest one is not the offer's, so the count stays at 3.
    ASSERT_EQ(offers.size(), 1u);
    StepSeconds(15.1);
    EXPECT_EQ(offers.size(), 2u);
    hub->OnUpgradeLevelUp.Raise(manager->FreeBuyUpgrade());
    EXPECT_EQ(offers.size(), 3u);
    hub->OnUpgradeLevelUp.Raise(manager->LowestCostUpgrade());
    EXPECT_EQ(offers.size(), 3u);
}

TEST_F(Upgrades, NoRerollWhileAnAdIsWatched) {
    FinishUpgradeLesson();
    Begin();
    Upgrade* offered = manager->FreeBuyUpgrade();
    AdsManager::WatchingAd = true;
    // 31 seconds would cover two timed rolls, yet only the one from Begin is on record.
    StepSeconds(31.0);
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_EQ(manager->FreeBuyUpgrade(), offered);
}

TEST_F(Upgrades, LevelsAreReportedWhenTheAppPauses) {
    auto analytics = std::make_unique<ScriptedAnalyticsService>();
    // Taken before the move, because the pointer is empty afterwards while the service lives on
    // inside Services.
    ScriptedAnalyticsService& events = *analytics;
    Services::SetAnalytics(std::move(analytics));
    StoreLevel("Hammer", 3);
    Begin();
    world.SetPaused(true);
    // Seven listed upgrades and the button value make eight events. They follow the order of
    // AllUpgrades, which puts the hammer at index 1.
    ASSERT_EQ(events.designEvents.size(), 8u);
    EXPECT_EQ(events.designEvents[1].name, "tracker:HammerLevel");
    EXPECT_EQ(events.designEvents[1].value, 3);
    EXPECT_EQ(events.designEvents[7].name, "tracker:Button");
}

}  // namespace

namespace {

/// A runner that only records how it was sent.
class RecordingRunner : public Behaviour, public IRunner {
public:
    void Initialize(float speed, float pushMultiplier) override {
        moveSpeed = speed;
        multiplier = pushMultiplier;
        ++initialized;
    }
    float moveSpeed = 0.0f;
    float multiplier = 0.0f;
    int initialized = 0;
};

// Builds what the upgrades deliver and initialises the manager at the end of the constructor, once
// the spawner, templates and haptics it may need are there. Tests therefore start from level 0 and
// set levels directly.
class Schedule : public UpgradeScene {
protected:
    Schedule() {
        Object* pipe = Object::Create("Pipe");
        pipe->transform().SetPosition({1.0f, 3.0f, 2.0f});
        pipe->AddComponent<PipeAnimator>();
        spawner = Object::Create("Spawner")->AddComponent<SpawnManager>();
        spawner->coinSpawnTarget = &pipe->transform();
        for (const char* name : {"DynamiteRunner", "HammerRunner", "MoleRunner", "BomberRunner"}) {
            // The factory runs later, when the pool needs an object, so name is captured by value.
            // Templates registered here take over from the plain objects of the base class.
            Pool::RegisterTemplate(name, [this, name] {
                Object* object = Object::Create(name);
                runners.push_back(object->AddComponent<RecordingRunner>());
                return object;
            });
        }
        Pool::RegisterTemplate("Diamond", [] {
            Object* object = Object::Create("Diamond");
            object->AddComponent<DiamondReward>();
            return object;
        });
        Pool::RegisterTemplate("SpecialChest", [] {
            Object* object = Object::Create("SpecialChest");
            object->AddComponent<SpecialChestReward>();
            return object;
        });
        Pool::RegisterTemplate("EarthquakeEffect", [] { return Object::Create("Quake"); });
        auto scriptedHaptics = std::make_unique<ScriptedHapticService>();
        // The raw pointer is kept for the tests before ownership passes to Services.
        haptics = scriptedHaptics.get();
        Services::SetHaptics(std::move(scriptedHaptics));
        Object::Create("Shake")->AddComponent<TraumaInducer>();
        Step();
        manager->Initialize();
    }

    /// The runners sent so far, by template.
    int Sent(const std::string& name) const {
        int count = 0;
        for (const RecordingRunner* runner : runners) {
            // Adds up Initialize calls instead of objects, so a runner that is reused from the
            // pool counts once for each time it is sent.
            if (runner->gameObject()->name == name) count += runner->initialized;
        }
        return count;
    }

    ~Schedule() override { Services::Reset(); }

    SpawnManager* spawner;
    ScriptedHapticService* haptics;
    std::vector<RecordingRunner*> runners;
};

TEST_F(Schedule, EachUpgradeAboveLevelZeroActsAfterItsIntervalInTurn) {
    manager->dynamite_upgrade.level() = 1;
    // The clock of this test starts here: dynamite due at 10 s, hammer at 20 s, then the pause
    // until 80 s and the dynamite again at 90 s. The steps stop just before and just after these
    // moments, at 9.9, 10.1, 20.1, 89.9 and 90.3 s.
    manager->StartRoutine(manager->UpgradeLogicTick());
    StepSeconds(5.0);
    // Bought mid-loop: the hammer joins in the same pass, 10 s after the dynamite.
    manager->hammer_upgrade.level() = 1;
    StepSeconds(4.9);
    EXPECT_EQ(Sent("DynamiteRunner"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Sent("DynamiteRunner"), 1);
    EXPECT_EQ(Sent("HammerRunner"), 0);
    StepSeconds(10.0);
    EXPECT_EQ(Sent("HammerRunner"), 1);
    // Then the loop's 60 s pause, and the dynamite's 10 s again.
    StepSeconds(69.8);
    EXPECT_EQ(Sent("DynamiteRunner"), 1);
    StepSeconds(0.4);
    EXPECT_EQ(Sent("DynamiteRunner"), 2);
    EXPECT_EQ(Sent("MoleRunner") + Sent("BomberRunner"), 0);
}

TEST_F(Schedule, RunnersStartBesideThePipeWithTheirUpgradesReward) {
    manager->mole_upgrade.level() = 3;
    manager->bomber_upgrade.level() = 2;
    // Several of each are sent because a runner may start on either side of the pipe. The spawn
    // methods are called directly, so it does not matter that both upgrades open in later worlds.
    for (int i = 0; i < 8; ++i) {
        manager->SpawnMole();
        manager->SpawnBomberRunner();
    }
    ASSERT_EQ(runners.size(), 16u);
    for (const RecordingRunner* runner : runners) {
        const glm::vec3 at = runner->transform().Position();
        // The pipe is at (1, 3, 2), so x must be -24 or 26. Height is not measured from the pipe:
        // moles start at 0 and bombers at 25.
        EXPECT_FLOAT_EQ(std::abs(at.x - 1.0f), 25.0f);
        EXPECT_EQ(runner->moveSpeed, 2.5f);
        if (runner->gameObject()->name == "MoleRunner") {
            EXPECT_EQ(at.y, 0.0f);
            EXPECT_LE(std::abs(at.z - 2.0f), 5.0f);
            EXPECT_FLOAT_EQ(runner->multiplier,
                            manager->mole_upgrade.gradualUnlock.GetRewardFloatFor(3));
        } else {
            EXPECT_EQ(at.y, 25.0f);
            EXPECT_EQ(at.z, 2.0f);
        }
    }
}

TEST_F(Schedule, APickupIsWorthItsOwnUpgradesRewardAndFacesRight) {
    // Both records use the same reward curve, so the different levels are what would reveal a
    // multiplier taken from the wrong upgrade.
    manager->diamond_upgrade.level() = 4;
    manager->specialchest_upgrade.level() = 1;
    manager->SpawnDiamond({0.0f, 5.0f, 0.0f});
    manager->SpawnSpecialChest({0.0f, 5.0f, 0.0f});
    const auto* diamond = Object::FindObjectOfType<DiamondReward>();
    const auto* chest = Object::FindObjectOfType<SpecialChestReward>();
    ASSERT_NE(diamond, nullptr);
    ASSERT_NE(chest, nullptr);
    EXPECT_FLOAT_EQ(diamond->multiplier,
                    manager->diamond_upgrade.gradualUnlock.GetRewardFloatFor(4));
    EXPECT_FLOAT_EQ(chest->multiplier,
                    manager->specialchest_upgrade.gradualUnlock.GetRewardFloatFor(1));
    const glm::vec3 forward = diamond->transform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
}

TEST_F(Schedule, AnEarthquakeShakesTheCameraShowsItsEffectForTwoSecondsAndPlaysItsClip) {
    // Play counts are kept by Audio for the whole program, so earlier plays are cleared first.
    Audio::ResetPlayCounts();
    manager->earthquake_upgrade.upgradeClip = "earthquake";
    manager->Earthquake();
    EXPECT_EQ(Pool::SpawnedCount("EarthquakeEffect"), 1);
    EXPECT_EQ(Audio::PlayCount("earthquake"), 1);
    EXPECT_EQ(haptics->Count(HapticType::MediumImpact), 1);
    // Just past the effect's two seconds, by when it has gone back to the pool.
    StepSeconds(2.1);
    EXPECT_EQ(Pool::SpawnedCount("EarthquakeEffect"), 0);
}

}  // namespace
