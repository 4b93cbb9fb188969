/*
 * Works out the data folder's path from the override, the environment or the home folder, and
 * holds the folder the process uses. Resolve only returns a path: its result takes effect once
 * passed to SetCurrent. The choice and the set of unwritable folders are function-local statics
 * shared by the whole process, with no lock around their use.
 */
#include "platform/store/data_folder.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <set>
#include <system_error>

namespace {

std::filesystem::path HomeFolder() {
    const char* home = getenv("HOME");
    // An empty HOME counts as unset; the user's password entry comes next, then the working
    // directory.
    if (home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

// Stands in for the data folder of a process that never chose one; removed at exit.
struct PrivateFolder {
    std::filesystem::path path;
    bool made = false;
    PrivateFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quibbet-data-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern`, so the real name is known only afterwards. On
        // failure `made` stays false and the destructor deletes nothing.
        made = mkdtemp(pattern.data()) != nullptr;
        path = made ? std::filesystem::path(pattern)
                    : std::filesystem::temp_directory_path() / "quibbet-data";
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (made) std::filesystem::remove_all(path, ignored);
    }
};

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> chosen;
    return chosen;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(std::optional<std::filesystem::path> overrideDir) {
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "quibbet";
    }
    return HomeFolder() / ".local" / "share" / "quibbet";
}

const std::filesystem::path& DataFolder::Current() {
    if (Chosen()) return *Chosen();
    static PrivateFolder fallback;
    return fallback.path;
}

void DataFolder::SetCurrent(std::filesystem::path folder) {
    Chosen() = std::move(folder);
}

namespace {

std::set<std::filesystem::path>& Unwritable() {
    static std::set<std::filesystem::path> folders;
    return folders;
}

}  // namespace

void DataFolder::MarkUnwritable(const std::filesystem::path& folder) {
    // Normalised as text, without touching the disk: "a/./b" and "a/b" count as one folder.
    Unwritable().insert(folder.lexically_normal());
}

bool DataFolder::IsMarkedUnwritable(const std::filesystem::path& folder) {
    return Unwritable().contains(folder.lexically_normal());
}
