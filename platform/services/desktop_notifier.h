// Shows a notification on the desktop by running the desktop's notification program
// (notify-send) when it is installed. The program is started directly with an argument vector,
// never through a shell, so a title or text is only ever data.
#pragma once

#include "platform/services/program_launcher.h"

#include <string>

class DesktopNotifier {
public:
    static constexpr const char* kProgram = "notify-send";

    /// Looks for the program in `searchPath` (folders separated by ':'); empty means $PATH.
    explicit DesktopNotifier(const std::string& searchPath = {}) : launcher(kProgram, searchPath) {}
    /// Waits for the programs still running, so none outlives the game.
    ~DesktopNotifier() { WaitForAll(); }
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool Available() const { return launcher.Available(); }
    /// Starts the program with `title` and `text`; false when it is missing or cannot start.
    bool Show(const std::string& title, const std::string& text) {
        return Available() && launcher.Start({"--app-name=Quibbet", "--", title, text});
    }
    /// Collects the programs that have ended (call now and then).
    void Reap() { launcher.Reap(); }
    /// Blocks until every program started has ended.
    void WaitForAll() { launcher.WaitForAll(); }

private:
    ProgramLauncher launcher;
};
