// An append-only file of JSON records, one per line, each stamped with the UTC time: the local
// analytics and attribution services keep their records this way so they can be read back with
// any line-by-line tool.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path);

    /// Adds "time" (UTC, "YYYY-MM-DD HH:MM:SS") to `record` and appends it as one line, flushed at
    /// once. A file that cannot be written gives one error line; later records are dropped. A
    /// file deleted since the last record is made again.
    void Append(nlohmann::json record);
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    std::ofstream out;
    bool failed = false;
};
