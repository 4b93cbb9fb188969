/*
 * Finds a program once, at construction, and then starts it by fork and execv as often as asked.
 * The ids of started children stay in a list until Reap or WaitForAll collects them, so that ended
 * ones do not linger as zombies.
 */
#include "platform/services/program_launcher.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/log/log.h"

ProgramLauncher::ProgramLauncher(const std::string& program, const std::string& searchPath)
    : name(program) {
    std::string folders = searchPath;
    if (folders.empty()) {
        const char* variable = std::getenv("PATH");
        folders = variable != nullptr ? variable : "";
    }
    std::stringstream list(folders);
    std::string folder;
    // The first folder with an executable match wins; without one, path stays empty and Available
    // is false.
    while (std::getline(list, folder, ':')) {
        if (folder.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return;
        }
    }
}

bool ProgramLauncher::Start(const std::vector<std::string>& arguments) {
    if (!Available()) {
        Log::Error("No {} on PATH; nothing started", name);
        return false;
    }
    Reap();
    // Everything the child needs is built before fork: after it, only exec or _exit.
    std::string programPath = path.string();
    std::vector<std::string> words = {name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers reach into the strings of words, which must not change or go away before
    // execv.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        execv(programPath.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    if (child < 0) {
        Log::Error("Cannot start {}", programPath);
        return false;
    }
    running.push_back(child);
    return true;
}

void ProgramLauncher::Reap() {
    // With WNOHANG, waitpid gives 0 for a child still running, which stays listed; an ended child
    // or an error drops it.
    std::erase_if(running, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

void ProgramLauncher::WaitForAll() {
    for (pid_t child : running)
        waitpid(child, nullptr, 0);
    running.clear();
}
