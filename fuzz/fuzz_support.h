// Shared pieces of the fuzz targets: the input as text, and a scratch folder of this process
// where a target writes the input under the file name the game reads it from.
#pragma once

#include "platform/log/log.h"

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// An empty folder of this process, made on first use; the error lines of the readers are muted
/// so the fuzzer's own output stays readable.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        Log::SetMuted(true);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quibbet-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

/// Writes the input to `name` in the scratch folder and returns its path.
inline std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = Scratch() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

}  // namespace fuzz
