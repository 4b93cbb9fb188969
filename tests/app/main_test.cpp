// The executable as a user runs it: its arguments, its exit codes, its last line of output, and
// (when a display is there) a window run that ends in a screenshot and keeps the window's place.
#include "platform/render/window_placement.h"
#include "platform/store/folder_lock.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// An exit code of -1 means that the command could not be started or did not exit normally.
// WEXITSTATUS yields 0 to 255, so -1 can't be mistaken for a code the program returned.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;

    /// The last line of standard output as JSON (discarded when it is none).
    nlohmann::json Summary() const {
        // The trailing newlines go first, otherwise rfind would stop at the final one and leave an
        // empty last line. For "log\n{}\n" the text becomes "log\n{}", the newline is found at 3,
        // and "{}" is parsed. Output of a single line has no newline left and is parsed whole.
        std::string text = out;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        const size_t start = text.rfind('\n');
        // With exceptions switched off, text that isn't JSON, an empty output included, gives a
        // discarded value instead of a throw. Tests therefore check is_object or is_discarded
        // before they trust the fields.
        return nlohmann::json::parse(start == std::string::npos ? text : text.substr(start + 1),
                                     nullptr, false);
    }
    // Counts lines, not occurrences: a line that holds `part` twice counts once. Expecting exactly
    // 1 checks both that the message came and that it wasn't repeated.
    int ErrLinesWith(const std::string& part) const {
        std::istringstream lines(err);
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
};

// GoogleTest builds a new fixture for each test, so tests don't share `temp`. Several calls of Run
// within one test do share its data folder, and what one run saves there is found by the next.
class CommandLineTest : public ::testing::Test {
protected:
    /// Runs quibbet with `arguments` (and its data in a fresh folder).
    RunResult Run(const std::string& arguments, const std::string& environment = "") {
        // popen pipes standard output only, so standard error is redirected to a file to keep the
        // two streams apart. Each run overwrites the file of the one before.
        const std::string errFile = (temp / "stderr.txt").string();
        // The line is interpreted by a shell. `environment` stands in front of the executable, so
        // it can be assignments or an `env` command, and an argument with a space needs its own
        // quotes inside `arguments`.
        const std::string command = environment + " " + QUIBBET_EXE + " --data-dir " +
                                    (temp / "data").string() + " " + arguments + " 2>" + errFile;
        RunResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        // Reads until fread returns 0, the end of the output, before closing the pipe; a child
        // with much to print is thus never stuck on a full pipe.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.out.append(buffer, n);
        // pclose waits for the command to end, so the error file is complete when it is read
        // below.
        const int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream err(errFile);
        std::stringstream text;
        text << err.rdbuf();
        result.err = text.str();
        return result;
    }
    TempDir temp;
};

// Looks only at whether the variables are set, not at whether a display answers.
bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

TEST_F(CommandLineTest, AHeadlessRunEndsWithItsSummaryAsJson) {
    const RunResult run = Run("--headless --frames 10 --seed 5");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json summary = run.Summary();
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["frames"], 10);
    // Ten frames at the fixed step of 1/60 s.
    EXPECT_NEAR(summary["game_seconds"].get<double>(), 10.0 / 60.0, 1e-9);
    EXPECT_GE(summary["wall_seconds"].get<double>(), 0.0);
    EXPECT_EQ(summary["seed"], 5);
}

TEST_F(CommandLineTest, SecondsOfGameTimeSetTheLength) {
    const RunResult run = Run("--headless --seconds 2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 2 s at 60 frames per second.
    EXPECT_EQ(run.Summary()["frames"], 120);
}

TEST_F(CommandLineTest, WrongArgumentsExitWithCodeTwo) {
    for (const char* arguments :
         {"--frames -1", "--frames 2 --seconds 2", "--bogus", "--seconds soon", "stray"}) {
        SCOPED_TRACE(arguments);
        const RunResult run = Run(std::string("--headless ") + arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Not even the summary is printed when the arguments are refused.
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(CommandLineTest, ASecondCopyOnTheSameDataFolderStopsWithOneLineAndCodeThree) {
    std::string why;
    // The test process itself holds the lock on the folder that Run passes to the child, and so
    // plays the first copy.
    std::optional<FolderLock> firstCopy = FolderLock::Acquire(temp / "data", why);
    ASSERT_TRUE(firstCopy);
    const RunResult second = Run("--headless --frames 2");
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.out.empty());
    EXPECT_EQ(second.ErrLinesWith("in use by another copy"), 1) << second.err;
    // Counting newlines shows that the message is all there is on standard error; ErrLinesWith
    // alone would let other lines pass.
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    // Releasing the lock and running again shows that the lock alone caused the refusal.
    firstCopy.reset();
    EXPECT_EQ(Run("--headless --frames 2").exitCode, 0);
}

// --data moves every designer source: a damaged file in the given folder, whichever kind it is,
// is one line naming it, and the run goes on. A folder that is not there stops the run.
TEST_F(CommandLineTest, TheDataOptionMovesEverySourceAndADamagedOneIsOneLine) {
    const std::filesystem::path design = temp / "design";
    std::filesystem::copy(QUIBBET_SOURCE_DIR "/data", design,
                          std::filesystem::copy_options::recursive);
    for (const char* file : {"settings.json", "remote_defaults.json", "coins.json", "upgrades.json",
                             "localization/en.json"}) {
        SCOPED_TRACE(file);
        const std::filesystem::path damaged = design / file;
        // The intact file is kept aside and put back at the end of the pass, so each run meets
        // exactly one damaged source.
        std::filesystem::copy_file(damaged, temp / "original.json",
                                   std::filesystem::copy_options::overwrite_existing);
        // 1e400 is well-formed JSON but beyond the range of a double, about 1.8e308. The temporary
        // stream closes at the end of the statement, so the text is on disk before the run starts.
        std::ofstream(damaged, std::ios::trunc) << "{\"broken\": 1e400}";
        const RunResult run = Run("--headless --frames 2 --data " + design.string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.ErrLinesWith("\"broken\""), 1) << run.err;
        EXPECT_EQ(run.ErrLinesWith(std::filesystem::path(file).filename().string()), 1) << run.err;
        std::filesystem::copy_file(temp / "original.json", damaged,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // One path doesn't exist; the other is the copy left by the loop above, which exists but is a
    // file.
    for (const std::string& data :
         {(temp / "missing").string(), (temp / "original.json").string()}) {
        const RunResult run = Run("--headless --frames 2 --data " + data);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.ErrLinesWith("--data: " + data + " is not a folder"), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// One failure is one line: a store folder that is a file, or one that cannot be written.
TEST_F(CommandLineTest, AnUnusableStoreFolderIsOneLine) {
    // A plain file now stands where --data-dir expects a folder.
    std::ofstream(temp / "data") << "a file";
    const RunResult run = Run("--headless --frames 30 --autoplay");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.ErrLinesWith("progress stays in memory"), 1) << run.err;
}

// Headless runs use a fixed step and the seeded random source: the bot's whole game replays.
TEST_F(CommandLineTest, TwoSeededAutoplayRunsEndWithTheSameSummaryApartFromTimings) {
    nlohmann::json summaries[2];
    for (int run = 0; run < 2; ++run) {
        // Both runs use the same data folder, so progress saved by the first would otherwise
        // change the second.
        std::filesystem::remove_all(temp / "data");  // each run starts as a fresh install
        const RunResult result = Run("--headless --seconds 300 --autoplay --seed 11");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        summaries[run] = result.Summary();
        ASSERT_TRUE(summaries[run].is_object()) << result.out;
        // These depend on the machine's speed, not on the seed, so they are taken out before the
        // comparison.
        for (const char* timing : {"wall_seconds", "fps", "frame_ms_median", "frame_ms_p95"})
            summaries[run].erase(timing);
    }
    // Two runs in which nothing happened would also be equal; this rules that out.
    EXPECT_GT(summaries[0].value("pushes", 0), 0) << "the bot played";
    EXPECT_EQ(summaries[0], summaries[1]) << summaries[0].dump() << "\n" << summaries[1].dump();
}

TEST_F(CommandLineTest, RemoteValuesReachTheServicesAndABadOneIsOneLineNotAFailure) {
    // A key with an empty value, `inter_time=`, is accepted without a message. The bad forms below
    // lack the equals sign or the key.
    const RunResult good =
        Run("--headless --frames 3 --remote use_flatkit=true --remote inter_time=");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.ErrLinesWith("--remote"), 0) << good.err;
    EXPECT_FALSE(good.Summary().is_discarded()) << good.out;

    for (const char* bad : {"use_flatkit", "=true"}) {
        // A valid pair follows the bad one, and the run must still reach its three frames.
        const RunResult run = Run(std::string("--headless --frames 3 --remote ") + bad +
                                  " --remote inter_rain=false");
        EXPECT_EQ(run.exitCode, 0) << bad;
        EXPECT_EQ(run.ErrLinesWith(std::string("--remote '") + bad + "'"), 1) << run.err;
        EXPECT_EQ(run.Summary().value("frames", 0), 3) << run.out;
    }
}

TEST_F(CommandLineTest, WrongCombinationsStopWithOneLineAndCodeTwo) {
    // /dev/null can be written, so the cases that use it are refused for their combination of
    // options, not for the path; /nowhere/t.csv is the case of a path that can't be written.
    for (const char* arguments :
         {"--headless --remote", "--headless --screenshot shot.png", "--headless --coins 50",
          "--showcase dice --headless", "--showcase coins --coins 0 --headless",
          "--headless --remote a=1 b=2", "--headless --autoplay --timeline",
          "--headless --timeline /dev/null", "--headless --autoplay --timeline /nowhere/t.csv",
          "--showcase coins --headless --autoplay --timeline-svg /dev/null"}) {
        const RunResult run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.ErrLinesWith("quibbet: "), 1) << arguments << "\n" << run.err;
        EXPECT_TRUE(run.out.empty()) << arguments;
    }
}

TEST_F(CommandLineTest, AScreenshotWithoutADisplayIsReportedAndTheRunStillEnds) {
    // Both display variables are removed and SDL is held to its x11 driver, so it can't fall back
    // to another one that would open a window.
    const RunResult run = Run("--frames 2 --screenshot " + (temp / "shot.png").string(),
                              "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.ErrLinesWith("was not written"), 1) << run.err;
    EXPECT_EQ(run.Summary().value("frames", 0), 2) << run.out;
}

TEST_F(CommandLineTest, TheHeadlessCoinShowcaseEndsWithItsCounts) {
    const RunResult run = Run("--showcase coins --coins 50 --headless --seed 7");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json summary = run.Summary();
    ASSERT_FALSE(summary.is_discarded()) << run.out;
    // The default of -1 makes a missing key fail, which matters most for coins_lost, where 0 is
    // the expected value.
    EXPECT_EQ(summary.value("coins_dropped", -1), 50);
    EXPECT_EQ(summary.value("coins_on_table", -1), 50);
    EXPECT_EQ(summary.value("coins_lost", -1), 0);
    EXPECT_TRUE(summary.value("settled", false));
    EXPECT_GT(summary.value("frame_ms_median", 0.0), 0.0);
    EXPECT_GE(summary.value("frame_ms_p95", 0.0), summary.value("frame_ms_median", 0.0));
}

// Under xvfb-run -a: the showcase in a window, its 60th frame written as a PNG.
TEST_F(CommandLineTest, TheShowcaseInAWindowEndsInAScreenshotOfIt) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    const std::string shot = (temp / "showcase.png").string();
    // The variable makes Mesa render in software, so the test needs a display but no graphics
    // card.
    const RunResult run = Run("--showcase coins --coins 100 --frames 60 --screenshot " + shot,
                              "LIBGL_ALWAYS_SOFTWARE=1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Summary().value("frames", 0), 60);
    EXPECT_EQ(run.Summary().value("coins_dropped", 0), 100);

    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, which is why the loop below steps three
    // bytes per pixel.
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << shot;
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    // Sky, table, walls, coins and text: many colours, not a cleared screen.
    std::set<int> colours;
    // Every 97th pixel gives about 9,500 samples of the 921,600. As 720 isn't a multiple of 97,
    // the samples shift from row to row instead of falling in the same columns.
    for (int i = 0; i < width * height; i += 97) {
        const stbi_uc* p = pixels + static_cast<size_t>(i) * 3;
        // Keeps the top four bits of each channel, so near shades count as one colour: (255, 128,
        // 16) becomes 0xF81.
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 40u);
}

// Under xvfb-run -a: a run that ends by itself keeps the window's place, though it never moved.
TEST_F(CommandLineTest, AWindowRunKeepsTheWindowsPlaceWhenItEndsUnmoved) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run -a)";
    const RunResult run = Run("--frames 3", "LIBGL_ALWAYS_SOFTWARE=1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Opens, in the test process, the store that the finished run left behind. The defaults of 0
    // below can't pass for a saved size.
    ASSERT_TRUE(Prefs::Open(temp / "data"));
    EXPECT_EQ(Prefs::GetInt(WindowPlacement::WINDOW_WIDTH, 0), 720);
    EXPECT_EQ(Prefs::GetInt(WindowPlacement::WINDOW_HEIGHT, 0), 1280);
    // Only the key's presence is checked, since the position depends on the display.
    EXPECT_TRUE(Prefs::HasKey(WindowPlacement::WINDOW_X));
    // Prefs is used through static calls, so it is moved off this test's folder before the next
    // test.
    Prefs::OpenInMemory();
}

TEST_F(CommandLineTest, DebugCommandsRunOnceTheGameIsUpAndAnUnknownOneIsCodeTwo) {
    // The inner quotes keep "Toggle UI" one argument when the shell splits the line.
    const RunResult run =
        Run("--headless --frames 90 --autoplay --debug Add1Billion --debug \"Toggle UI\"");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A billion, and whatever the bot looted in its second and a half.
    EXPECT_NE(run.Summary()["balance"].get<std::string>().find('B'), std::string::npos) << run.out;
    // The data folder is new, so these are the values of a first start.
    EXPECT_EQ(run.Summary()["settings"]["haptics"], 1);
    EXPECT_EQ(run.Summary()["settings"]["sound"], 1);
    EXPECT_EQ(run.Summary()["settings"]["reminders"]["notify_income"], 1);

    const RunResult wrong = Run("--headless --frames 2 --debug AddEverything");
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.out.empty());
    EXPECT_EQ(wrong.ErrLinesWith("AddEverything"), 1) << wrong.err;
    // The message also lists the names that would have been accepted; two neighbours stand for the
    // list.
    EXPECT_NE(wrong.err.find("Toggle UI, AddCurrentX5000"), std::string::npos) << wrong.err;
}

}  // namespace
