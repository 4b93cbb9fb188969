// quibbet: the game in a window, or headless for tests, bots and benchmarks.
//
//   quibbet [--headless] [--frames N | --seconds S] [--seed S] [--data-dir D] [--verbose]
//
// A run ends by printing the run summary (one JSON object) on the last line of standard output.
#include "platform/engine/run_summary.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;
// A run given neither --frames nor --seconds lasts this many frames.
constexpr int kDefaultFrames = 600;

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    uint64_t seed = 0;
    std::optional<std::filesystem::path> dataDir;
    bool verbose = false;
};

// Fills `options` from the command line. Returns the exit code when the program should stop
// (0 after --help, 2 after a wrong argument, with one line saying what was wrong).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Quibbet: tap the big push button, catch the coins, grow the gold.", "quibbet"};
    int frames = 0;
    double seconds = 0.0;
    uint64_t seed = 0;
    std::string dataDir;
    app.add_flag("--headless", options.headless, "Run without a window, 1/60 s per frame");
    const CLI::Validator positive(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !(value > 0.0) || std::isinf(value)) {
                return "must be a number above 0, got " + text;
            }
            return {};
        },
        "POSITIVE");
    auto* framesOption = app.add_option("--frames", frames, "Frames to run")->check(positive);
    auto* secondsOption =
        app.add_option("--seconds", seconds, "Seconds of game time to run")->check(positive);
    framesOption->excludes(secondsOption);
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random source");
    auto* dataOption = app.add_option("--data-dir", dataDir, "Folder for the store and saves");
    app.add_flag("--verbose", options.verbose, "Log information lines to standard error");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quibbet: %s (see quibbet --help)\n", e.what());
        return 2;
    }
    if (framesOption->count() > 0) options.frames = frames;
    if (secondsOption->count() > 0) options.seconds = seconds;
    options.seed = seedOption->count() > 0 ? seed : std::random_device{}();
    if (dataOption->count() > 0) options.dataDir = dataDir;
    return std::nullopt;
}

// The scenes of the game, by index. Until the game's scenes are written, scene 0 is empty.
void RegisterScenes() {
    SceneManager::Register(0, "Bootstrap", [](int) {});
}

// Opens the store in the data folder and ties its flush policy to the frame loop: a commit at
// most once a second, on pause and on quit. Without a usable folder the store stays in memory.
void OpenStore(World& world, const Options& options) {
    const std::filesystem::path folder = DataFolder::Resolve(options.dataDir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Data folder {} cannot be created ({}); progress stays in memory",
                   folder.string(), error.message());
    } else {
        DataFolder::SetCurrent(folder);
        Prefs::Open(folder);
    }
    world.AddEndOfFrameHook([] { Prefs::Tick(Time::realtimeSinceStartupAsDouble()); });
    world.AddPauseHook([](bool paused) {
        if (paused) Prefs::OnPause();
    });
    world.AddQuitHook([] { Prefs::Close(); });
}

// Runs frames until the length asked for is reached or the game asks to quit.
void RunLoop(World& world, const Options& options) {
    if (options.seconds) {
        const double end = *options.seconds;
        while (Time::unscaledTime() + 1e-6 < end && !world.QuitRequested())
            world.Step();
        return;
    }
    const int frames = options.frames.value_or(kDefaultFrames);
    for (int i = 0; i < frames && !world.QuitRequested(); ++i)
        world.Step();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    Log::SetVerbose(options.verbose);
    Random::InitState(options.seed);

    const auto wallStart = std::chrono::steady_clock::now();
    World world;
    // The window is not there yet: a windowed run runs the headless loop too.
    if (!options.headless) Log::Info("No window yet: running the headless loop");
    world.SetFixedFrameTime(kHeadlessFrameTime);
    OpenStore(world, options);
    RegisterScenes();
    SceneManager::LoadScene(0);

    RunLoop(world, options);
    world.Quit();

    nlohmann::json summary = RunSummary::Current().Build();
    summary["frames"] = Time::frameCount();
    summary["game_seconds"] = Time::timeAsDouble();
    summary["wall_seconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary["seed"] = options.seed;
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
    return 0;
}
