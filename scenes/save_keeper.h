// Nothing lost: the rolling backups of the player's progress (the store and the mission files)
// at most once an hour of play and on quit, the restore of a damaged one at start, and the
// export and import of the whole progress as one portable file.
//
// The portable file is JSON: {"format": "quibbet-save", "version": 1, "crc32": the CRC-32 of
// the payload's compact text, "payload": {"store": [[key, "int" | "float" | "string", value],
// ...], "files": {"missions.save": Base64, ...}}}. An import checks all of it before it
// replaces anything and backs up what it replaces.
#pragma once

#include "platform/store/backups.h"
#include "platform/store/portable_save.h"

#include <filesystem>
#include <string>
#include <vector>

class World;

class SaveKeeper {
public:
    /// Seconds of play between two backups.
    static constexpr double kBackupEverySeconds = 3600.0;
    static constexpr std::string_view kFormat = "quibbet-save";
    /// The newest format this game writes and reads.
    static constexpr int kVersion = 1;
    static constexpr std::string_view kWindowFile = PortableSave::kWindowFile;
    static constexpr std::string_view kStagedImport = PortableSave::kStagedImport;

    /// The save files of the data folder besides the store, with the checks of their bytes.
    static std::vector<SavedFile> Files();
    /// At start, before the store opens: a damaged store or mission file is put back from the
    /// newest good backup.
    static int RestoreAtStart(const std::filesystem::path& dataFolder);
    /// Once the store of `dataFolder` is open, before the game reads it: applies an import
    /// staged in the last run; then makes the backups while `world` runs, after every hour of
    /// play and when it quits.
    static void Attach(World& world, const std::filesystem::path& dataFolder);

    /// Writes the open store and the save files of `dataFolder` to `file`; false with the reason.
    static bool Export(const std::filesystem::path& dataFolder, const std::filesystem::path& file,
                       std::string& why);
    /// Replaces the open store and the save files of `dataFolder` with those in `file`, after
    /// checking all of it and backing up what is there; false with the reason, nothing changed.
    static bool Import(const std::filesystem::path& dataFolder, const std::filesystem::path& file,
                       std::string& why);
    /// Whether `file` is a whole save this game can import (reads and checks all of it, changes
    /// nothing); false with the reason.
    static bool CheckImport(const std::filesystem::path& file, std::string& why);
    /// Checks `file` and keeps a copy of it in `dataFolder` to be imported at the next start;
    /// false with the reason, nothing staged.
    static bool StageImport(const std::filesystem::path& dataFolder,
                            const std::filesystem::path& file, std::string& why);
    /// The settings window's "Export save" and "Import save" rows: to and from kWindowFile in the
    /// data folder, the row's caption saying where and how it went. An import loads at the next
    /// start.
    static void AddSettingsRows();
    static void ExportFromWindow();
    static void ImportFromWindow();
    /// The command-line forms (--export-save, --import-save): open the store of `dataFolder`, do
    /// it, close it, one line on the outcome; the exit status (0, or 2 when refused).
    static int ExportCommand(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& file);
    static int ImportCommand(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& file);

    /// Seconds of play since the last backup.
    double playedSinceBackup = 0.0;
    /// Backups this run made.
    int made = 0;
    std::filesystem::path folder;

private:
    void Tick(double seconds);
    void Backup();
};
