/*
 * Loads the world and companion lists from JSON, repairs or replaces what cannot be used, and
 * hands out the cached result. Each list lives in a function-local ReloadableData whose loader
 * reads the file entry by entry, with a built-in record as the fallback for each entry, and then
 * checks the list as a whole. Worlds are repaired one by one, while a companion list that fails
 * its whole-list checks is dropped for the built-in one. The public getters go through ReadBoth,
 * so asking for either list loads both.
 */
#include "progression/progression_data.h"

#include "core/data_readers.h"
#include "platform/log/log.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

// [SECTION] Built-in values
// [SECTION] World list
// [SECTION] Companions
// [SECTION] ProgressionData

namespace {

// [SECTION] Built-in values

struct BuiltInWorld {
    const char* name;
    glm::vec4 ground;
    glm::vec4 wall;
    glm::vec4 horizon;
    glm::vec4 bottom;
};

constexpr std::array<BuiltInWorld, 6> kBuiltInWorlds = {{
    {"Meadow",
     {0.30f, 0.62f, 0.30f, 1},
     {0.52f, 0.34f, 0.18f, 1},
     {0.70f, 0.86f, 1.00f, 1},
     {0.42f, 0.62f, 0.88f, 1}},
    {"Desert",
     {0.89f, 0.74f, 0.46f, 1},
     {0.70f, 0.45f, 0.26f, 1},
     {1.00f, 0.80f, 0.55f, 1},
     {0.93f, 0.55f, 0.32f, 1}},
    {"Glacier",
     {0.78f, 0.90f, 0.97f, 1},
     {0.55f, 0.70f, 0.85f, 1},
     {0.88f, 0.95f, 1.00f, 1},
     {0.60f, 0.75f, 0.92f, 1}},
    {"Volcano",
     {0.24f, 0.20f, 0.20f, 1},
     {0.50f, 0.16f, 0.10f, 1},
     {0.98f, 0.45f, 0.20f, 1},
     {0.35f, 0.08f, 0.06f, 1}},
    {"Reef",
     {0.15f, 0.62f, 0.66f, 1},
     {0.95f, 0.50f, 0.52f, 1},
     {0.45f, 0.85f, 0.92f, 1},
     {0.05f, 0.30f, 0.50f, 1}},
    {"Space",
     {0.20f, 0.14f, 0.36f, 1},
     {0.36f, 0.32f, 0.52f, 1},
     {0.25f, 0.15f, 0.45f, 1},
     {0.03f, 0.02f, 0.10f, 1}},
}};

/// Levels of the button between two worlds (the button value curve's unlock steps).
constexpr int kLevelsPerWorld = 25;

// `order` must be a valid index into kBuiltInWorlds, as it is not checked here. It also sets the
// unlock level: order 0 opens at level 0, order 2 at 50 and order 5 at 125.
WorldData MakeWorld(int order) {
    const BuiltInWorld& source = kBuiltInWorlds[static_cast<size_t>(order)];
    WorldData world;
    world.name = source.name;
    world.worldOrder = order;
    world.requiredLevelToUnlock = order * kLevelsPerWorld;
    world.groundColor = source.ground;
    world.wallColor = source.wall;
    // The first pipe colour is the wall brightened by a quarter and capped at 1 per channel: the
    // Desert's red goes from 0.70 to 0.875, while the Reef's 0.95 would pass 1 and stops there.
    // The cap also holds alpha at 1.
    world.SetPipeColors(glm::min(source.wall * 1.25f, glm::vec4(1.0f)), source.wall);
    world.fogColor = source.horizon;
    world.worldIconColor1 = source.horizon;
    world.worldIconColor2 = source.ground;
    world.horizonColor = source.horizon;
    world.bottomColor = source.bottom;
    return world;
}

/// A straight line through the level range.
AnimationCurve Straight() {
    return AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
}

// Without `straight` the curve keeps whatever IncrementalEquation sets by default.
IncrementalEquation Equation(glm::ivec2 levels, glm::vec2 values, float growth, bool straight) {
    IncrementalEquation eq;
    eq.levelRange = levels;
    eq.valueRange = values;
    eq.xValue = growth;
    if (straight) eq.levelRangeValuesCurve = Straight();
    return eq;
}

// Both types share this recipe and differ in the phrase and icon stem and in the value ranges, so
// the pusher's name phrase becomes companion_pusher_name. Cost levels run from 0 and reward levels
// from 1, both to 30.
CompanionData MakeCompanion(CompanionType type) {
    const bool pusher = type == CompanionType::ButtonPusher;
    CompanionData companion;
    const std::string stem = pusher ? "pusher" : "collector";
    companion.name_phrase = fmt::format("companion_{}_name", stem);
    companion.descLocked_phrase = fmt::format("companion_{}_desc_locked", stem);
    companion.descUnlocked_phrase = fmt::format("companion_{}_desc_unlocked", stem);
    companion.icon = fmt::format("icon_{}", stem);
    companion.Type = type;
    companion.costEquation =
        Equation({0, 30}, pusher ? glm::vec2(40, 600) : glm::vec2(30, 450), 1.12f, false);
    companion.rewardEquation =
        Equation({1, 30}, pusher ? glm::vec2(0.25f, 1.2f) : glm::vec2(0.5f, 3.0f), 1.01f, true);
    return companion;
}

// [SECTION] World list

/// The list in world order must start at level 0 and never ask for less than the world before.
void CheckRequiredLevels(std::vector<WorldData>& worlds) {
    // Sorting pointers leaves `worlds` in file order while the repairs below still reach the real
    // records. The vector must not grow while these pointers are in use.
    std::vector<WorldData*> sorted;
    for (WorldData& world : worlds)
        sorted.push_back(&world);
    std::stable_sort(sorted.begin(), sorted.end(), [](const WorldData* a, const WorldData* b) {
        return WorldDataComparer()(*a, *b);
    });
    for (size_t i = 0; i < sorted.size(); ++i) {
        WorldData& world = *sorted[i];
        if (i > 0 && sorted[i - 1]->worldOrder == world.worldOrder) {
            Log::Error("worlds.json: {}.worldOrder: {} is also the order of {}; kept in file order",
                       world.name, world.worldOrder, sorted[i - 1]->name);
        }
        // Going upwards in world order, each floor is the already repaired level of the world
        // before, so a correction carries on: levels 0, 50, 25, 40 become 0, 50, 50, 50.
        const int least = i == 0 ? 0 : sorted[i - 1]->requiredLevelToUnlock;
        if (i == 0 && world.requiredLevelToUnlock != 0) {
            Log::Error(
                "worlds.json: {}.requiredLevelToUnlock: the first world must be open from "
                "the start; using 0",
                world.name);
            world.requiredLevelToUnlock = 0;
        } else if (world.requiredLevelToUnlock < least) {
            Log::Error(
                "worlds.json: {}.requiredLevelToUnlock: {} is below the world before it; "
                "using {}",
                world.name, world.requiredLevelToUnlock, least);
            world.requiredLevelToUnlock = least;
        }
    }
}

std::vector<WorldData> LoadWorlds(const std::filesystem::path& file) {
    const std::optional<nlohmann::json> list = ReadJsonList(file, "worlds", "the built-in worlds");
    if (!list) return ProgressionData::BuiltInWorlds();
    const std::vector<WorldData> builtIn = ProgressionData::BuiltInWorlds();
    std::vector<WorldData> worlds;
    for (size_t i = 0; i < list->size(); ++i) {
        // Entries beyond the built-in list borrow from its last world, so index 7 falls back to
        // Space. The order is then set to the entry's own index, or such entries would share order
        // 5 by default.
        WorldData fallback = builtIn[std::min(i, builtIn.size() - 1)];
        fallback.worldOrder = static_cast<int32_t>(i);
        worlds.push_back(
            WorldData::FromJson((*list)[i], fmt::format("worlds.json: worlds[{}]", i), fallback));
    }
    CheckRequiredLevels(worlds);
    return worlds;
}

// [SECTION] Companions

/// Why an equation cannot serve as a companion's price or speed, or empty when it can.
std::string_view EquationProblem(const IncrementalEquation& eq) {
    // The comparisons are negated so that a NaN, which fails each of them, is rejected too. Equal
    // ends pass: 40 to 40 is a flat range, while 40 to 30 is refused.
    if (!(eq.valueRange.x > 0.0f) || !(eq.valueRange.y >= eq.valueRange.x))
        return "valueRange must start above 0 and not fall";
    if (!(eq.xValue > 0.0f)) return "xValue must be above 0";
    return {};
}

std::vector<CompanionData> LoadCompanions(const std::filesystem::path& file) {
    constexpr std::string_view kFallback = "the built-in companions";
    const std::optional<nlohmann::json> list = ReadJsonList(file, "companions", kFallback);
    if (!list) return ProgressionData::BuiltInCompanions();
    const std::vector<CompanionData> builtIn = ProgressionData::BuiltInCompanions();
    std::vector<CompanionData> companions;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string context = fmt::format("companions.json: companions[{}]", i);
        // Fallbacks go by position, not by Type: entry 0 gets the pusher, entry 1 and later ones
        // the collector.
        const CompanionData& fallback = builtIn[std::min(i, builtIn.size() - 1)];
        CompanionData companion = CompanionData::FromJson((*list)[i], context, fallback);
        // Each equation is judged alone, so a bad costEquation is replaced while a good
        // rewardEquation from the file stays. The member pointer lets one loop body read, name and
        // replace either field.
        for (IncrementalEquation CompanionData::*eq :
             {&CompanionData::costEquation, &CompanionData::rewardEquation}) {
            const std::string_view problem = EquationProblem(companion.*eq);
            if (problem.empty()) continue;
            Log::Error("{}.{}: {}; using the built-in equation", context,
                       eq == &CompanionData::costEquation ? "costEquation" : "rewardEquation",
                       problem);
            companion.*eq = fallback.*eq;
        }
        companions.push_back(std::move(companion));
    }
    // Runs once the list is complete, since a type may come from any entry. One missing type
    // discards the entire file list, not just an entry.
    const auto has = [&](CompanionType type) {
        return std::any_of(companions.begin(), companions.end(),
                           [type](const CompanionData& c) { return c.Type == type; });
    };
    if (!has(CompanionType::ButtonPusher) || !has(CompanionType::CoinCollector)) {
        Log::Error(
            "companions.json: companions: needs a ButtonPusher and a CoinCollector; using {}",
            kFallback);
        return builtIn;
    }
    for (size_t i = 0; i < companions.size(); ++i) {
        // Comparing only with earlier entries visits each pair once and never an entry with
        // itself.
        for (size_t j = 0; j < i; ++j) {
            if (companions[i].name_phrase != companions[j].name_phrase) continue;
            // Levels are stored under the name: two companions with one name would share them.
            Log::Error(
                "companions.json: companions[{}].name_phrase: \"{}\" is used by "
                "companions[{}]; using {}",
                i, companions[i].name_phrase, j, kFallback);
            return builtIn;
        }
    }
    return companions;
}

// [SECTION] ProgressionData

ReloadableData<std::vector<WorldData>>& LoadedWorlds() {
    // The static is built on the first call and shared by all later ones; the loader adds the file
    // name to whichever folder it is given.
    static ReloadableData<std::vector<WorldData>> worlds(
        [](const std::filesystem::path& folder) { return LoadWorlds(folder / "worlds.json"); });
    return worlds;
}

ReloadableData<std::vector<CompanionData>>& LoadedCompanions() {
    static ReloadableData<std::vector<CompanionData>> companions(
        [](const std::filesystem::path& folder) {
            return LoadCompanions(folder / "companions.json");
        });
    return companions;
}

/// Both files are read at the first use of either, so that a damaged one is told at once.
void ReadBoth() {
    LoadedWorlds().Get();
    LoadedCompanions().Get();
}

}  // namespace

const std::vector<WorldData>& ProgressionData::Worlds() {
    ReadBoth();
    return LoadedWorlds().Get();
}

const std::vector<CompanionData>& ProgressionData::Companions() {
    ReadBoth();
    return LoadedCompanions().Get();
}

// Goes straight to the two caches, as ReadBoth would first load the default folder.
void ProgressionData::Load(const std::filesystem::path& folder) {
    LoadedWorlds().Load(folder);
    LoadedCompanions().Load(folder);
}

FileReload ProgressionData::ReloadWorlds(const std::filesystem::path& folder) {
    return LoadedWorlds().Reload(folder);
}

FileReload ProgressionData::ReloadCompanions(const std::filesystem::path& folder) {
    return LoadedCompanions().Reload(folder);
}

// Builds a new vector on each call, so callers may change their copy freely.
std::vector<WorldData> ProgressionData::BuiltInWorlds() {
    std::vector<WorldData> worlds;
    for (int i = 0; i < static_cast<int>(kBuiltInWorlds.size()); ++i)
        worlds.push_back(MakeWorld(i));
    return worlds;
}

// The order matters to LoadCompanions, which picks fallbacks by index.
std::vector<CompanionData> ProgressionData::BuiltInCompanions() {
    return {MakeCompanion(CompanionType::ButtonPusher),
            MakeCompanion(CompanionType::CoinCollector)};
}
