#include "core/data_readers.h"
#include "core/data_path.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each designer data file, its first number replaced by a value no reader can hold, gives one
// error line naming the file and the field, and the built-in values instead of an abort.
TEST(DataReaders, AnUnreadableNumberInAnyDataFileIsOneLineNamingFileAndField) {
    const std::regex firstNumber(R"re("([A-Za-z_]+)"\s*:\s*-?[0-9][0-9.eE+-]*)re");
    const std::string huge = "1" + std::string(400, '0');
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GameDataFolder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string original = ReadWhole(entry.path());
        std::smatch number;
        if (!std::regex_search(original, number, firstNumber)) continue;
        ++files;
        for (const std::string bad : {"1e400", "-1e400", huge.c_str(), "1e", "01"}) {
            SCOPED_TRACE(entry.path().filename().string() + " with " + bad.substr(0, 8));
            TempDir folder;
            const std::filesystem::path file = folder / entry.path().filename();
            std::ofstream(file) << number.prefix().str() << '"' << number[1].str() << "\": " << bad
                                << number.suffix().str();
            LogCapture log;
            EXPECT_FALSE(ReadJsonObject(file, "the built-in values"));
            EXPECT_FALSE(ReadJsonList(file, "list", "the built-in values"));
            ASSERT_EQ(log.ErrorCount(), 2);
            const std::string& line = log.Lines()[0].text;
            EXPECT_NE(line.find(entry.path().filename().string() + ": "), std::string::npos)
                << line;
            EXPECT_NE(line.find("field \"" + number[1].str() + '"'), std::string::npos) << line;
            EXPECT_NE(line.find("using the built-in values"), std::string::npos) << line;
        }
    }
    EXPECT_GE(files, 8);
}

}  // namespace
