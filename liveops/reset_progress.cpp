#include "liveops/reset_progress.h"

#include "goals/mission_manager.h"
#include "liveops/game_notification_manager.h"
#include "liveops/notification_switches.h"
#include "monetisation/ads_manager.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/folder_lock.h"
#include "platform/store/prefs.h"
#include "ui/settings_manager.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

/// The kept keys with their defaults.
struct Kept {
    std::string_view key;
    int defaultValue;
};
constexpr std::array<Kept, 3> kKept{{
    {SettingsManager::HAPTICS_STATUS, 1},
    {SettingsManager::VOLUME_STATUS, 1},
    {AdsManager::ADS_REMOVED, 0},
}};

/// The files the wipe leaves: the lock the game holds, and the store (emptied through its own
/// door, never under the open database's feet) with its journals.
bool KeptFile(const std::string& name) {
    const std::string store(Prefs::kFileName);
    return name == FolderLock::kFileName || name == store || name == store + "-wal" ||
           name == store + "-shm" || name == store + "-journal";
}

void DeleteOtherFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        Log::Error("ResetProgress: cannot list {} ({})", folder.string(), error.message());
        return;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        if (KeptFile(entry.path().filename().string())) continue;
        std::filesystem::remove_all(entry.path(), error);
        if (error)
            Log::Error("ResetProgress: cannot delete {} ({})", entry.path().string(),
                       error.message());
    }
}

}  // namespace

void ResetProgress::Start() {
    StartRoutine(ResetAndReload());
}

Routine ResetProgress::ResetAndReload() {
    co_await WaitForSecondsRealtime(waitSeconds);
    WipeProgress();
    SceneManager::LoadScene(GAME_SCENE_INDEX);
}

void ResetProgress::WipeProgress() {
    // Reminders of the old game would call the player back to progress that is gone.
    if (GameNotificationManager* notifications = GameNotificationManager::Active()) {
        for (const NotificationSwitches::Entry& entry : NotificationSwitches::All())
            notifications->CancelPending(entry.kind);
    }
    std::array<int, kKept.size()> values{};
    for (size_t i = 0; i < kKept.size(); ++i)
        values[i] = Prefs::GetInt(kKept[i].key, kKept[i].defaultValue) == 1 ? 1 : 0;
    Prefs::DeleteAll();
    MissionManager::MissionSave::ClearSave();
    DeleteOtherFiles(DataFolder::Current());
    for (size_t i = 0; i < kKept.size(); ++i)
        Prefs::SetInt(kKept[i].key, values[i]);
    Prefs::Save();
    Log::Info("ResetProgress: every piece of progress is gone; the game starts as new");
}
