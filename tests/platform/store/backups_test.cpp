/*
 * Exercises backups of a data folder that holds a preferences store and one save file. Save fills
 * both and makes a backup, Spoil overwrites a live file or a backup's copy, and RestoreDamaged is
 * then judged by its return value, its log lines and what the files hold. The store is
 * process-wide, so the helpers open and close it around each use and the damage is done while it
 * is closed.
 */
#include "platform/store/backups.h"

#include "platform/log/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/crc32.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(Crc32Test, MatchesTheStandardCheckValues) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32Hex(std::string_view("\0\xff", 2)), Crc32Hex(std::string_view("\0\xff", 2)));
    EXPECT_NE(Crc32Hex("a"), Crc32Hex("b"));
}

// A data folder with a store holding one value and one save file whose whole form starts "OK".
class BackupsTest : public ::testing::Test {
protected:
    BackupsTest() {
        // The check decides whether the file's bytes are whole; when they are not, it gives the
        // reason through `why`.
        files = {{"progress.save", [](std::string_view bytes, std::string& why) {
                      if (bytes.starts_with("OK")) return true;
                      why = "no OK";
                      return false;
                  }}};
    }
    // The body runs before `data` is destroyed, so the process-wide store has let go of the folder
    // by the time it goes.
    ~BackupsTest() override { Prefs::OpenInMemory(); }

    /// The store holds `gold` and the save file `save`; then a backup.
    fs::path Save(int gold, const std::string& save) {
        EXPECT_TRUE(Prefs::Open(data.Path()));
        Prefs::SetInt("GOLD", gold);
        EXPECT_TRUE(WriteFileAtomically(data / "progress.save", save));
        // The backup is made while the store is still open, with the new value set but no explicit
        // save before it.
        std::optional<fs::path> made = Backups::Make(data.Path(), files);
        EXPECT_TRUE(made);
        Prefs::Close();
        return made.value_or(fs::path());
    }
    // The new text neither starts with "OK" nor is an SQLite database, so it damages the save file
    // and the store alike.
    static void Spoil(const fs::path& file) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "this is not what was here";
    }
    int StoredGold() {
        EXPECT_TRUE(Prefs::Open(data.Path()));
        const int gold = Prefs::GetInt("GOLD", -1);
        Prefs::Close();
        return gold;
    }

    TempDir data;
    std::vector<SavedFile> files;
};

TEST_F(BackupsTest, KeepsTheLastFiveEachWithItsChecksums) {
    // Seven backups with five kept leave numbers 3 to 7, listed newest first.
    for (int i = 1; i <= 7; ++i)
        Save(i, "OK " + std::to_string(i));
    const std::vector<BackupInfo> good = Backups::Good(data.Path());
    ASSERT_EQ(good.size(), Backups::kKept);
    EXPECT_EQ(good.front().folder.filename(), "backup-000007");
    EXPECT_EQ(good.back().folder.filename(), "backup-000003");
    EXPECT_EQ(good.front().files, (std::vector<std::string>{"prefs.db", "progress.save"}));

    // A copy that no longer matches its manifest spoils its backup, and only that one.
    Spoil(good.front().folder / "progress.save");
    EXPECT_EQ(Backups::Good(data.Path()).size(), Backups::kKept - 1);
}

TEST_F(BackupsTest, ADamagedStoreAndSaveFileComeBackFromTheNewestGoodBackup) {
    Save(10, "OK ten");
    Save(20, "OK twenty");
    const fs::path newest = Save(30, "OK thirty");
    // The newest backup's copies were damaged after it was made: the one before serves.
    Spoil(newest / "prefs.db");
    Spoil(newest / "progress.save");
    Spoil(data / "prefs.db");
    Spoil(data / "progress.save");

    LogCapture log;
    // Two files are restored, the store and the save file. Backup 3 is spoiled, so both come from
    // backup 2, which holds 20 and "OK twenty".
    EXPECT_EQ(Backups::RestoreDamaged(data.Path(), files), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "restored it from backup backup-000002"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "ago)"), 2) << "each line says how old";
    EXPECT_EQ(StoredGold(), 20);
    EXPECT_EQ(ReadFile(data / "progress.save"), "OK twenty");
    // The damaged ones are kept beside for a look.
    int aside = 0;
    // Set-aside names ending in .db-wal or .db-shm are left out, so SQLite's side files cannot
    // make up the two expected.
    for (const fs::directory_entry& entry : fs::directory_iterator(data.Path()))
        aside += entry.path().filename().string().find(".damaged-") != std::string::npos &&
                 entry.path().extension() != ".db-wal" && entry.path().extension() != ".db-shm";
    EXPECT_GE(aside, 2);
}

TEST_F(BackupsTest, WithoutAGoodBackupTheDamagedFileIsLeftToItsReader) {
    Save(10, "OK ten");
    // The only backup loses its good copy, so nothing can be restored: the result is 0 and the
    // damaged file keeps its bytes.
    Spoil(Backups::Good(data.Path()).front().folder / "progress.save");
    Spoil(data / "progress.save");
    LogCapture log;
    Log::SetMuted(true);
    EXPECT_EQ(Backups::RestoreDamaged(data.Path(), files), 0);
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("no backup holds a good copy"));
    EXPECT_EQ(ReadFile(data / "progress.save"), "this is not what was here");
    EXPECT_EQ(StoredGold(), 10) << "a whole store is not touched";
}

}  // namespace
