#include "core/data_path.h"

#include "platform/services/service_settings.h"

#include <cstdlib>
#include <system_error>

std::filesystem::path GameDataFolder() {
    std::error_code error;
    if (const char* fromEnvironment = std::getenv("QUIBBET_DATA");
        fromEnvironment != nullptr && *fromEnvironment != '\0' &&
        std::filesystem::is_directory(fromEnvironment, error)) {
        return fromEnvironment;
    }
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = executable.parent_path() / "data";
        if (std::filesystem::is_regular_file(beside / "coins.json", error)) return beside;
    }
    // The settings file sits in the source tree's data folder the build was configured with.
    return ServiceSettings::DefaultFile().parent_path();
}
