/*
 * Reads whole files, replaces whole files and renames damaged ones out of the way. A write goes to
 * a temporary file in the target's own folder, is flushed if asked, closed, and only then renamed
 * over the target, so the target's name never points at half-written contents. A failed write step
 * is logged through one helper, while a failed read or move aside is left for the caller to
 * report.
 */
#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/log/log.h"

namespace {

// Writes every byte, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view data) {
    // A write may take fewer bytes than asked: if 4096 of 10000 go out, the view shrinks to the
    // other 5904 and the loop carries on. Empty data counts as written.
    while (!data.empty()) {
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// Returns false so that callers can log and give up in one statement.
bool Fail(const std::filesystem::path& path, const char* step, int error) {
    Log::Error("Cannot write file {} ({}: {})", path.string(), step, std::strerror(error));
    return false;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file,
                                                   std::string& reason) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + Timestamp();
    // The first name has no number and later tries end in -2, -3 and so on. Links are not
    // followed, so a dangling link also counts as a taken name.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside)); ++n) {
        aside = file;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        reason = error.message();
        return std::nullopt;
    }
    return aside;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         FileDurability durability) {
    const bool flush = durability == FileDurability::OnDisk;
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent, so the current folder stands in for it.
    if (folder.empty()) folder = ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Fail(path, "creating its folder", error.value());

    // A name unique within the process and across processes writing the same folder.
    static std::atomic<unsigned> serial{0};
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(serial++);

    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(path, "creating a temporary file", errno);
    bool written = WriteAll(fd, contents) && (!flush || fsync(fd) == 0);
    // Kept now because close and unlink may overwrite errno.
    int writeError = errno;
    // close can report a late write error; it counts only when nothing failed earlier, so the
    // first cause is the one logged.
    if (close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        unlink(temp.c_str());
        return Fail(path, "writing", writeError);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int renameError = errno;
        unlink(temp.c_str());
        return Fail(path, "replacing", renameError);
    }
    // The rename itself is durable only once the folder entry reaches the disk.
    if (flush && !SyncFolder(folder)) return Fail(path, "flushing its folder", errno);
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> contents;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string data;
        data.reserve(static_cast<size_t>(info.st_size));
        char buffer[16384];
        for (;;) {
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            // Only reaching the end of the file sets the result, so a read that fails midway gives
            // nothing rather than a part. An empty file gives an empty string.
            if (got == 0) {
                contents = std::move(data);
                break;
            }
            data.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    return contents;
}
