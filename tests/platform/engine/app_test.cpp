/*
 * Runs the built program as a child process and judges it by its exit code and standard output.
 * RunQuibbet starts it and collects both, and LastLine cuts out the closing summary, which the
 * tests parse as JSON. Runs that should succeed get a temporary data directory, which must outlive
 * the process.
 */
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// exitCode is -1 when the pipe could not be opened or the process did not exit normally, for
// instance after a signal.
struct RunResult {
    int exitCode;
    std::string out;
};

// The shell splits the arguments at spaces and drops standard error. Output is read to its end
// before pclose, so the child cannot block on a full pipe.
RunResult RunQuibbet(const std::string& arguments) {
    const std::string command = std::string(QUIBBET_EXE) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, {}};
    std::string out;
    std::array<char, 4096> buffer;
    size_t read;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), read);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Trailing newlines go first, or the result would be empty: "a\nb\n" gives "b". Text without a
// newline comes back whole.
std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    const size_t newline = trimmed.rfind('\n');
    return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

TEST(App, HeadlessRunEndsWithItsSummaryAsJson) {
    TempDir data;
    const RunResult run =
        RunQuibbet("--headless --frames 10 --seed 5 --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json summary = nlohmann::json::parse(LastLine(run.out));
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["frames"], 10);
    EXPECT_NEAR(summary["game_seconds"].get<double>(), 10.0 / 60.0, 1e-9);
    EXPECT_GE(summary["wall_seconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["seed"], 5);
}

TEST(App, SecondsOfGameTimeSetTheLength) {
    TempDir data;
    const RunResult run = RunQuibbet("--headless --seconds 2 --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0);
    // Two seconds at 60 frames a second.
    EXPECT_EQ(nlohmann::json::parse(LastLine(run.out))["frames"], 120);
}

TEST(App, WrongArgumentsExitWithCodeTwo) {
    // A negative count, two lengths at once, an unknown option, a word for a number and a stray
    // argument.
    for (const char* arguments :
         {"--frames -1", "--frames 2 --seconds 2", "--bogus", "--seconds soon", "stray"}) {
        SCOPED_TRACE(arguments);
        const RunResult run = RunQuibbet(std::string("--headless ") + arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.empty());
    }
}

}  // namespace
