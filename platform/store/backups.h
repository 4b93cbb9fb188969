// Rolling backups of the data folder's progress: the store and the save files, copied into
// backups/backup-NNNNNN/ with a manifest that gives each copy's size and CRC-32, the last five
// kept. At start a damaged store or save file is put back from the newest backup holding a good
// copy of it, the damaged one kept beside it for a look.
//
// Index: [Making] [Reading] [Restoring] [Removing]
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A save file of the data folder that the backups keep, with the check that tells its bytes
/// whole (none: any bytes are).
struct SavedFile {
    std::string name;
    std::function<bool(std::string_view bytes, std::string& why)> check;
};

/// One backup whose every copy matches its manifest.
struct BackupInfo {
    std::filesystem::path folder;
    /// When it was made, milliseconds since 1970 (UTC, the device's clock).
    int64_t madeUnixMs = 0;
    /// The names of the files it holds ("prefs.db" for the store).
    std::vector<std::string> files;
};

class Backups {
public:
    /// Backups kept; making one more drops the oldest.
    static constexpr size_t kKept = 5;
    /// The store's file in the data folder and in each backup.
    static constexpr std::string_view kStoreFile = "prefs.db";

    /// `dataFolder`/"backups".
    static std::filesystem::path FolderOf(const std::filesystem::path& dataFolder);
    /// Backs up the store (committing the open store first) and those of `files` that are in
    /// `dataFolder` and whole; then drops the oldest beyond kKept. The new backup's folder, or
    /// nothing after one error line (no half backup is left).
    static std::optional<std::filesystem::path> Make(const std::filesystem::path& dataFolder,
                                                     const std::vector<SavedFile>& files);
    /// The backups whose copies all match their manifests, newest first.
    static std::vector<BackupInfo> Good(const std::filesystem::path& dataFolder);
    /// At start, before the store opens: puts a damaged store or save file back from the newest
    /// good backup holding a good copy of it (one line each: which backup, how old), the damaged
    /// one moved aside. Without one, the file is left to its reader. The number put back.
    static int RestoreDamaged(const std::filesystem::path& dataFolder,
                              const std::vector<SavedFile>& files);
    /// Deletes every backup made in `dataFolder` (and what an interrupted one left), then the
    /// backups folder itself once nothing else is in it: anything else there is not the game's.
    /// One error line for each that cannot be deleted.
    static void RemoveAll(const std::filesystem::path& dataFolder);
};
