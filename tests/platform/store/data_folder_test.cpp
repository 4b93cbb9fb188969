/*
 * Checks how the data folder is chosen from an override, XDG_DATA_HOME and HOME, and that the
 * current folder can be set. The environment and the current folder belong to the whole process,
 * so each test puts back what it changed.
 */
#include "platform/store/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for the lifetime of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, std::optional<std::string> value) : name(name) {
        // The old value is copied, since setenv may invalidate the pointer from getenv. `previous`
        // stays empty for an unset variable, so the destructor unsets it again instead of leaving
        // it empty.
        if (const char* old = getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentValue() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataFolder, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        std::optional<std::filesystem::path> overrideDir;
        std::optional<std::string> xdg;
        std::filesystem::path expected;
    };
    // An empty override counts as none, and an empty or relative XDG value counts as unset.
    const Case cases[] = {
        {"/tmp/run1", "/xdg", "/tmp/run1"},
        {std::nullopt, "/xdg", "/xdg/quibbet"},
        {std::filesystem::path(), "/xdg", "/xdg/quibbet"},
        {std::nullopt, std::nullopt, "/home/player/.local/share/quibbet"},
        {std::nullopt, "", "/home/player/.local/share/quibbet"},
        {std::nullopt, "relative/data", "/home/player/.local/share/quibbet"},
    };
    EnvironmentValue home("HOME", "/home/player");
    for (const Case& c : cases) {
        EnvironmentValue xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::Resolve(c.overrideDir), c.expected) << c.xdg.value_or("(unset)");
    }
}

TEST(DataFolder, CurrentIsAPrivateFolderUntilSet) {
    const std::filesystem::path fallback = DataFolder::Current();
    EXPECT_TRUE(std::filesystem::is_directory(fallback));
    EXPECT_NE(fallback, DataFolder::Resolve(std::nullopt));
    DataFolder::SetCurrent("/tmp/chosen");
    EXPECT_EQ(DataFolder::Current(), "/tmp/chosen");
    DataFolder::SetCurrent(fallback);
}

}  // namespace
