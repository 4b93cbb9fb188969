#include "liveops/reset_progress.h"

#include "goals/mission_manager.h"
#include "liveops/game_notification_manager.h"
#include "liveops/notification_switches.h"
#include "monetisation/ads_manager.h"
#include "monetisation/purchase_manager.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "platform/store/backups.h"
#include "platform/store/data_folder.h"
#include "platform/store/portable_save.h"
#include "platform/store/prefs.h"
#include "ui/settings_manager.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

/// The purchase records, kept as they stand: money paid is not progress. A purchase still on
/// its way to the balances arrives in the new game, and one the store delivers again after the
/// reset is not paid twice; the purchase manager, which outlives the reset, remembers the same.
constexpr std::array<std::string_view, 2> kKeptRecords{
    PurchaseManager::PENDING_PURCHASE_GRANTS,
    PurchaseManager::GRANTED_PURCHASE_TRANSACTIONS,
};

/// What the game itself writes into the data folder besides its store and lock, relative to
/// the folder: the mission saves, the services' event files and the portable save. A player may
/// point the game at a folder of their own; nothing else in it is touched.
std::vector<std::filesystem::path> GameFiles() {
    const ServiceSettings& services = Services::Settings();
    return {MissionManager::MissionSave::MissionsPath().filename(),
            MissionManager::MissionSave::AdMissionsPath().filename(),
            services.analytics.eventsFile,
            services.attribution.eventsFile,
            PortableSave::kWindowFile,
            PortableSave::kStagedImport};
}

/// Whether `name` is what a write of `file` leaves when cut short, or `file` moved aside as
/// damaged.
bool LeftBy(const std::string& name, const std::string& file) {
    return name.starts_with(file + ".tmp-") || name.starts_with(file + ".damaged-");
}

/// Deletes the files (never a folder) of `folder` whose names `picked` holds true for, with one
/// error line for each that cannot go. A folder that is not there holds nothing to delete.
void DeleteFilesIn(const std::filesystem::path& folder,
                   const std::function<bool(const std::string&)>& picked) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        if (error != std::errc::no_such_file_or_directory)
            Log::Error("ResetProgress: cannot list {} ({})", folder.string(), error.message());
        return;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        if (!picked(entry.path().filename().string()) ||
            std::filesystem::is_directory(entry.symlink_status(error)))
            continue;
        std::filesystem::remove(entry.path(), error);
        if (error)
            Log::Error("ResetProgress: cannot delete {} ({})", entry.path().string(),
                       error.message());
    }
}

/// Deletes the game's files in `folder`: those listed above with what their interrupted writes
/// and damaged copies left, the backups, and the store's damaged copies (the store itself is
/// emptied through its own door, never under the open database's feet). A listed file whose
/// path leads outside the folder is left alone.
void DeleteGameFiles(const std::filesystem::path& folder) {
    for (const std::filesystem::path& file : GameFiles()) {
        const std::filesystem::path relative = file.lexically_normal();
        if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") continue;
        const std::string name = relative.filename().string();
        DeleteFilesIn((folder / relative).parent_path(), [&name](const std::string& found) {
            return found == name || LeftBy(found, name);
        });
    }
    Backups::RemoveAll(folder);
    const std::string store(Prefs::kFileName);
    DeleteFilesIn(folder, [&store](const std::string& found) {
        return found.starts_with(store + ".damaged-");
    });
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
    std::array<std::optional<std::string>, kKeptRecords.size()> records;
    for (size_t i = 0; i < kKeptRecords.size(); ++i) {
        if (Prefs::HasKey(kKeptRecords[i])) records[i] = Prefs::GetString(kKeptRecords[i], "");
    }
    Prefs::DeleteAll();
    MissionManager::MissionSave::ClearSave();
    DeleteGameFiles(DataFolder::Current());
    for (size_t i = 0; i < kKept.size(); ++i)
        Prefs::SetInt(kKept[i].key, values[i]);
    for (size_t i = 0; i < kKeptRecords.size(); ++i) {
        if (records[i]) Prefs::SetString(kKeptRecords[i], *records[i]);
    }
    Prefs::Save();
    Log::Info("ResetProgress: every piece of progress is gone; the game starts as new");
}
