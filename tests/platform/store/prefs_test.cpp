/*
 * Tests the process-wide key-value store through its three states: in memory, backed by a file,
 * and running from memory because the file cannot be written. What reached the disk is checked by
 * closing and reopening the store or by reading the file over a separate SQLite connection. Time
 * is passed in through Tick, so the write interval is tested without waiting. Damage, a killed
 * process and lost permissions are produced for real in temporary folders, and log captures check
 * that each trouble is reported once.
 */
#include "platform/store/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "support/temp_dir.h"

namespace {

// Reads the file through a connection of its own, as a later run of the game would.
class SecondConnection {
public:
    // Read-only access creates no file, so the store must have been opened before this connection
    // is made.
    explicit SecondConnection(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~SecondConnection() { sqlite3_close_v2(db); }

    /// The stored value as text, or nothing when the key has no row.
    std::optional<std::string> Value(std::string_view key) {
        return First("SELECT value FROM prefs WHERE key = ?1", key);
    }
    // Gives the first column of the first row, nothing when there is no row, and "error" when the
    // statement does not compile. An SQL NULL reads as an empty string. For a statement without a
    // parameter the bind fails and its result is ignored, which is how the integrity check runs
    // through here.
    std::optional<std::string> First(const char* sql, std::string_view key = {}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return "error";
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::optional<std::string> result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* db = nullptr;
};

class PrefsFile : public testing::Test {
protected:
    // Runs before `dir` is destroyed, so the shared store no longer uses the folder and the next
    // test does not inherit this one's file.
    void TearDown() override { Prefs::OpenInMemory(); }
    std::filesystem::path File() const { return dir / "prefs.db"; }
    // Close writes what is pending, so values read afterwards must have come from the file.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir.Path()));
    }
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir dir;
};

TEST(Prefs, ReadsEachTypeAsStoredAndOtherTypesAsTheDefault) {
    Prefs::OpenInMemory();
    Prefs::SetInt("PLAYER_BUTTON_LEVEL", 7);
    Prefs::SetFloat("PLAYER_GOLD_BALANCE_coeff", 1.5f);
    Prefs::SetString("LANGUAGE", "fr");
    EXPECT_EQ(Prefs::GetInt("PLAYER_BUTTON_LEVEL"), 7);
    EXPECT_EQ(Prefs::GetFloat("PLAYER_GOLD_BALANCE_coeff"), 1.5f);
    EXPECT_EQ(Prefs::GetString("LANGUAGE"), "fr");

    // Nothing is converted between types: the float 1.5 read as an int gives the default -1, not
    // 1.
    EXPECT_EQ(Prefs::GetInt("PLAYER_GOLD_BALANCE_coeff", -1), -1);
    EXPECT_EQ(Prefs::GetInt("LANGUAGE", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("PLAYER_BUTTON_LEVEL", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("PLAYER_BUTTON_LEVEL", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("NEVER_WRITTEN", 3), 3);
    EXPECT_EQ(Prefs::GetString("NEVER_WRITTEN"), "");

    // A later write of another type replaces the type too.
    Prefs::SetString("PLAYER_BUTTON_LEVEL", "eight");
    EXPECT_EQ(Prefs::GetInt("PLAYER_BUTTON_LEVEL", -1), -1);
    EXPECT_EQ(Prefs::GetString("PLAYER_BUTTON_LEVEL"), "eight");

    Prefs::OpenInMemory();
    EXPECT_FALSE(Prefs::HasKey("LANGUAGE"));
}

TEST_F(PrefsFile, ValuesSurviveCloseAndReopenBitForBit) {
    const std::vector<int> ints = {0, -1, INT_MIN, INT_MAX};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // These cover an empty string, which must differ from a missing key, multi-byte UTF-8, a NUL
    // in the middle (3 + 1 + 6 = 10 bytes) and a long value.
    const std::vector<std::string> strings = {
        "", "Mᵗʰ <sprite=0> 1.50K", std::string("nul\0inside", 10), std::string(20000, 'x')};
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    for (size_t i = 0; i < ints.size(); ++i)
        Prefs::SetInt("INT_" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        Prefs::SetFloat("FLOAT_" + std::to_string(i), floats[i]);
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        Prefs::SetString("STRING_" + std::to_string(i), strings[i]);
    }
    Reopen();
    for (size_t i = 0; i < ints.size(); ++i) {
        // The default 42 is not among the stored values, so a lost key cannot pass for a kept one.
        EXPECT_EQ(Prefs::GetInt("INT_" + std::to_string(i), 42), ints[i]);
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        float read = Prefs::GetFloat("FLOAT_" + std::to_string(i), 42.0f);
        // Bits are compared because == would take -0.0 for 0.0 and would never match NaN with
        // itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i])) << i;
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(Prefs::GetString("STRING_" + std::to_string(i), "?"), strings[i]);
    }
}

TEST_F(PrefsFile, DeletionsReachTheFile) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    Prefs::SetInt("GONE", 1);
    Prefs::SetInt("SET_THEN_GONE", 2);
    Prefs::SetInt("GONE_THEN_SET", 3);
    Prefs::Save();
    // All three keys already have rows from the Save above. What follows is one plain deletion,
    // one set then deleted and one deleted then set, all pending together; the last operation on
    // each key must win in the file.
    Prefs::DeleteKey("GONE");
    Prefs::SetInt("SET_THEN_GONE", 20);
    Prefs::DeleteKey("SET_THEN_GONE");
    Prefs::DeleteKey("GONE_THEN_SET");
    Prefs::SetInt("GONE_THEN_SET", 30);
    Prefs::DeleteKey("NEVER_WRITTEN");
    EXPECT_FALSE(Prefs::HasKey("GONE"));
    EXPECT_EQ(Prefs::GetInt("SET_THEN_GONE", -1), -1);
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("GONE"));
    EXPECT_FALSE(Prefs::HasKey("SET_THEN_GONE"));
    EXPECT_EQ(Prefs::GetInt("GONE_THEN_SET"), 30);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("GONE_THEN_SET"));
    // Written after DeleteAll while that is still pending, so the clearing must not take this
    // value with it.
    Prefs::SetString("AFTER_RESET", "kept");
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("GONE_THEN_SET"));
    EXPECT_EQ(Prefs::GetString("AFTER_RESET"), "kept");
}

TEST_F(PrefsFile, ChangesReachTheFileAtMostOnceASecondAndOnEveryCommitPoint) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    SecondConnection disk(File());
    Prefs::Tick(5.0);
    Prefs::SetInt("A", 1);
    EXPECT_EQ(Prefs::GetInt("A"), 1);
    // Half a second after the Tick at 5.0 the change is visible through Prefs but not yet on disk;
    // at 6.0 the full second has passed and it is written.
    Prefs::Tick(5.5);
    EXPECT_EQ(disk.Value("A"), std::nullopt);
    Prefs::Tick(6.0);
    EXPECT_EQ(disk.Value("A"), "1");

    Prefs::SetInt("A", 2);
    // The last write was at 6.0, so at 6.9 just 0.9 seconds have passed and the file still holds
    // 1. Save does not wait for the interval.
    Prefs::Tick(6.9);
    EXPECT_EQ(disk.Value("A"), "1");
    Prefs::Save();
    EXPECT_EQ(disk.Value("A"), "2");

    // After a quiet spell the next change goes out at the next frame.
    Prefs::Tick(30.0);
    Prefs::SetInt("B", 3);
    Prefs::Tick(30.02);
    EXPECT_EQ(disk.Value("B"), "3");
    // The write at 30.02 started a new interval, so at 30.5, 0.48 seconds later, this change is
    // still waiting. OnPause then writes it at once.
    Prefs::SetInt("B", 4);
    Prefs::Tick(30.5);
    EXPECT_EQ(disk.Value("B"), "3");

    Prefs::OnPause();
    EXPECT_EQ(disk.Value("B"), "4");
    Prefs::DeleteKey("B");
    // Close writes a pending deletion too, so the row is gone for the other connection.
    Prefs::Close();
    EXPECT_EQ(disk.Value("B"), std::nullopt);
}

TEST_F(PrefsFile, KilledProcessKeepsEveryCommitWholeAndTheFileIntact) {
    constexpr int keys = 50;
    constexpr int commitsBeforeKill = 20;
    // An SQLite connection must not be carried across a fork, so the parent lets go of any file
    // store first and the child opens its own.
    Prefs::OpenInMemory();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        if (!Prefs::Open(dir.Path())) _exit(1);
        // Commits until killed, so the kill lands at any point of a write.
        for (int commit = 1;; ++commit) {
            // Every key gets the same number before a single Save, so a commit that was written in
            // part would show as keys that disagree.
            for (int k = 0; k < keys; ++k)
                Prefs::SetInt("KEY_" + std::to_string(k), commit);
            Prefs::SetInt("COMMIT", commit);
            Prefs::Save();
            // The number is sent after Save returns, so each number the parent reads stands for a
            // finished commit.
            if (write(pipeEnds[1], &commit, sizeof commit) != sizeof commit) _exit(1);
        }
    }
    // The parent gives up its copy of the write end; otherwise read would never see the end of the
    // pipe if the child died early, and the loop would hang.
    close(pipeEnds[1]);
    int reported = 0;
    while (reported < commitsBeforeKill && read(pipeEnds[0], &reported, sizeof reported) > 0) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own with " << status;
    ASSERT_GE(reported, commitsBeforeKill);

    EXPECT_EQ(SecondConnection(File()).First("PRAGMA integrity_check"), "ok");
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    int commit = Prefs::GetInt("COMMIT", -1);
    // The child goes on committing until the signal lands, so the file may be ahead of the last
    // number read, for example at 23 after 20, but never behind it.
    EXPECT_GE(commit, reported);
    for (int k = 0; k < keys; ++k)
        EXPECT_EQ(Prefs::GetInt("KEY_" + std::to_string(k)), commit);
}

// Each value is a way for the store's path to hold something unusable: bytes that are no database,
// a database with overwritten pages, a sound database whose table has other columns, and a folder
// in place of the file.
enum class Damage { Garbage, BrokenPages, ForeignTable, Folder };

class DamagedPrefsFile : public PrefsFile, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedPrefsFile, IsMovedAsideWithOneErrorLineAndTheStoreStartsEmpty) {
    switch (GetParam()) {
        case Damage::Garbage:
            std::ofstream(File()) << "these bytes were never a database";
            std::ofstream(dir / "prefs.db-wal") << "nor a journal";
            break;
        case Damage::BrokenPages: {
            ASSERT_TRUE(Prefs::Open(dir.Path()));
            // Enough rows to make the file larger than the part overwritten below.
            for (int i = 0; i < 400; ++i)
                Prefs::SetString("K" + std::to_string(i), "v");
            Prefs::Close();
            std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
            // The first 4096 bytes stay as they were, so the SQLite header is still valid and the
            // damage lies in the 8192 bytes after it.
            file.seekp(4096);
            file << std::string(8192, '\x5a');
            break;
        }
        case Damage::ForeignTable: {
            sqlite3* db = nullptr;
            sqlite3_open(File().c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            break;
        }
        case Damage::Folder:
            std::filesystem::create_directory(File());
            break;
    }
    Log::SetMuted(true);
    LogCapture log;
    // Set before Open, so it belongs to the earlier state of the store; it must not turn up in the
    // fresh one.
    Prefs::SetInt("FROM_BEFORE", 1);
    EXPECT_TRUE(Prefs::Open(dir.Path()));
    Log::SetMuted(false);
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("damaged"));
    // The message has to stay on one line even if the text it reports has several.
    EXPECT_FALSE(log.HasError("\n"));
    EXPECT_FALSE(Prefs::HasKey("FROM_BEFORE"));
    EXPECT_FALSE(Prefs::HasKey("K0"));

    std::vector<std::string> names = FolderNames();
    auto aside = std::find_if(names.begin(), names.end(), [](const std::string& name) {
        return name.starts_with("prefs.db.damaged-");
    });
    EXPECT_NE(aside, names.end());

    // The replacement must be a working file store: the value survives a reopen, and that reopen
    // finds no damage, so the error count stays at 1.
    Prefs::SetInt("FRESH", 5);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("FRESH"), 5);
    EXPECT_EQ(log.ErrorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedPrefsFile,
                         testing::Values(Damage::Garbage, Damage::BrokenPages, Damage::ForeignTable,
                                         Damage::Folder));

TEST_F(PrefsFile, UnwritableFolderFallsBackToMemoryWithOneErrorLine) {
    // A plain file stands where a parent folder is needed, so the folder cannot be created.
    std::ofstream(dir / "plain_file") << "x";
    Log::SetMuted(true);
    LogCapture log;
    EXPECT_FALSE(Prefs::Open(dir / "plain_file" / "quibbet"));
    Log::SetMuted(false);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.HasError("in memory only"));
    EXPECT_FALSE(Prefs::IsOpen());

    Prefs::SetInt("STILL_WORKS", 4);
    // Two ticks more than a second apart and a Save give the store reasons to write. It must keep
    // the value in memory and not log a second line.
    Prefs::Tick(0.0);
    Prefs::Tick(2.0);
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt("STILL_WORKS"), 4);
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace

namespace {

// Makes the test's store file, or its folder, read-only for this process until destroyed. The
// permission bits do not hold back root, so the process acts as nobody meanwhile.
class ReadOnly {
public:
    // The permissions are changed before root is given up, since nobody may not change files it
    // does not own. The part that is not under test gets full permissions, so that nobody can
    // still reach it and just the chosen obstacle remains.
    ReadOnly(const std::filesystem::path& folder, bool fileOnly) : folder(folder) {
        namespace fs = std::filesystem;
        // Takes away the write bits alone; a folder keeps its execute bits and can still be
        // entered.
        const fs::perms readable = fs::perms::all & ~Writing();
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(), fileOnly ? readable : fs::perms::all);
        fs::permissions(folder, fileOnly ? fs::perms::all : readable);
        if (geteuid() == 0) asNobody = seteuid(65534) == 0;
    }
    // Root comes back first, because the permissions cannot be restored without it. The files must
    // be writable again at this point, as the test goes on to save to them.
    ~ReadOnly() {
        if (asNobody) {
            EXPECT_EQ(seteuid(0), 0);
        }
        namespace fs = std::filesystem;
        fs::permissions(folder, fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    }

private:
    static std::filesystem::perms Writing() {
        return std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
               std::filesystem::perms::others_write;
    }
    std::filesystem::path folder;
    bool asNobody = false;
};

// The parameter is ReadOnly's `fileOnly`: true locks the files inside the folder, false locks the
// folder itself.
class UnwritablePrefs : public PrefsFile, public testing::WithParamInterface<bool> {};

// A store that cannot be written is still read, says so once, and is saved, this session's
// changes included, as soon as it can be written again.
TEST_P(UnwritablePrefs, IsReadSaysOnceItCannotBeSavedAndSavesWhenItCan) {
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    Prefs::SetInt("LEVEL", 7);
    Prefs::SetString("NAME", "pig");
    Prefs::Close();
    // Captures from here to the end of the test, so the single error must cover the failed open,
    // the ticks, the Save and the later recovery.
    LogCapture log;
    {
        ReadOnly readOnly(dir.Path(), GetParam());
        EXPECT_FALSE(Prefs::Open(dir.Path()));
        EXPECT_EQ(Prefs::GetInt("LEVEL"), 7);
        EXPECT_EQ(Prefs::GetString("NAME"), "pig");
        // One changed and one deleted key, held in memory while the file still has 7 and "pig";
        // both must reach the file later.
        Prefs::SetInt("LEVEL", 8);
        Prefs::DeleteKey("NAME");
        // The steps are 1.5 seconds, longer than the write interval, so every tick may try again
        // without adding a line.
        for (double t : {0.0, 1.5, 3.0})
            Prefs::Tick(t);
        Prefs::Save();
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.HasError("cannot be saved"));
    }
    // It is 1.5 seconds after the last tick and the files are writable again, so this tick saves
    // the changes and the store counts as open.
    Prefs::Tick(4.5);
    EXPECT_TRUE(Prefs::IsOpen());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("LEVEL"), 8);
    EXPECT_FALSE(Prefs::HasKey("NAME"));
    EXPECT_EQ(log.ErrorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, UnwritablePrefs, testing::Bool(), [](const auto& info) {
    return info.param ? "ReadOnlyFile" : "ReadOnlyFolder";
});

}  // namespace

namespace {

TEST(Prefs, ARangedReadGivesTheDefaultWithOneLineOutsideItsRange) {
    Prefs::OpenInMemory();
    const int most = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        int expected;
    };
    // Both ends of 0 to 100 belong to the range, so 0 and 100 come back as stored, while -1 and
    // the largest int give the default 7 and one line each.
    for (const Case& c : {Case{5, 5}, Case{0, 0}, Case{-1, 7}, Case{most, 7}, Case{100, 100}}) {
        Prefs::SetInt("LEVEL", c.stored);
        LogCapture log;
        EXPECT_EQ(Prefs::GetIntIn("LEVEL", 0, 100, 7), c.expected) << c.stored;
        EXPECT_EQ(log.ErrorCount(), c.expected == c.stored ? 0 : 1) << c.stored;
    }
    // NaN is listed because it compares false with both bounds, so a check for "below or above"
    // alone would let it through.
    for (const float stored : {std::nanf(""), -0.5f, std::numeric_limits<float>::infinity()}) {
        Prefs::SetFloat("RATE", stored);
        LogCapture log;
        EXPECT_EQ(Prefs::GetFloatIn("RATE", 0.0f, 1.0f, 0.25f), 0.25f) << stored;
        EXPECT_TRUE(log.HasError("Store: RATE holds")) << stored;
    }
    LogCapture log;
    // A missing key or a value of another type is not out of range: the default comes back with no
    // line logged.
    EXPECT_EQ(Prefs::GetIntIn("MISSING", 0, 1, 1), 1);
    Prefs::SetString("TEXT", "x");
    EXPECT_EQ(Prefs::GetIntIn("TEXT", 0, 1, 0), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
    Prefs::DeleteAll();
}

// Flags and counts are ranged reads too; a damaged value that is read every frame says so once,
// and again only once it has been stored anew.
TEST(Prefs, FlagsAndCountsReadTheirDefaultOutsideTheirRangeSayingSoOnce) {
    Prefs::OpenInMemory();
    const int most = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        bool flag;
        int count;
    };
    // Flags accept 0 and 1, counts accept 0 up to kCountLimit. So 7 is a bad flag but a good
    // count, and -1 is bad as both yet still gives one line.
    for (const Case& c :
         {Case{1, true, 1}, Case{0, false, 0}, Case{7, false, 7}, Case{-1, false, 0},
          Case{Prefs::kCountLimit, false, Prefs::kCountLimit}, Case{most, false, 0}}) {
        // Storing under the same key allows a new report, so each case can log its own line.
        Prefs::SetInt("MARK", c.stored);
        LogCapture log;
        // Three frames with two reads each make six reads of the same value, and at most one line.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(Prefs::GetFlag("MARK"), c.flag) << c.stored;
            EXPECT_EQ(Prefs::GetCount("MARK"), c.count) << c.stored;
        }
        const bool damaged = (c.stored != 0 && c.stored != 1) || c.count != c.stored;
        EXPECT_EQ(log.ErrorCount(), damaged ? 1 : 0) << c.stored;
    }
    // Empties the process-wide store, so MARK is not left for later tests.
    Prefs::DeleteAll();
}

}  // namespace
