/*
 * Reads each switch when the summary is written and stores it as the number 1 or 0, not as a JSON
 * boolean.
 */
#include "scenes/bot_settings.h"

#include "liveops/notification_switches.h"
#include "ui/settings_manager.h"

#include <string>

void BotSettings::WriteSummary(nlohmann::json& summary) {
    // Made an object at once, so an empty list gives {} and not null.
    nlohmann::json reminders = nlohmann::json::object();
    for (const NotificationSwitches::Entry& entry : NotificationSwitches::All())
        reminders[std::string(entry.row)] = NotificationSwitches::IsOn(entry.kind) ? 1 : 0;
    summary["settings"] = {{"haptics", SettingsManager::HapticsStatus() ? 1 : 0},
                           {"sound", SettingsManager::VolumeStatus() ? 1 : 0},
                           {"reminders", reminders}};
}
