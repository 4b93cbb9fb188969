/*
 * Ties an exclusive flock to the descriptor an object owns; the caller must keep that object alive
 * as long as it uses the folder.
 */
#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder,
                                              std::string& why) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / kFileName;
    // Without O_CLOEXEC a program started by the game would inherit the descriptor and could keep
    // the lock held.
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return FolderLock(-1);
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return FolderLock(descriptor);
    // Saved first, since close may overwrite errno.
    const int error = errno;
    close(descriptor);
    if (error != EWOULDBLOCK) return FolderLock(-1);
    why = fmt::format("the data folder {} is in use by another copy of the game", folder.string());
    return std::nullopt;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // The swapped-out lock is released when `other` is destroyed.
    std::swap(descriptor, other.descriptor);
    return *this;
}

FolderLock::~FolderLock() {
    if (descriptor >= 0) close(descriptor);
}
