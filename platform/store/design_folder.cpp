/*
 * Picks the folder by trying each source in turn and stopping at the first that fits. Only a
 * folder accepted by Use is remembered; otherwise Get looks again on each call.
 */
#include "platform/store/design_folder.h"

#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace {

std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> chosen;
    return chosen;
}

}  // namespace

std::filesystem::path DesignFolder::Get() {
    if (Chosen()) return *Chosen();
    std::error_code error;
    if (const char* fromEnvironment = std::getenv("QUIBBET_DATA");
        fromEnvironment != nullptr && *fromEnvironment != '\0' &&
        std::filesystem::is_directory(fromEnvironment, error)) {
        return fromEnvironment;
    }
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = executable.parent_path() / "data";
        // Asking for coins.json keeps an unrelated "data" folder beside the executable from being
        // taken.
        if (std::filesystem::is_regular_file(beside / "coins.json", error)) return beside;
    }
    return QUIBBET_DATA_DIR;
}

bool DesignFolder::Use(const std::filesystem::path& folder, std::string& why) {
    std::error_code error;
    // A refused folder leaves the earlier choice in place. A regular file sets no `error`, so its
    // reason ends without brackets.
    if (!std::filesystem::is_directory(folder, error)) {
        why = fmt::format("{} is not a folder{}", folder.string(),
                          error ? fmt::format(" ({})", error.message()) : "");
        return false;
    }
    Chosen() = folder;
    return true;
}
