// A running world with the hub, the currency, an upgrade manager holding the game's upgrades
// (its button value upgrade sets which worlds are open), scripted analytics and haptics, and
// helpers that build a world manager and a companion manager the way a scene does: on an
// inactive object, filled in, then woken.
#pragma once

#include "core/game_events_manager.h"
#include "core/player_currency.h"
#include "platform/engine/object.h"
#include "platform/services/services.h"
#include "progression/companion_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/world_manager.h"
#include "support/services/scripted_analytics_service.h"
#include "support/services/scripted_haptic_service.h"
#include "support/world_fixture.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

/// `count` worlds in order, world i opening at button level `levelsApart` × i.
inline std::vector<WorldData> MakeWorlds(int count, int levelsApart = 25) {
    std::vector<WorldData> worlds;
    for (int i = 0; i < count; ++i) {
        WorldData world;
        world.name = fmt::format("World{}", i);
        world.worldOrder = i;
        world.requiredLevelToUnlock = i * levelsApart;
        world.groundColor = {0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f};
        world.horizonColor = {0.2f, 0.1f * static_cast<float>(i), 0.3f, 1.0f};
        world.bottomColor = {0.3f, 0.2f, 0.1f * static_cast<float>(i), 1.0f};
        world.fogColor = {0.4f, 0.4f, 0.1f * static_cast<float>(i), 1.0f};
        world.SetPipeColors({1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
        worlds.push_back(world);
    }
    return worlds;
}

class WorldsScene : public WorldFixture {
protected:
    WorldsScene() {
        auto scriptedAnalytics = std::make_unique<ScriptedAnalyticsService>();
        analytics = scriptedAnalytics.get();
        Services::SetAnalytics(std::move(scriptedAnalytics));
        auto scriptedHaptics = std::make_unique<ScriptedHapticService>();
        haptics = scriptedHaptics.get();
        Services::SetHaptics(std::move(scriptedHaptics));
        Object* root = Object::Create("Managers");
        hub = root->AddComponent<GameEventsManager>();
        currency = root->AddComponent<PlayerCurrency>();
        upgrades = root->AddComponent<UpgradeManager>();
    }
    ~WorldsScene() override { Services::Reset(); }

    /// A world manager holding `list` (the game's worlds when empty), started in the stored
    /// world.
    WorldManager* BuildWorlds(std::vector<WorldData> list = {}) {
        Object* object = Object::Create("Worlds");
        object->SetActive(false);
        WorldManager* manager = object->AddComponent<WorldManager>();
        if (!list.empty()) manager->allWorldData = std::move(list);
        object->SetActive(true);
        return manager;
    }

    /// A companion manager with the game's two companions, each embodied by a hidden object.
    CompanionManager* BuildCompanions() {
        Object* object = Object::Create("Companions");
        object->SetActive(false);
        CompanionManager* manager = object->AddComponent<CompanionManager>();
        for (CompanionEntry& entry : manager->allCompanions)
            entry.relatedObject = Object::Create(std::string(ToString(entry.data.Type)));
        object->SetActive(true);
        return manager;
    }

    void SetButtonLevel(int level) { upgrades->ButtonValueUpgrade()->level() = level; }

    /// Design events sent with that name, by value.
    std::vector<double> Sent(const std::string& name) const {
        std::vector<double> values;
        for (const auto& event : analytics->designEvents) {
            if (event.name == name) values.push_back(event.value);
        }
        return values;
    }

    ScriptedAnalyticsService* analytics = nullptr;
    ScriptedHapticService* haptics = nullptr;
    GameEventsManager* hub = nullptr;
    PlayerCurrency* currency = nullptr;
    UpgradeManager* upgrades = nullptr;
};
