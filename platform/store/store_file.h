// The store's database file as a whole file: whether one is whole, and a consistent copy of one
// (for the backups). Works on the file alone, open in the game or not.
#pragma once

#include <filesystem>
#include <string>

enum class StoreFileState {
    /// Opens and passes the database's own integrity check.
    Whole,
    /// The file's own fault: not a database, or one that fails the check.
    Damaged,
    /// Cannot be read now for a reason outside the file (locked, no memory, no permission).
    Unreadable,
};

class StoreFile {
public:
    /// What state the database at `file` is in; `why` says what failed.
    static StoreFileState Check(const std::filesystem::path& file, std::string& why);
    /// Writes a consistent copy of the database at `from` (what its last commit holds, journal
    /// included) as the single file `to`, which must not exist yet. False with the reason.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string& why);
};
