#include "scenes/designer_data_reload.h"

#include "core/data_path.h"
#include "core/game_data.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "progression/upgrade_manager.h"

void DesignerDataReload::Attach(World& world) {
    world.AddEndOfFrameHook([] {
        if (Input::GetKeyDown(Key::F5)) Reload(GameDataFolder());
    });
}

bool DesignerDataReload::Reload(const std::filesystem::path& folder) {
    if (!GameData::ReloadUpgrades(folder)) return false;
    if (UpgradeManager* upgrades = UpgradeManager::Active())
        upgrades->TakeCurves(GameData::Upgrades());
    Log::Info(
        "Reloaded {}: the upgrades' costs, rewards and level caps apply now; the other "
        "files at the next start",
        (folder / "upgrades.json").string());
    return true;
}
