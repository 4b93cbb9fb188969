// The debug log: information lines (progress of start-up, purchases, onboarding) and error lines
// (a failure the player never sees). Tests capture the lines with LogCapture.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    /// Information lines go to standard error only when verbose (errors always do).
    static void SetVerbose(bool verbose);
    /// Silences standard error entirely (tests that provoke errors on purpose).
    static void SetMuted(bool muted);
};

/// While alive, records every line written to the log (captures nest; each sees every line).
/// A capture that holds the lines back keeps them to itself: neither standard error nor the
/// captures made before it see them (a caller that writes one line of its own about them).
class LogCapture {
public:
    enum class Mode { Record, HoldBack };

    explicit LogCapture(Mode mode = Mode::Record);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    /// Number of lines of the given level that contain the text.
    int Count(LogLevel level, std::string_view text) const;
    bool HasError(std::string_view text) const { return Count(LogLevel::Error, text) > 0; }
    bool HasInfo(std::string_view text) const { return Count(LogLevel::Info, text) > 0; }
    int ErrorCount() const;
    void Clear() { lines.clear(); }

private:
    friend class Log;
    Mode mode;
    std::vector<LogLine> lines;
};
