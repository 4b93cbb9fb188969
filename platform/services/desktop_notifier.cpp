/*
 * Finds the notification program once, at construction, and runs it as a child process for each
 * notification. Show records the child's id in `running`; Reap removes ended children without
 * blocking, and the destructor waits for the rest.
 */
#include "platform/services/desktop_notifier.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/log/log.h"

DesktopNotifier::DesktopNotifier(const std::string& searchPath) {
    std::string folders = searchPath;
    if (folders.empty()) {
        const char* path = std::getenv("PATH");
        folders = path != nullptr ? path : "";
    }
    std::stringstream list(folders);
    std::string folder;
    while (std::getline(list, folder, ':')) {
        if (folder.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(folder) / kProgram;
        // The first folder holding an executable match wins, as in a shell's search.
        if (access(candidate.c_str(), X_OK) == 0) {
            program = candidate;
            return;
        }
    }
}

DesktopNotifier::~DesktopNotifier() {
    WaitForAll();
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    if (!Available()) return false;
    Reap();
    // Everything the child needs is built before fork: after it, only exec or _exit.
    std::string programPath = program.string();
    // The "--" ends the options, so a title starting with a dash is still read as text.
    std::vector<std::string> arguments = {kProgram, "--app-name=Quibbet", "--", title, text};
    // These pointers refer into `arguments`, which must stay unchanged until the fork; execv needs
    // the closing null.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        execv(programPath.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream flushing copied
        // from the parent, which has already reported success.
        _exit(127);
    }
    if (child < 0) {
        Log::Error("Notifications: cannot start {}", programPath);
        return false;
    }
    running.push_back(child);
    return true;
}

void DesktopNotifier::Reap() {
    // waitpid gives 0 while a child runs; its id or an error both mean there is nothing left to
    // wait for.
    std::erase_if(running, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

void DesktopNotifier::WaitForAll() {
    for (pid_t child : running)
        waitpid(child, nullptr, 0);
    running.clear();
}
