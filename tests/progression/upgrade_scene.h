// Upgrade records made for a test, and a running world with the hub, the currency, a world
// manager and an upgrade manager holding such records.
#pragma once

#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "core/upgrade.h"
#include "platform/engine/object.h"
#include "platform/store/prefs.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"
#include "support/world_fixture.h"

#include <string>
#include <vector>

/// An upgrade named `name` (its English name too), opening in `world`, with unlock steps at
/// `startLevels` (exponent 1.1 on both curves) and an overall cap of `maxLevel`.
inline Upgrade MakeUpgrade(const std::string& name, int world, double costStart,
                           std::vector<int> startLevels = {0, 10, 20, 30, 40, 50},
                           int maxLevel = 60, double rewardStart = 2) {
    Upgrade upgrade;
    upgrade.name = name;
    upgrade.nameStrEn = name;
    upgrade.unlockedAtWorld = world;
    upgrade.gradualUnlock.cost_startValue = costStart;
    upgrade.gradualUnlock.reward_startValue = rewardStart;
    upgrade.gradualUnlock.maxLevel = maxLevel;
    for (int start : startLevels)
        upgrade.gradualUnlock.unlockSteps.emplace_back(start, 1.1, 1.1);
    upgrade.gradualUnlock.level = 0;
    return upgrade;
}

class UpgradeScene : public WorldFixture {
protected:
    UpgradeScene() {
        Object* root = Object::Create("Managers");
        hub = root->AddComponent<GameEventsManager>();
        currency = root->AddComponent<PlayerCurrency>();
        worlds = root->AddComponent<WorldManager>();
        manager = root->AddComponent<UpgradeManager>();
        manager->buttonValue_upgrade = MakeUpgrade("Button", 0, 10, {0, 25, 50}, 150, 2);
        manager->mole_upgrade = MakeUpgrade("Mole", 2, 5000);
        manager->hammer_upgrade = MakeUpgrade("Hammer", 0, 60);
        manager->earthquake_upgrade = MakeUpgrade("Earthquake", 1, 1500);
        manager->dynamite_upgrade = MakeUpgrade("Dynamite", 0, 40);
        manager->bomber_upgrade = MakeUpgrade("Bomber", 3, 50000);
        manager->diamond_upgrade = MakeUpgrade("Diamond", 0, 25);
        manager->specialchest_upgrade = MakeUpgrade("Chest", 0, 15);
        // What the upgrades buy exists, as in the game.
        for (const ObjectTemplate* delivered :
             {&manager->diamond, &manager->specialChest, &manager->dynamiteRunner,
              &manager->hammerRunner, &manager->moleRunner, &manager->bomberRunner}) {
            const std::string name = delivered->name;
            if (!Pool::HasTemplate(name))
                Pool::RegisterTemplate(name, [name] { return Object::Create(name); });
        }
    }

    /// The upgrade lesson done (free upgrades may be offered).
    static void FinishUpgradeLesson() { Prefs::SetInt("UPGRADES_OB", 1); }

    /// Stores a level for the upgrade named `name`, read by Initialize.
    static void StoreLevel(const std::string& name, int level) {
        Prefs::SetInt(name + "_UPGRADE_LEVEL", level);
    }

    GameEventsManager* hub;
    PlayerCurrency* currency;
    WorldManager* worlds;
    UpgradeManager* manager;
};
