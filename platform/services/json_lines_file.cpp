/*
 * Appends JSON records to a file that is opened at the first record and kept open. One failed
 * opening sets `failed`, which drops every later record for this object's lifetime.
 */
#include "platform/services/json_lines_file.h"

#include "platform/engine/clock.h"
#include "platform/log/log.h"
#include "platform/store/data_folder.h"

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path(std::move(path)) {}

void JsonLinesFile::Append(nlohmann::json record) {
    if (failed) return;
    // A file removed under it (a progress reset clears the data folder) starts again.
    std::error_code missing;
    // An open stream can keep writing to a deleted file, where the records would be lost, so it is
    // closed and opened anew.
    if (out.is_open() && !std::filesystem::exists(path, missing)) out.close();
    if (!out.is_open()) {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        out.open(path, std::ios::app);
        if (!out.is_open()) {
            failed = true;
            if (!DataFolder::IsMarkedUnwritable(path.parent_path()))
                Log::Error("{}: cannot be written; its records are dropped", path.string());
            return;
        }
    }
    record["time"] = Clock::UtcNow().ToString();
    // Indent -1 keeps the record on one line, and `replace` substitutes invalid UTF-8, which would
    // otherwise make dump throw.
    out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
}
