// [SECTION] Entries: the in-memory copy every call reads and writes
// [SECTION] Database: the file, its statements, loading and committing
// [SECTION] Opening: damaged files moved aside, unusable folders
// [SECTION] Prefs

#include "platform/store/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/store/atomic_file.h"

namespace {

// -----------------------------------------------------------------------------------------------
// [SECTION] Entries
// -----------------------------------------------------------------------------------------------

// Written to the type column of every row: never renumber.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

using Value = std::variant<int, float, std::string>;  // index matches ValueType

struct Entry {
    Value value;
    bool present = true;  // false: deleted, kept until the deletion is committed
    bool dirty = false;   // changed since the last commit and listed in PrefsState::dirty
    // Its value was read outside the range asked for and said so: later reads of the same value
    // stay quiet, so a query made every frame logs one line, not one a frame.
    mutable bool reported = false;
};

// Lets a string_view find a std::string key without building one.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

// -----------------------------------------------------------------------------------------------
// [SECTION] Database
// -----------------------------------------------------------------------------------------------

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A text column of the current row, bytes as stored (a NUL inside included).
std::string ColumnText(sqlite3_stmt* row, int column) {
    const unsigned char* text = sqlite3_column_text(row, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

// Why an operation on the file failed; the SQLite result code tells whose fault it was.
struct Failure {
    std::string reason;
    int code = SQLITE_OK;
};

class Database {
public:
    /// Opens and checks the file and reads every entry into `entries`; nothing on failure.
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, EntryMap& entries,
                                          Failure& failure);

    /// Reads every entry of a file this process cannot write into `entries`; false on failure.
    static bool ReadOnly(const std::filesystem::path& file, EntryMap& entries, Failure& failure);

    /// Writes the pending changes in one transaction; on failure rolls back and reports why.
    bool Commit(const std::vector<EntryMap::value_type*>& changed, bool clearAll, Failure& failure);

private:
    bool Run(const char* sql, Failure& failure);
    bool Prepare(const char* sql, Statement& statement, Failure& failure);
    bool Step(sqlite3_stmt* statement, Failure& failure);
    bool Fail(Failure& failure, std::string reason = {});
    bool CheckJournalAndIntegrity(Failure& failure);
    bool Load(EntryMap& entries, Failure& failure);

    // Declared first so that it closes after every statement is finalized.
    std::unique_ptr<sqlite3, CloseDatabase> db;
    Statement upsert, remove, removeAll, begin, commit, rollback;
};

bool Database::Fail(Failure& failure, std::string reason) {
    failure.code = sqlite3_extended_errcode(db.get());
    failure.reason = reason.empty() ? sqlite3_errmsg(db.get()) : std::move(reason);
    return false;
}

bool Database::Run(const char* sql, Failure& failure) {
    return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(failure);
}

bool Database::Prepare(const char* sql, Statement& statement, Failure& failure) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK || Fail(failure);
}

bool Database::Step(sqlite3_stmt* statement, Failure& failure) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || Fail(failure);
}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, EntryMap& entries,
                                         Failure& failure) {
    auto database = std::unique_ptr<Database>(new Database());
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    database->db.reset(raw);
    if (rc != SQLITE_OK) {
        failure.code = rc;
        failure.reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 200);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        failure = {"the file is read-only", SQLITE_READONLY};
        return nullptr;
    }
    // synchronous=FULL: each commit is on disk when it returns, even through a power cut.
    bool ready = database->CheckJournalAndIntegrity(failure) &&
                 database->Run(
                     "PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS prefs ("
                     "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                     " WITHOUT ROWID;",
                     failure) &&
                 database->Prepare(
                     "INSERT OR REPLACE INTO prefs (key, type, value)"
                     " VALUES (?1, ?2, ?3)",
                     database->upsert, failure) &&
                 database->Prepare("DELETE FROM prefs WHERE key = ?1", database->remove, failure) &&
                 database->Prepare("DELETE FROM prefs", database->removeAll, failure) &&
                 database->Prepare("BEGIN IMMEDIATE", database->begin, failure) &&
                 database->Prepare("COMMIT", database->commit, failure) &&
                 database->Prepare("ROLLBACK", database->rollback, failure) &&
                 database->Load(entries, failure);
    if (!ready) return nullptr;
    return database;
}

// `file` as an SQLite URI that opens it immutable: no lock and no journal files, so a file in a
// read-only folder can be read even when its write-ahead journal's index cannot be created.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_';
        uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

bool Database::ReadOnly(const std::filesystem::path& file, EntryMap& entries, Failure& failure) {
    for (const bool immutable : {false, true}) {
        Database database;
        sqlite3* raw = nullptr;
        const std::string name = immutable ? ImmutableUri(file) : file.string();
        const int flags =
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        database.db.reset(raw);
        if (rc == SQLITE_OK && database.Load(entries, failure)) return true;
        entries.clear();
    }
    return false;
}

bool Database::CheckJournalAndIntegrity(Failure& failure) {
    // The first statement is the first to read the file, so a file that is not a database
    // fails here.
    Statement journal;
    if (!Prepare("PRAGMA journal_mode=WAL", journal, failure)) return false;
    if (sqlite3_step(journal.get()) != SQLITE_ROW) return Fail(failure);
    std::string mode = ColumnText(journal.get(), 0);
    if (mode != "wal") {
        // The file system's fault, not the file's.
        failure = {"cannot use a write-ahead journal (mode " + mode + ")", SQLITE_IOERR};
        return false;
    }
    Statement check;
    if (!Prepare("PRAGMA integrity_check(3)", check, failure)) return false;
    if (sqlite3_step(check.get()) != SQLITE_ROW) return Fail(failure);
    std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
        // The report spans lines; the log line must not.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (verdict.size() > 120) verdict.replace(117, std::string::npos, "...");
        failure = {"integrity check: " + verdict, SQLITE_CORRUPT};
        return false;
    }
    return true;
}

bool Database::Load(EntryMap& entries, Failure& failure) {
    Statement select;
    if (!Prepare("SELECT key, type, value FROM prefs", select, failure)) return false;
    int rc;
    int unreadable = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key = ColumnText(row, 0);
        int storage = sqlite3_column_type(row, 2);
        Entry entry;
        switch (static_cast<ValueType>(sqlite3_column_int(row, 1))) {
            case ValueType::Int: {
                sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (storage != SQLITE_INTEGER || number != static_cast<int>(number)) {
                    ++unreadable;
                    continue;
                }
                entry.value.emplace<int>(static_cast<int>(number));
                break;
            }
            case ValueType::Float:
                // SQLite keeps a NaN as NULL.
                if (storage == SQLITE_NULL) {
                    entry.value.emplace<float>(std::numeric_limits<float>::quiet_NaN());
                } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                    entry.value.emplace<float>(static_cast<float>(sqlite3_column_double(row, 2)));
                } else {
                    ++unreadable;
                    continue;
                }
                break;
            case ValueType::String:
                if (storage != SQLITE_TEXT) {
                    ++unreadable;
                    continue;
                }
                entry.value.emplace<std::string>(ColumnText(row, 2));
                break;
            default:
                ++unreadable;
                continue;
        }
        entries.insert_or_assign(std::move(key), std::move(entry));
    }
    if (rc != SQLITE_DONE) return Fail(failure);
    if (unreadable > 0) {
        Log::Error("Store: ignored {} stored entries of an unknown form", unreadable);
    }
    return true;
}

bool Database::Commit(const std::vector<EntryMap::value_type*>& changed, bool clearAll,
                      Failure& failure) {
    bool done = Step(begin.get(), failure) && (!clearAll || Step(removeAll.get(), failure));
    for (size_t i = 0; done && i < changed.size(); ++i) {
        const std::string& key = changed[i]->first;
        const Entry& entry = changed[i]->second;
        sqlite3_stmt* statement = entry.present ? upsert.get() : remove.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (entry.present) {
            sqlite3_bind_int(statement, 2, static_cast<int>(entry.value.index()));
            if (const int* number = std::get_if<int>(&entry.value)) {
                sqlite3_bind_int(statement, 3, *number);
            } else if (const float* real = std::get_if<float>(&entry.value)) {
                sqlite3_bind_double(statement, 3, *real);
            } else {
                const std::string& text = std::get<std::string>(entry.value);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
        done = Step(statement, failure);
    }
    done = done && Step(commit.get(), failure);
    if (!done && sqlite3_get_autocommit(db.get()) == 0) {
        sqlite3_step(rollback.get());
        sqlite3_reset(rollback.get());
    }
    return done;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Opening
// -----------------------------------------------------------------------------------------------

// Whether a failure is the file's fault (move it aside) rather than the folder's or the
// machine's (a locked, read-only or full disk: keep the file for a later run).
bool BlamesFile(const Failure& failure) {
    switch (failure.code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_AUTH:
            return false;
        default:
            return true;
    }
}

// Moves the file aside (MoveFileAside) with its journal files beside it; returns the new name of
// the file, or nothing (with the reason) when it cannot be renamed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& reason) {
    std::optional<std::filesystem::path> aside = MoveFileAside(file, reason);
    if (!aside) return std::nullopt;
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = file, to = *aside;
        from += suffix;
        to += suffix;
        if (std::filesystem::exists(std::filesystem::symlink_status(from))) {
            std::filesystem::rename(from, to, error);
            // A journal left behind would be read into the fresh file: remove it instead.
            if (error) std::filesystem::remove_all(from, error);
        }
    }
    return aside;
}

// Opens `folder`/"prefs.db" into `entries`, handling every failure with exactly one error line.
// When the folder or the machine is at fault (read-only, full), what the file holds is still
// read and `retry` is set: the caller keeps trying to open it for writing.
std::unique_ptr<Database> OpenInFolder(const std::filesystem::path& folder, EntryMap& entries,
                                       bool& retry) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Cannot use the data folder {} ({}); progress is kept in memory only",
                   folder.string(), error.message());
        return nullptr;
    }
    std::filesystem::path file = folder / Prefs::kFileName;
    bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, error));
    Failure failure;
    if (auto database = Database::Open(file, entries, failure)) return database;
    entries.clear();

    if (!BlamesFile(failure)) {
        Failure unread;
        const bool read = existed && Database::ReadOnly(file, entries, unread);
        Log::Error(
            "Cannot write the store {} ({}); {}progress cannot be saved until it can, "
            "will keep trying",
            file.string(), failure.reason, read ? "it was read, but " : "");
        retry = true;
        return nullptr;
    }
    if (!existed) {
        Log::Error("Cannot open the store {} ({}); progress is kept in memory only", file.string(),
                   failure.reason);
        return nullptr;
    }
    std::string moveFailure;
    std::optional<std::filesystem::path> aside = MoveAside(file, moveFailure);
    if (!aside) {
        Log::Error(
            "The store {} is damaged ({}) and cannot be moved aside ({}); progress is kept in "
            "memory only",
            file.string(), failure.reason, moveFailure);
        return nullptr;
    }
    Failure fresh;
    if (auto database = Database::Open(file, entries, fresh)) {
        Log::Error("The store {} is damaged ({}); moved it to {} and started an empty store",
                   file.string(), failure.reason, aside->filename().string());
        return database;
    }
    entries.clear();
    Log::Error(
        "The store {} is damaged ({}); moved it to {}, but a fresh file cannot be opened ({}); "
        "progress is kept in memory only",
        file.string(), failure.reason, aside->filename().string(), fresh.reason);
    return nullptr;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Prefs
// -----------------------------------------------------------------------------------------------

struct PrefsState {
    EntryMap entries;
    std::unique_ptr<Database> database;  // null: the store lives in memory only
    std::vector<EntryMap::value_type*> dirty;
    bool clearAll = false;  // DeleteAll since the last commit
    bool clockStarted = false;
    double lastCommitSeconds = 0.0;
    double lastTickSeconds = 0.0;
    bool commitFailing = false;         // one error line for a run of failed commits
    std::filesystem::path retryFolder;  // not empty: its store could not be opened for writing
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Drops the bookkeeping of pending changes once they are committed (or can no longer be).
void ForgetPending(PrefsState& state) {
    for (EntryMap::value_type* changed : state.dirty) {
        changed->second.dirty = false;
        if (!changed->second.present) state.entries.erase(state.entries.find(changed->first));
    }
    state.dirty.clear();
    state.clearAll = false;
}

void Commit(PrefsState& state);

// Tries again to open the store that could not be written; once it opens, the memory (what the
// file held plus this session's changes) replaces what the file holds.
void Reopen(PrefsState& state) {
    state.lastCommitSeconds = state.lastTickSeconds;
    EntryMap onFile;
    Failure failure;
    state.database = Database::Open(state.retryFolder / Prefs::kFileName, onFile, failure);
    if (state.database == nullptr) return;
    Log::Info("Store: {} can be written again; progress is saved", state.retryFolder.string());
    state.retryFolder.clear();
    state.dirty.clear();
    for (EntryMap::value_type& entry : state.entries) {
        entry.second.dirty = true;
        state.dirty.push_back(&entry);
    }
    state.clearAll = true;
    Commit(state);
}

void Commit(PrefsState& state) {
    if (state.database == nullptr && !state.retryFolder.empty()) return Reopen(state);
    if (state.database == nullptr || (state.dirty.empty() && !state.clearAll)) return;
    Failure failure;
    if (state.database->Commit(state.dirty, state.clearAll, failure)) {
        ForgetPending(state);
        state.commitFailing = false;
    } else if (!state.commitFailing) {
        state.commitFailing = true;
        Log::Error("Cannot save the store ({}); will retry", failure.reason);
    }
    state.lastCommitSeconds = state.lastTickSeconds;
}

void CloseFile(PrefsState& state) {
    Commit(state);
    ForgetPending(state);
    state.database.reset();
    state.retryFolder.clear();
    state.clockStarted = false;
    state.commitFailing = false;
}

// The entry for `key`, created when missing, marked for the next commit.
Value& Change(std::string_view key) {
    PrefsState& state = State();
    auto it = state.entries.find(key);
    if (it == state.entries.end()) it = state.entries.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    entry.present = true;
    entry.reported = false;
    if (state.database != nullptr && !entry.dirty) {
        entry.dirty = true;
        state.dirty.push_back(&*it);
    }
    return entry.value;
}

const Entry* FindEntry(std::string_view key) {
    const EntryMap& entries = State().entries;
    auto it = entries.find(key);
    if (it == entries.end() || !it->second.present) return nullptr;
    return &it->second;
}

const Value* Find(std::string_view key) {
    const Entry* entry = FindEntry(key);
    return entry != nullptr ? &entry->value : nullptr;
}

template <class T>
T Read(std::string_view key, T defaultValue) {
    const Value* value = Find(key);
    const T* typed = value != nullptr ? std::get_if<T>(value) : nullptr;
    return typed != nullptr ? *typed : defaultValue;
}

// The value stored under `key` when it lies in [min, max] (a NaN never does); else the default,
// with one error line the first time that stored value is read.
template <class T>
T ReadIn(std::string_view key, T min, T max, T defaultValue) {
    const Entry* entry = FindEntry(key);
    const T* typed = entry != nullptr ? std::get_if<T>(&entry->value) : nullptr;
    if (typed == nullptr) return defaultValue;
    if (*typed >= min && *typed <= max) return *typed;
    if (!entry->reported) {
        Log::Error("Store: {} holds {}, outside {} to {}; using {}", key, *typed, min, max,
                   defaultValue);
        entry->reported = true;
    }
    return defaultValue;
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Change(key).emplace<int>(value);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Read(key, defaultValue);
}

int Prefs::GetIntIn(std::string_view key, int min, int max, int defaultValue) {
    return ReadIn(key, min, max, defaultValue);
}

bool Prefs::GetFlag(std::string_view key) {
    return ReadIn(key, 0, 1, 0) == 1;
}

int Prefs::GetCount(std::string_view key) {
    return ReadIn(key, 0, kCountLimit, 0);
}

float Prefs::GetFloatIn(std::string_view key, float min, float max, float defaultValue) {
    return ReadIn(key, min, max, defaultValue);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Change(key).emplace<float>(value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Read(key, defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Value& stored = Change(key);
    if (std::string* text = std::get_if<std::string>(&stored)) {
        text->assign(value);
    } else {
        stored.emplace<std::string>(value);
    }
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* value = Find(key);
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& state = State();
    auto it = state.entries.find(key);
    if (it == state.entries.end() || !it->second.present) return;
    if (state.database == nullptr) {
        state.entries.erase(it);
        return;
    }
    it->second.present = false;
    if (!it->second.dirty) {
        it->second.dirty = true;
        state.dirty.push_back(&*it);
    }
}

void Prefs::DeleteAll() {
    PrefsState& state = State();
    state.dirty.clear();
    state.entries.clear();
    state.clearAll = state.database != nullptr;
}

std::vector<PrefsEntry> Prefs::Entries() {
    std::vector<PrefsEntry> all;
    for (const auto& [key, entry] : State().entries) {
        if (entry.present) all.push_back({key, entry.value});
    }
    std::sort(all.begin(), all.end(),
              [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
    return all;
}

void Prefs::ReplaceAll(const std::vector<PrefsEntry>& entries) {
    DeleteAll();
    for (const PrefsEntry& entry : entries)
        Change(entry.key) = entry.value;
}

void Prefs::Save() {
    Commit(State());
}

bool Prefs::Open(const std::filesystem::path& folder) {
    PrefsState& state = State();
    CloseFile(state);
    state.entries.clear();
    bool retry = false;
    state.database = OpenInFolder(folder, state.entries, retry);
    if (retry) state.retryFolder = folder;
    return state.database != nullptr;
}

void Prefs::OpenInMemory() {
    PrefsState& state = State();
    CloseFile(state);
    state.entries.clear();
}

void Prefs::Close() {
    CloseFile(State());
}

void Prefs::Tick(double realSeconds) {
    PrefsState& state = State();
    state.lastTickSeconds = realSeconds;
    if (state.database == nullptr && state.retryFolder.empty()) return;
    if (!state.clockStarted) {
        state.clockStarted = true;
        state.lastCommitSeconds = realSeconds;
        return;
    }
    if (realSeconds - state.lastCommitSeconds >= 1.0) Commit(state);
}

void Prefs::OnPause() {
    Commit(State());
}

bool Prefs::IsOpen() {
    return State().database != nullptr;
}
