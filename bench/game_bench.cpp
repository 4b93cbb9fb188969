// The whole game headless: a boot from the bootstrap scene to the first playable frame of the
// table (target under 300 ms), and a 30-minute session played by the autoplay bot (target at
// least 150 times faster than real time), with its frame rate, peak memory, what the bot
// achieved (pushes, coins, worlds), the game seconds under ads, and the coins lying on the table
// and awake there on average (sampled once a second of game time). Both run on a fresh temporary
// data folder with the local services, as the app does.
#include "core/lootable_currency.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/random/random.h"
#include "platform/services/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "progression/upgrade_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_videos.h"
#include "scenes/game_scenes.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

/// A fresh temporary folder, removed with its contents at the end.
class Folder {
public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quibbet-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::filesystem::path path;
};

/// The game on its own world and data folder, booting from scene 0.
class Game {
public:
    Game() {
        Log::SetMuted(true);
        Random::InitState(1);
        world.emplace();
        DataFolder::SetCurrent(folder.path);
        Prefs::Open(folder.path);
        // As the app does: a commit at most once a second of the wall clock.
        world->AddEndOfFrameHook([start = Clock::now()] {
            Prefs::Tick(std::chrono::duration<double>(Clock::now() - start).count());
        });
        world->AddQuitHook([] { Prefs::Close(); });
        ServicesSetup setup;
        setup.dataFolder = folder.path;
        Services::Configure(std::move(setup));
        world->AddInputHook([] { Services::Tick(Time::unscaledDeltaTime()); });
        RegisterGameScenes();
        SceneManager::LoadScene(GameScenes::kBootstrap);
    }
    ~Game() {
        world->Quit();
        world.reset();
        Services::Reset();
        Log::SetMuted(false);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The table answers the fingers: the game scene is up and its managers have started.
    static bool Playable() {
        const UpgradeManager* upgrades = UpgradeManager::Active();
        return SceneManager::ActiveSceneIndex() == GameScenes::kGame && upgrades != nullptr &&
               !upgrades->allUpgrades.empty();
    }
    /// Steps until playable (at most a minute of game time); whether it got there.
    bool BootToPlayable() {
        for (int frame = 0; frame < 3600 && !Playable(); ++frame)
            world->Step();
        return Playable();
    }

    Folder folder;
    std::optional<World> world;
};

/// The coins on the table now, and how many of them are awake (simulated by the physics).
std::pair<int, int> CoinsOnTableAndAwake() {
    const SpawnManager* spawner = SpawnManager::Active();
    if (spawner == nullptr) return {0, 0};
    int awake = 0;
    for (const LootableCurrency* coin : spawner->spawnedCoinData) {
        const Rigidbody* body = coin != nullptr ? coin->GetComponent<Rigidbody>() : nullptr;
        if (body != nullptr && !body->IsSleeping()) ++awake;
    }
    return {spawner->CoinsOnTable(), awake};
}

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BootToFirstPlayableFrame(benchmark::State& state) {
    for (auto _ : state) {
        // From nothing (no world, no store) to the first frame the table answers a finger; the
        // teardown after it is not timed.
        const Clock::time_point start = Clock::now();
        std::optional<Game> game;
        game.emplace();
        const bool playable = game->BootToPlayable();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["frames"] = Time::frameCount();
        if (!playable) state.SkipWithError("the game scene never became playable");
    }
}
BENCHMARK(BM_BootToFirstPlayableFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_BotSessionThirtyMinutes(benchmark::State& state) {
    constexpr double kSessionSeconds = 30.0 * 60.0;
    for (auto _ : state) {
        Game game;
        if (!game.BootToPlayable()) {
            state.SkipWithError("the game scene never became playable");
            break;
        }
        AutoplayBot& bot = AutoplayBot::Attach(*game.world);
        const int startFrame = Time::frameCount();
        // A second of game time at a time, with a look at the table after each (not timed).
        double onTable = 0.0;
        double awake = 0.0;
        double wall = 0.0;
        for (int second = 0; second < static_cast<int>(kSessionSeconds); ++second) {
            const Clock::time_point from = Clock::now();
            game.world->StepSeconds(1.0);
            wall += std::chrono::duration<double>(Clock::now() - from).count();
            const auto [coins, moving] = CoinsOnTableAndAwake();
            onTable += coins;
            awake += moving;
        }

        state.counters["wall_s"] = wall;
        state.counters["x_realtime"] = kSessionSeconds / wall;
        state.counters["fps"] = (Time::frameCount() - startFrame) / wall;
        state.counters["peak_MB"] = PeakMemoryMegabytes();
        state.counters["pushes"] = static_cast<double>(bot.Pushes());
        state.counters["coins"] = static_cast<double>(bot.CoinsLooted());
        state.counters["world"] = bot.WorldsVisited().back();
        state.counters["coins_on_table"] = onTable / kSessionSeconds;
        state.counters["coins_awake"] = awake / kSessionSeconds;
        nlohmann::json videos;
        BotVideos::WriteSummary(videos);
        state.counters["ad_s"] = videos["ad_seconds"].get<double>();
        const auto& entered = bot.WorldsEnteredAt();
        state.counters["world2_min"] = entered.size() > 2 ? entered[2] / 60.0 : -1.0;
    }
}
BENCHMARK(BM_BotSessionThirtyMinutes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
