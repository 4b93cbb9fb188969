#include "core/data_readers.h"
#include "core/data_path.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first number of a JSON text that is a field's value: where it starts and ends, and the
// field's name (nothing when there is none).
struct FirstNumber {
    size_t start = 0, end = 0;
    std::string field;
};
std::optional<FirstNumber> FindFirstNumber(const std::string& text) {
    for (size_t colon = text.find("\":"); colon != std::string::npos;
         colon = text.find("\":", colon + 1)) {
        size_t start = text.find_first_not_of(" \t\n", colon + 2);
        if (start == std::string::npos || !(std::isdigit(text[start]) || text[start] == '-'))
            continue;
        const size_t open = text.rfind('"', colon - 1);
        const size_t end = text.find_first_of(",}] \n", start);
        return FirstNumber{start, end, text.substr(open + 1, colon - open - 1)};
    }
    return std::nullopt;
}

// Each designer data file, its first number replaced by a value no reader can hold, gives one
// error line naming the file and the field, and the built-in values instead of an abort.
TEST(DataReaders, AnUnreadableNumberInAnyDataFileIsOneLineNamingFileAndField) {
    const std::string huge = "1" + std::string(400, '0');
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GameDataFolder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string original = ReadWhole(entry.path());
        const std::optional<FirstNumber> number = FindFirstNumber(original);
        if (!number) continue;
        ++files;
        for (const std::string bad : {"1e400", "-1e400", huge.c_str(), "1e", "01"}) {
            SCOPED_TRACE(entry.path().filename().string() + " with " + bad.substr(0, 8));
            TempDir folder;
            const std::filesystem::path file = folder / entry.path().filename();
            std::ofstream(file) << original.substr(0, number->start) << bad
                                << original.substr(number->end);
            LogCapture log;
            EXPECT_FALSE(ReadJsonObject(file, "the built-in values"));
            EXPECT_FALSE(ReadJsonList(file, "list", "the built-in values"));
            ASSERT_EQ(log.ErrorCount(), 2);
            const std::string& line = log.Lines()[0].text;
            EXPECT_NE(line.find(entry.path().filename().string() + ": "), std::string::npos)
                << line;
            EXPECT_NE(line.find("field \"" + number->field + '"'), std::string::npos) << line;
            EXPECT_NE(line.find("using the built-in values"), std::string::npos) << line;
        }
    }
    EXPECT_GE(files, 8);
}

}  // namespace
