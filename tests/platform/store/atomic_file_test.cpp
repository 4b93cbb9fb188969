/*
 * Checks file replacement by looking at the folder from outside after each write: the contents
 * read back, and the full list of names beside them. Success must leave just the target file, and
 * failure must leave the folder as it was with one error line logged. Each test works in a
 * temporary folder of its own.
 */
#include "platform/store/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::filesystem::path file = dir / "missions.save";
    // The length is passed because the bytes include a NUL: 8 letters and signs plus 3 escaped
    // bytes make 11.
    const std::string binary("AAEAAAD/\0\x01\xff", 11);
    for (const std::string& contents : {std::string("first"), binary, std::string()}) {
        ASSERT_TRUE(WriteFileAtomically(file, contents));
        EXPECT_EQ(ReadFile(file), contents);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"missions.save"});
    }
}

TEST(AtomicFile, CreatesAMissingFolder) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "a" / "b" / "ad_missions.save", "x"));
    EXPECT_EQ(ReadFile(dir / "a" / "b" / "ad_missions.save"), "x");
}

TEST(AtomicFile, FailureLogsOneLineAndLeavesNothingBehind) {
    TempDir dir;
    std::ofstream(dir / "plain_file") << "old";
    std::filesystem::create_directory(dir / "a_folder");
    std::filesystem::create_directory(dir / "a_folder" / "inside");
    // The first target needs a folder where a plain file stands; the second is itself a folder
    // with something in it.
    for (const char* target : {"plain_file/under_a_file.save", "a_folder"}) {
        Log::SetMuted(true);
        LogCapture log;
        EXPECT_FALSE(WriteFileAtomically(dir / target, "new")) << target;
        Log::SetMuted(false);
        EXPECT_EQ(log.ErrorCount(), 1) << target;
        EXPECT_TRUE(log.HasError("Cannot write file")) << target;
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a_folder", "plain_file"}));
    EXPECT_EQ(ReadFile(dir / "plain_file"), "old");
}

TEST(AtomicFile, ReadFileGivesNothingForMissingFilesAndFolders) {
    TempDir dir;
    EXPECT_EQ(ReadFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(ReadFile(dir.Path()), std::nullopt);
}

}  // namespace
