/*
 * Judges and copies a database file through short-lived read-only connections of its own, so
 * neither task writes to the source database. Check and Copy both open through OpenReading, run
 * one statement and turn a failure into text with Message. Check also asks FileAtFault whether a
 * failure condemns the file or only this attempt to read it. The connection is declared before its
 * statement, so the statement is finalized first on every return path.
 */
#include "platform/store/store_file.h"

#include <sqlite3.h>

#include <memory>

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Extended codes keep the primary code in their low byte, so the mask lets SQLITE_CORRUPT_INDEX
// (779) match as SQLITE_CORRUPT (11).
bool FileAtFault(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

Connection OpenReading(const std::filesystem::path& file, int& code) {
    sqlite3* raw = nullptr;
    code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the result is looked at: SQLite can hand back a handle even when opening fails,
    // and it must still be closed.
    Connection db(raw);
    if (raw != nullptr) {
        sqlite3_extended_result_codes(raw, 1);
        // A lock held by another connection is waited on for up to 200 ms before the call reports
        // busy.
        sqlite3_busy_timeout(raw, 200);
    }
    return db;
}

std::string Message(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

}  // namespace

StoreFileState StoreFile::Check(const std::filesystem::path& file, std::string& why) {
    int code = SQLITE_OK;
    Connection db = OpenReading(file, code);
    if (code != SQLITE_OK) {
        why = Message(db.get(), code);
        return FileAtFault(code) ? StoreFileState::Damaged : StoreFileState::Unreadable;
    }
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check(3)", -1, &raw, nullptr);
    Statement check(raw);
    if (code == SQLITE_OK) code = sqlite3_step(check.get());
    // Also catches a failed prepare, whose code is never SQLITE_ROW. SQLite reads the file lazily,
    // so a file that is no database usually fails here and not at the open.
    if (code != SQLITE_ROW) {
        why = Message(db.get(), code);
        return FileAtFault(sqlite3_extended_errcode(db.get())) ? StoreFileState::Damaged
                                                               : StoreFileState::Unreadable;
    }
    // A sound database gives the single row "ok"; otherwise the first row already describes a
    // problem, so later rows are not read.
    const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
    const std::string text = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
    if (text != "ok") {
        why = "integrity check: " + text.substr(0, 120);
        return StoreFileState::Damaged;
    }
    return StoreFileState::Whole;
}

bool StoreFile::Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string& why) {
    int code = SQLITE_OK;
    Connection db = OpenReading(from, code);
    if (code != SQLITE_OK) {
        why = Message(db.get(), code);
        return false;
    }
    // The target is bound, never spliced into the statement.
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v2(db.get(), "VACUUM INTO ?1", -1, &raw, nullptr);
    Statement vacuum(raw);
    if (code == SQLITE_OK) {
        const std::string target = to.string();
        // SQLITE_TRANSIENT makes SQLite keep its own copy, as the statement outlives `target`.
        sqlite3_bind_text(vacuum.get(), 1, target.c_str(), static_cast<int>(target.size()),
                          SQLITE_TRANSIENT);
        code = sqlite3_step(vacuum.get());
    }
    if (code != SQLITE_DONE) {
        why = Message(db.get(), code);
        return false;
    }
    return true;
}
