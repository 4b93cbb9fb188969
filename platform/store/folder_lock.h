// Keeps a second copy of the game off a data folder in use: two copies writing one store would
// each lose the other's progress. The lock is the system's (flock), so it goes with the process
// that held it, even after a crash.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class FolderLock {
public:
    /// The lock's file in the folder.
    static constexpr const char* kFileName = ".lock";

    /// Locks `folder` (its file ".lock"). Nothing, with `why` set, when another process holds it.
    /// A folder where the lock file cannot be made is not locked but granted: nothing can be
    /// saved there, so nothing is lost.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, std::string& why);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int descriptor) : descriptor(descriptor) {}
    int descriptor = -1;  // -1: granted without a lock file
};
