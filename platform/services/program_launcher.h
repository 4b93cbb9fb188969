// Starts a desktop program found on the search path (the notification program, the opener of
// links) directly with an argument vector, never through a shell, so every argument is only
// ever data, and collects the programs once they have ended.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class ProgramLauncher {
public:
    /// Looks for `program` in `searchPath` (folders separated by ':'); empty means $PATH.
    explicit ProgramLauncher(const std::string& program, const std::string& searchPath = {});
    ProgramLauncher(const ProgramLauncher&) = delete;
    ProgramLauncher& operator=(const ProgramLauncher&) = delete;

    bool Available() const { return !path.empty(); }
    const std::filesystem::path& Path() const { return path; }
    /// Starts the program with `arguments` (after its own name); false, after one error line,
    /// when it is missing or cannot start.
    bool Start(const std::vector<std::string>& arguments);
    /// Collects the programs that have ended (Start does it too).
    void Reap();
    /// Blocks until every program started has ended.
    void WaitForAll();

private:
    std::string name;
    std::filesystem::path path;
    std::vector<pid_t> running;
};
