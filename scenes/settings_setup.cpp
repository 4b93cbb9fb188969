/*
 * Adds a switch to the settings window for each entry of NotificationSwitches, which holds the
 * state the callbacks read and set. Then it puts DesktopHotkeys on the level manager's object and
 * gives it four main-screen buttons. Without a settings window only the switches are skipped.
 */
#include "scenes/settings_setup.h"

#include "core/level_manager.h"
#include "liveops/notification_switches.h"
#include "platform/engine/object.h"
#include "platform/localization/localization.h"
#include "scenes/game_scene.h"
#include "ui/desktop_hotkeys.h"
#include "ui/settings_manager.h"

#include <string>

void SettingsSetup::Build(GameSceneParts& parts) {
    if (SettingsManager* settings = SettingsManager::Active()) {
        for (const NotificationSwitches::Entry& entry : NotificationSwitches::All()) {
            // Copied so that the callbacks do not refer to the loop's entry after Build has
            // returned.
            const NotificationSwitches::Kind kind = entry.kind;
            settings->AddSwitch(
                std::string(entry.row), Localization::Get(entry.phrase, entry.caption),
                [kind] { return NotificationSwitches::IsOn(kind); },
                [kind](bool on) { NotificationSwitches::Set(kind, on); });
        }
    }
    DesktopHotkeys* keys = parts.table.levels->gameObject()->AddComponent<DesktopHotkeys>();
    keys->upgradesButton = parts.hud.upgradesButton;
    keys->companionsButton = parts.hud.companionsButton;
    keys->mapButton = parts.hud.mapButton;
    keys->storeButton = parts.hud.storeButton;
}
