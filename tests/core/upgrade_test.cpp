/*
 * Exercises a single upgrade's record: its level cap per world, its status, what it stores, its
 * price and its place in the panel. The upgrades come from the scene's MakeUpgrade, and the tests
 * then set the level or the current world directly. The expected figures are worked out by hand or
 * with std::pow, apart from the code under test.
 */
#include "core/upgrade.h"
#include "progression/upgrade_scene.h"

#include "platform/store/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class UpgradeRecord : public UpgradeScene {};

TEST_F(UpgradeRecord, EachWorldCapsTheLevelWhereTheNextWorldsStepBegins) {
    Upgrade upgrade = MakeUpgrade("Steps", 0, 10, {1, 10, 25}, 40);
    upgrade.level() = 3;
    EXPECT_EQ(upgrade.GetMaxLevelForWorld(0), 10);
    EXPECT_EQ(upgrade.GetMaxLevelForWorld(1), 25);
    EXPECT_EQ(upgrade.GetMaxLevelForWorld(2), 40);  // 2 + 1 is not below 3 steps
    EXPECT_EQ(upgrade.GetMaxLevelForWorld(7), 40);

    Upgrade later = MakeUpgrade("Later", 2, 10, {0, 10, 20, 30, 40, 50});
    // Steps are counted from the opening world, so world 4 reads entry 4 + 1 - 2 = 3, which is 30.
    // At world 5 the sum 5 + 1 is not below the 6 steps, and the overall maximum of 60 applies.
    EXPECT_EQ(later.GetMaxLevelForWorld(2), 10);
    EXPECT_EQ(later.GetMaxLevelForWorld(4), 30);
    EXPECT_EQ(later.GetMaxLevelForWorld(5), 60);
}

TEST_F(UpgradeRecord, StatusFollowsTheWorldAndTheCaps) {
    struct Case {
        int unlockedAtWorld;
        int level;
        int world;
        UpgradeStatus status;
    };
    // Before its opening world an upgrade at level 0 is Locked, while one with levels already
    // gained is Unavailable. Max depends on the world: level 10 is the cap in world 2 but leaves
    // room again in world 3.
    const Case cases[] = {
        {2, 0, 0, UpgradeStatus::Locked},      {2, 0, 1, UpgradeStatus::Locked},
        {2, 4, 1, UpgradeStatus::Unavailable}, {2, 4, 2, UpgradeStatus::Available},
        {2, 10, 2, UpgradeStatus::Max},        {2, 10, 3, UpgradeStatus::Available},
        {0, 9, 0, UpgradeStatus::Available},   {0, 10, 0, UpgradeStatus::Max},
        {0, 60, 5, UpgradeStatus::Max},        {0, 59, 5, UpgradeStatus::Available},
    };
    for (const Case& c : cases) {
        Upgrade upgrade = MakeUpgrade("U", c.unlockedAtWorld, 10);
        upgrade.level() = c.level;
        worlds->lastLoadedWorldIndex = c.world;
        EXPECT_EQ(upgrade.GetUpgradeStatus(), c.status)
            << "opens " << c.unlockedAtWorld << ", level " << c.level << ", world " << c.world;
        EXPECT_EQ(upgrade.IsMax(), c.status == UpgradeStatus::Max);
    }
}

TEST_F(UpgradeRecord, LevelAndReadyFlagAreStoredUnderTheEnglishName) {
    Upgrade upgrade;
    upgrade.name_phrase = "upgrade_special_chest_name";
    EXPECT_EQ(upgrade.titleEn(), "Special Chest");
    // The keys start with the English title, so changing that text would cut players off from
    // their stored levels.
    Prefs::SetInt("Special Chest_UPGRADE_LEVEL", 7);
    Prefs::SetInt("Special Chest_UPGRADE_READYTOUPGRADE", 1);
    int readyNotices = 0;
    upgrade.onReadyToUpgrade.Subscribe(this, [&] { ++readyNotices; });
    upgrade.nameStr = "stale";

    upgrade.Load();
    EXPECT_EQ(upgrade.level(), 7);
    EXPECT_TRUE(upgrade.ReadyToUpgrade);
    // Loading a stored ready flag notifies the listeners too, which accounts for the first notice.
    EXPECT_EQ(readyNotices, 1);
    EXPECT_EQ(upgrade.nameStr, "null");

    upgrade.UpdateUpgradeStatus(false);
    upgrade.level() = 8;
    EXPECT_EQ(Prefs::GetInt("Special Chest_UPGRADE_LEVEL"), 7);  // not stored before Save
    upgrade.Save();
    EXPECT_EQ(Prefs::GetInt("Special Chest_UPGRADE_LEVEL"), 8);
    EXPECT_EQ(Prefs::GetInt("Special Chest_UPGRADE_READYTOUPGRADE"), 0);
    // The first call turns the flag from false to true and gives the second notice. The repeat
    // changes nothing, so the count stays at 2.
    upgrade.UpdateUpgradeStatus(true);
    upgrade.UpdateUpgradeStatus(true);
    EXPECT_EQ(readyNotices, 2);
}

TEST_F(UpgradeRecord, ACopyStartsWithoutTheOriginalsListeners) {
    Upgrade original = MakeUpgrade("U", 0, 10);
    int notices = 0;
    original.onReadyToUpgrade.Subscribe(this, [&] { ++notices; });
    Upgrade copy = original;
    copy.UpdateUpgradeStatus(true);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(copy.onReadyToUpgrade.ListenerCount(), 0);
}

TEST_F(UpgradeRecord, ThePriceScalesTheCostFactorByTheButtonValueAtTheSameLevel) {
    manager->buttonValue_upgrade = MakeUpgrade("Button", 0, 10, {0}, 150, 3);
    Upgrade upgrade = MakeUpgrade("U", 0, 20, {0});
    upgrade.level() = 2;
    // Each level raises the figure to the power 1.1. At level 2 the cost is 20^1.21, about 37.5,
    // and the button value is 3^1.21, about 3.78, which makes a price near 142.
    const double cost = std::pow(std::pow(20.0, 1.1), 1.1);
    const double button = std::pow(std::pow(3.0, 1.1), 1.1);
    EXPECT_NEAR(upgrade.GetCostWithButtonValue().ToDouble(), cost * button, 1e-6 * cost * button);
    // The total covers the levels already bought, 0 and 1, without the button value: 20 + 27,
    // about 47.
    EXPECT_NEAR(upgrade.GetTotalCostUntilCurrent().ToDouble(), 20.0 + std::pow(20.0, 1.1), 1e-6);
}

TEST_F(UpgradeRecord, ThePanelOrderIsWorldThenCostThenReward) {
    Upgrade a = MakeUpgrade("a", 1, 10, {0}, 60, 1);
    Upgrade b = MakeUpgrade("b", 0, 50, {0}, 60, 9);
    Upgrade c = MakeUpgrade("c", 0, 50, {0}, 60, 2);
    Upgrade d = MakeUpgrade("d", 0, 20, {0}, 60, 5);
    std::vector<Upgrade*> order{&a, &b, &c, &d};
    std::sort(order.begin(), order.end(), UpgradeComparer());
    // World decides first, so a comes last although its cost of 10 is the lowest. Then d leads
    // with cost 20 against 50, and c precedes b with reward 2 against 9.
    EXPECT_EQ(order, (std::vector<Upgrade*>{&d, &c, &b, &a}));
    // std::sort needs an ordering in which no element comes before itself.
    EXPECT_EQ(UpgradeComparer::Compare(b, b), 0);
}

}  // namespace
