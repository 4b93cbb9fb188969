// The persistent key-value store of the running game: every piece of progress lives here under
// a fixed key. Reads and writes go to an in-memory copy and are visible at once; changes reach
// the database file (SQLite, WAL journal) in one transaction at most once a second, on pause, on
// quit and on Save(), so a crash loses at most the last second. Until Open is called the store
// lives in memory only, so tests need no setup.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// One stored value with its key, as a saved copy of the whole store lists it.
struct PrefsEntry {
    std::string key;
    std::variant<int, float, std::string> value;
    friend bool operator==(const PrefsEntry&, const PrefsEntry&) = default;
};

class Prefs {
public:
    /// The store's file in the data folder; SQLite keeps its journal beside it under this name
    /// with "-wal", "-shm" or "-journal" added.
    static constexpr std::string_view kFileName = "prefs.db";

    static void SetInt(std::string_view key, int value);
    /// The integer stored under `key`; `defaultValue` when missing or stored as another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    /// The float stored under `key`; `defaultValue` when missing or stored as another type.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// The integer stored under `key` when it lies in [min, max]; `defaultValue` when missing, and
    /// after one error line naming the key when it lies outside (once for each value stored:
    /// reading it again stays quiet).
    static int GetIntIn(std::string_view key, int min, int max, int defaultValue);
    /// A yes/no stored as 1 or 0: false when missing, and after one error line when it holds
    /// anything else.
    static bool GetFlag(std::string_view key);
    /// A running total counted up one action at a time (taps, plays, items owned): 0 when
    /// missing, and after one error line when it is negative or beyond kCountLimit.
    static int GetCount(std::string_view key);
    /// The largest count read back: far beyond any player's, with room below the integer limit
    /// so that counting on from it cannot overflow.
    static constexpr int kCountLimit = 1'000'000'000;
    /// The float stored under `key` when it lies in [min, max] (never NaN); `defaultValue` when
    /// missing, and after one error line naming the key when it lies outside.
    static float GetFloatIn(std::string_view key, float min, float max, float defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    /// The text stored under `key`; `defaultValue` when missing or stored as another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Every stored value, by key in ascending order.
    static std::vector<PrefsEntry> Entries();
    /// Replaces the whole store with `entries` (committed at the next commit point).
    static void ReplaceAll(const std::vector<PrefsEntry>& entries);

    /// Commits every pending change to the file now.
    static void Save();
    /// Opens (creating when missing) `folder`/"prefs.db" and loads it, replacing the store's
    /// contents. A damaged file is moved aside and the store starts empty in a fresh file. Returns
    /// false, after one error line, when no file can be used: the store then lives in memory. A
    /// file that cannot be written (read-only, disk full) is still read, and every later commit
    /// point tries again to open it; once it opens, the whole store is written to it.
    static bool Open(const std::filesystem::path& folder);
    /// Commits and closes any open file, then starts an empty store in memory only.
    static void OpenInMemory();
    /// Commits and closes the file; the values stay readable, later changes stay in memory.
    static void Close();
    /// Called every frame with the real seconds since start; commits pending changes when a
    /// second or more has passed since the last commit.
    static void Tick(double realSeconds);
    /// The app goes to the background: commits now.
    static void OnPause();
    /// Whether a database file is open.
    static bool IsOpen();
};
