/*
 * Passes a log line through the live captures, then to standard error if nothing stops it on the
 * way. Captures add themselves to one shared state when built and leave it when destroyed, and
 * Write reads that state. Nothing here locks, so logging belongs on one thread at a time.
 */
#include "platform/log/log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    bool verbose = false;
    bool muted = false;
    std::shared_ptr<spdlog::logger> sink;

    LogState() {
        sink = spdlog::stderr_logger_st("quibbet");
        sink->set_pattern("[%L] %v");
        sink->set_level(spdlog::level::info);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // Newest capture first: with A, then a holding-back B, then C, the line reaches C and B but
    // not A. The mute check comes after this loop, so captures still record while muted.
    for (auto it = state.captures.rbegin(); it != state.captures.rend(); ++it) {
        (*it)->lines.push_back({level, std::string(text)});
        if ((*it)->mode == LogCapture::Mode::HoldBack) return;
    }
    if (state.muted) return;
    if (level == LogLevel::Error) {
        // Passed as an argument, so braces in the text print as they are.
        state.sink->error("{}", text);
    } else if (state.verbose) {
        state.sink->info("{}", text);
    }
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}
void Log::SetMuted(bool muted) {
    State().muted = muted;
}

LogCapture::LogCapture(Mode mode) : mode(mode) {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    }));
}

int LogCapture::ErrorCount() const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.level == LogLevel::Error;
    }));
}
