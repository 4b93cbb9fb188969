// Fuzzes the values the game reads back from its store: the input is a store, one entry a line
// ("i", "f" or "s", a tab, the key, a tab, the value), and the game boots on it headless and
// plays a few seconds. Whatever the store holds, the game starts, runs and quits without a
// crash or undefined behaviour.
#include "fuzz/fuzz_support.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"
#include "platform/random/random.h"
#include "platform/services/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "scenes/game_scenes.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// Frames the game gets to boot and play on the store.
constexpr int kFrames = 240;

int ReadInt(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void FillStore(std::string_view input) {
    Prefs::OpenInMemory();
    while (!input.empty()) {
        const size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        const size_t keyEnd = line.find('\t', 2);
        if (line.size() < 2 || line[1] != '\t' || keyEnd == std::string_view::npos) continue;
        const std::string key(line.substr(2, keyEnd - 2));
        const std::string value(line.substr(keyEnd + 1));
        switch (line[0]) {
            case 'i':
                Prefs::SetInt(key, ReadInt(value));
                break;
            case 'f':
                Prefs::SetFloat(key, std::strtof(value.c_str(), nullptr));
                break;
            case 's':
                Prefs::SetString(key, value);
                break;
            default:
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = fuzz::Scratch() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FillStore(fuzz::Text(data, size));
    Random::InitState(7);
    {
        World world;
        world.SetFixedFrameTime(kFrameTime);
        DataFolder::SetCurrent(folder);
        ServicesSetup setup;
        setup.dataFolder = folder;
        Services::Configure(std::move(setup));
        world.AddInputHook([] { Services::Tick(kFrameTime); });
        RegisterGameScenes();
        SceneManager::LoadScene(GameScenes::kBootstrap);
        for (int frame = 0; frame < kFrames && !world.QuitRequested(); ++frame)
            world.Step();
        world.Quit();
    }
    Services::Reset();
    return 0;
}
