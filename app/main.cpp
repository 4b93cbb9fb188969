// quibbet: the game in a window, or headless for tests, bots and benchmarks.
//
//   quibbet [--headless] [--frames N | --seconds S] [--seed S] [--data-dir D] [--data D]
//           [--verbose] [--autoplay] [--remote KEY=VALUE]... [--screenshot FILE]
//           [--showcase coins [--coins N]] [--show NAME] [--debug COMMAND]...
//           [--timeline FILE.csv] [--timeline-svg FILE.svg]
//   quibbet [--data-dir D] --export-save FILE | --import-save FILE
//
// A run ends by printing the run summary (one JSON object) on the last line of standard output.
// Exit codes: 0 after a run, 1 when --screenshot was asked for and no picture was written, 2 for
// a wrong command line (one line on standard error says what was wrong), 3 when another copy of
// the game uses the data folder (one line, and in a window a message).
//
// Remote values given with --remote are handed to the services layer as they are: one that is
// not "key=value" gets one error line there and the run goes on with the other values.
#include "core/number_notation.h"
#include "platform/audio/audio.h"
#include "platform/engine/run_summary.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/sdl_input.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/render/render_system.h"
#include "platform/render/window_placement.h"
#include "platform/services/services.h"
#include "platform/services/window_dialogs.h"
#include "platform/store/data_folder.h"
#include "platform/store/design_folder.h"
#include "platform/store/folder_lock.h"
#include "platform/store/prefs.h"
#include "scenes/autoplay_bot.h"
#include "scenes/debug_setup.h"
#include "scenes/designer_data_reload.h"
#include "scenes/game_scenes.h"
#include "scenes/save_keeper.h"
#include "scenes/show_targets.h"
#include "scenes/showcase.h"
#include "scenes/timeline.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;
constexpr int kWindowFrameRate = 60;
// A run given neither --frames nor --seconds lasts this many frames (headless).
constexpr int kDefaultFrames = 600;
// A showcase waiting for its coins to rest gives up after this many seconds.
constexpr double kShowcaseTimeLimit = 60.0;

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    uint64_t seed = 0;
    std::optional<std::filesystem::path> dataDir;
    /// The designer data folder (--data, else $QUIBBET_DATA).
    std::optional<std::filesystem::path> designData;
    bool verbose = false;
    bool autoplay = false;
    std::vector<std::string> remote;
    std::optional<std::string> screenshot;
    /// "coins", or empty for the game.
    std::string showcase;
    int coins = ShowcaseOptions{}.coins;
    /// A window or play area to open once the game is up (empty: none).
    std::string show;
    /// Instead of a run: write the progress to this file, or replace it with this file's.
    std::optional<std::filesystem::path> exportSave;
    std::optional<std::filesystem::path> importSave;
    /// Where the bot's run writes its timeline rows and chart (empty: not written).
    std::string timeline;
    std::string timelineSvg;
    /// Debug console commands to run once the game is up, in order.
    std::vector<std::string> debug;
    /// How numbers are shown, kept as the player's choice ("suffix", "scientific",
    /// "engineering"; empty: as stored).
    std::string notation;
};

// Fills `options` from the command line. Returns the exit code when the program should stop
// (0 after --help, 2 after a wrong argument, with one line saying what was wrong).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Quibbet: tap the big push button, catch the coins, grow the gold.", "quibbet"};
    int frames = 0;
    double seconds = 0.0;
    uint64_t seed = 0;
    std::string dataDir;
    std::string screenshot;
    auto* headlessOption =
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
    std::string designData;
    auto* designOption = app.add_option(
        "--data", designData,
        "Folder of the designer data (data files, settings, remote defaults, phrase tables)");
    app.add_flag("--verbose", options.verbose, "Log information lines to standard error");
    auto* autoplayOption = app.add_flag(
        "--autoplay", options.autoplay,
        "Let the bot play: push, loot, buy the cheapest levels, move on to new worlds");
    app.add_option("--remote", options.remote,
                   "Override a remote configuration value (KEY=VALUE; repeatable)")
        ->allow_extra_args(false);
    auto* screenshotOption =
        app.add_option("--screenshot", screenshot,
                       "Write the run's last frame as a PNG, then exit (needs the window)");
    screenshotOption->excludes(headlessOption);
    auto* showcaseOption =
        app.add_option("--showcase", options.showcase, "Show a showcase scene instead of the game")
            ->check(CLI::IsMember({"coins"}));
    app.add_option("--coins", options.coins, "Coins the coin showcase drops")
        ->check(CLI::Range(1, 100000))
        ->needs(showcaseOption);
    const CLI::Validator knownTarget(
        [](std::string& name) -> std::string {
            if (ShowTargets::Has(name)) return {};
            std::string known;
            for (const std::string& target : ShowTargets::Names())
                known += (known.empty() ? "" : ", ") + target;
            return "unknown NAME " + name + "; known: " + known;
        },
        "NAME");
    app.add_option("--show", options.show, "Open a window or a play area once the game is up")
        ->check(knownTarget)
        ->excludes(showcaseOption);
    std::string exportSave;
    std::string importSave;
    auto* exportOption = app.add_option("--export-save", exportSave,
                                        "Write the whole progress to FILE (one portable file)");
    auto* importOption = app.add_option(
        "--import-save", importSave,
        "Replace the progress with FILE's, after checking it and backing up the progress");
    exportOption->excludes(importOption);
    const CLI::Validator writable(
        [](std::string& path) -> std::string {
            std::string why;
            return Timeline::CanWrite(path, why) ? std::string() : why;
        },
        "FILE");
    app.add_option("--timeline", options.timeline,
                   "Write the bot's run every 10 s of game time as CSV rows into FILE")
        ->check(writable)
        ->needs(autoplayOption)
        ->excludes(showcaseOption);
    app.add_option("--timeline-svg", options.timelineSvg,
                   "Draw the bot's run as an SVG chart into FILE (balance on a log scale)")
        ->check(writable)
        ->needs(autoplayOption)
        ->excludes(showcaseOption);
    const CLI::Validator knownCommand(
        [](std::string& command) -> std::string {
            if (DebugSetup::Known(command)) return {};
            return "unknown COMMAND " + command + "; known: " + DebugSetup::KnownList();
        },
        "COMMAND");
    app.add_option("--debug", options.debug,
                   "Run a debug console command once the game is up (repeatable)")
        ->check(knownCommand)
        ->allow_extra_args(false)
        ->excludes(showcaseOption);
    app.add_option("--notation", options.notation,
                   "Show numbers as suffix (1.50K), scientific (1.50e3) or engineering (12.3e42), "
                   "kept as the player's choice")
        ->check(CLI::IsMember({"suffix", "scientific", "engineering"}));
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
    const char* fromEnvironment = std::getenv("QUIBBET_DATA");
    if (designOption->count() > 0) {
        options.designData = designData;
    } else if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        options.designData = fromEnvironment;
    }
    std::string why;
    if (options.designData && !DesignFolder::Use(*options.designData, why)) {
        std::fprintf(stderr, "quibbet: %s %s (see quibbet --help)\n",
                     designOption->count() > 0 ? "--data:" : "QUIBBET_DATA:", why.c_str());
        return 2;
    }
    if (screenshotOption->count() > 0) options.screenshot = screenshot;
    if (exportOption->count() > 0) options.exportSave = exportSave;
    if (importOption->count() > 0) options.importSave = importSave;
    return std::nullopt;
}

// Opens the store in the data folder and ties its flush policy to the frame loop: a commit at
// most once a second of the wall clock, on pause and on quit (a headless run's game clock runs
// a hundred times faster, and a disk sync every game second would cost it more than its play).
// Without a usable folder the store stays in memory. Returns the folder.
std::filesystem::path OpenStore(World& world, const Options& options) {
    const std::filesystem::path folder = DataFolder::Resolve(options.dataDir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("Data folder {} cannot be created ({}); progress stays in memory",
                   folder.string(), error.message());
        DataFolder::MarkUnwritable(folder);
    } else {
        DataFolder::SetCurrent(folder);
        SaveKeeper::RestoreAtStart(folder);
        if (!Prefs::Open(folder)) DataFolder::MarkUnwritable(folder);
        SaveKeeper::Attach(world, folder);
    }
    world.AddEndOfFrameHook([start = std::chrono::steady_clock::now()] {
        Prefs::Tick(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    });
    world.AddPauseHook([](bool paused) {
        if (paused) Prefs::OnPause();
    });
    world.AddQuitHook([] { Prefs::Close(); });
    return folder;
}

// Opens the window and hooks it, the mouse and touch input, the services' dialogs and the sound
// to the world, which then runs on the wall clock. Presses on a dialog never reach the game.
// Returns false (the run stays headless) when no window opens.
bool OpenWindow(World& world) {
    if (!RenderSystem::Open(720, 1280, "Quibbet")) {
        Log::Info("Running headless instead");
        return false;
    }
    RenderSystem::Attach(world);
    Services::SetDialogs(std::make_unique<WindowDialogs>());
    SdlInput::Connect();
    SdlInput::SetFilter([](const SDL_Event& event) {
        const auto* dialogs = dynamic_cast<const WindowDialogs*>(&Services::Dialogs());
        return dialogs != nullptr && dialogs->Swallows(event);
    });
    Audio::Init(AudioDriver::Sdl);
    world.SetFixedFrameTime(std::nullopt);
    world.SetTargetFrameRate(kWindowFrameRate);
    return true;
}

// The outside services with their remote values, ticked once a frame.
void StartServices(World& world, const Options& options, const std::filesystem::path& folder,
                   bool window) {
    ServicesSetup setup;
    setup.dataFolder = folder;
    setup.remoteArguments = options.remote;
    setup.window = window;
    Services::Configure(std::move(setup));
    world.AddInputHook([] { Services::Tick(Time::unscaledDeltaTime()); });
}

// The scenes of the game, by index: the showcase when one was asked for, else the game's own
// (0 bootstrap, 1 game, 2 reset, 3 loading).
void RegisterScenes(const Options& options, CoinShowcase*& showcase) {
    if (options.showcase == "coins") {
        ShowcaseOptions showcaseOptions;
        showcaseOptions.coins = options.coins;
        SceneManager::Register(0, "Showcase", [showcaseOptions, &showcase](int) {
            showcase = CoinShowcase::Build(showcaseOptions);
        });
        return;
    }
    RegisterGameScenes();
}

// Runs frames until the run's length is reached or the game asks to quit, timing every frame.
// The length: --frames, else --seconds, else a showcase's drop coming to rest (headless, or
// for a screenshot), else the window closing, else kDefaultFrames. A screenshot is taken of the
// last frame (with --frames) or of one more frame after the others.
void RunLoop(World& world, const Options& options, const CoinShowcase* showcase, bool window,
             FrameTimes& times) {
    using Clock = std::chrono::steady_clock;
    const bool shoot = window && options.screenshot;
    const auto step = [&world, &times] {
        const Clock::time_point start = Clock::now();
        world.Step();
        times.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    if (options.frames) {
        for (int frame = 1; frame <= *options.frames && !world.QuitRequested(); ++frame) {
            if (frame == *options.frames && shoot) {
                RenderSystem::RequestScreenshot(*options.screenshot);
            }
            step();
        }
        return;
    }
    std::function<bool()> finished;
    if (options.seconds) {
        finished = [end = *options.seconds] { return Time::unscaledTime() + 1e-6 >= end; };
    } else if (showcase != nullptr && (!window || options.screenshot)) {
        finished = [showcase] {
            return showcase->Finished() || Time::unscaledTime() >= kShowcaseTimeLimit;
        };
    } else if (window && !options.screenshot) {
        finished = [] { return false; };
    } else {
        finished = [] { return Time::frameCount() >= kDefaultFrames; };
    }
    while (!finished() && !world.QuitRequested())
        step();
    if (shoot && !world.QuitRequested()) {
        RenderSystem::RequestScreenshot(*options.screenshot);
        step();
    }
}

// Whether the screenshot asked for was written (one error line when not).
bool CheckScreenshot(const Options& options, bool window) {
    if (!options.screenshot) return true;
    std::error_code error;
    if (window && std::filesystem::exists(*options.screenshot, error)) return true;
    Log::Error("Screenshot {} was not written{}", *options.screenshot,
               window ? "" : ": there is no window");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    Log::SetVerbose(options.verbose);
    Random::InitState(options.seed);
    if (options.screenshot) {
        // A picture left from an earlier run must not pass for this run's.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(*options.screenshot, ignored)) {
            std::filesystem::remove(*options.screenshot, ignored);
        }
    }

    std::string inUse;
    const std::optional<FolderLock> lock =
        FolderLock::Acquire(DataFolder::Resolve(options.dataDir), inUse);
    if (!lock) {
        Log::Error("{}; quitting", inUse);
        if (!options.headless) {
            RenderSystem::ShowMessage("Quibbet",
                                      "Quibbet is already running on this computer. Close it "
                                      "first, then start the game again.");
        }
        return 3;
    }
    if (options.exportSave)
        return SaveKeeper::ExportCommand(DataFolder::Resolve(options.dataDir), *options.exportSave);
    if (options.importSave)
        return SaveKeeper::ImportCommand(DataFolder::Resolve(options.dataDir), *options.importSave);

    const auto wallStart = std::chrono::steady_clock::now();
    nlohmann::json summary;
    bool shotWritten = true;
    {
        World world;
        world.SetFixedFrameTime(kHeadlessFrameTime);
        const bool window = !options.headless && OpenWindow(world);
        const std::filesystem::path folder = OpenStore(world, options);
        // The window goes back where the player left it (the place is in the store).
        if (window) WindowPlacement::Attach();
        if (const auto notation = NumberNotations::FromName(options.notation))
            NumberNotations::Set(*notation);
        StartServices(world, options, folder, window);
        CoinShowcase* showcase = nullptr;
        RegisterScenes(options, showcase);
        if (options.autoplay && options.showcase.empty()) AutoplayBot::Attach(world);
        if (!options.timeline.empty() || !options.timelineSvg.empty())
            Timeline::Attach(world, options.timeline, options.timelineSvg);
        if (!options.show.empty()) ShowTargets::Attach(world, options.show);
        if (window) DesignerDataReload::Attach(world);
        if (!options.debug.empty()) DebugSetup::RunAtStart(world, options.debug);
        SceneManager::LoadScene(0);

        FrameTimes times;
        RunLoop(world, options, showcase, window, times);
        shotWritten = CheckScreenshot(options, window);
        // However the run ended, the window comes back there next time (the store closes on
        // quit).
        if (window) WindowPlacement::Remember();
        world.Quit();

        summary = RunSummary::Current().Build();
        summary["number_notation"] = NumberNotations::Name(NumberNotations::Display());
        if (showcase != nullptr) showcase->Report(times).WriteTo(summary);
        summary["frames"] = Time::frameCount();
        summary["game_seconds"] = Time::timeAsDouble();
    }
    Services::Reset();
    Audio::Shutdown();
    RenderSystem::Close();

    summary["wall_seconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary["seed"] = options.seed;
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
    return shotWritten ? 0 : 1;
}
