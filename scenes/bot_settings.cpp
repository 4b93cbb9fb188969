#include "scenes/bot_settings.h"

#include "ui/settings_manager.h"

void BotSettings::WriteSummary(nlohmann::json& summary) {
    summary["settings"] = {{"haptics", SettingsManager::HapticsStatus() ? 1 : 0},
                           {"sound", SettingsManager::VolumeStatus() ? 1 : 0}};
}
