// Shows a notification on the desktop by running the desktop's notification program
// (notify-send) when it is installed. The program is started directly with an argument vector,
// never through a shell, so a title or text is only ever data.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class DesktopNotifier {
public:
    static constexpr const char* kProgram = "notify-send";

    /// Looks for the program in `searchPath` (folders separated by ':'); empty means $PATH.
    explicit DesktopNotifier(const std::string& searchPath = {});
    /// Waits for the programs still running, so none outlives the game.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool Available() const { return !program.empty(); }
    /// Starts the program with `title` and `text`; false when it is missing or cannot start.
    bool Show(const std::string& title, const std::string& text);
    /// Collects the programs that have ended (call now and then).
    void Reap();
    /// Blocks until every program started has ended.
    void WaitForAll();

private:
    std::filesystem::path program;
    std::vector<pid_t> running;
};
