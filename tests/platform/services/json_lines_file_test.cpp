// The event files: a file deleted under an open writer (a progress reset clears the data
// folder) is made again by the next record instead of swallowing it.
#include "platform/services/json_lines_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(JsonLinesFile, ARecordAfterTheFileWasDeletedMakesItAgain) {
    TempDir folder;
    JsonLinesFile file(folder / "events.jsonl");
    file.Append({{"event", "first"}});
    file.Append({{"event", "second"}});
    ASSERT_EQ(Lines(file.Path()).size(), 2u);
    std::filesystem::remove(file.Path());
    file.Append({{"event", "third"}});
    const std::vector<std::string> lines = Lines(file.Path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("third"), std::string::npos);
}

}  // namespace
