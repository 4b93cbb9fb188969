// The figurines file: the game's own file gives a full collection, and a damaged one gives one
// error line naming the file and the field, with a safe value in its place.
#include "goals/collection_data.h"

#include "core/data_path.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// What a load gave together with the error lines it logged, so a test can check the fallback
// values and the messages side by side.
struct Loaded {
    CollectionData data;
    std::vector<std::string> errors;
};

// Writes the text to a file of its own and loads that, so the game's file and the damaged texts
// pass through the same loader. The temporary folder lives until the return, well after the load.
Loaded LoadText(const std::string& text) {
    TempDir folder;
    const std::filesystem::path file = folder.Path() / "collection.json";
    std::ofstream(file) << text;
    Log::SetMuted(true);
    LogCapture log;
    // The capture must already exist here, since it collects the lines logged while Load runs.
    Loaded loaded{CollectionData::Load(file), {}};
    Log::SetMuted(false);
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) loaded.errors.push_back(line.text);
    }
    return loaded;
}

constexpr const char* kPart =
    R"({"shape": "sphere", "size": [0.5, 0.5, 0.5], "at": [0, 0.25, 0], "color": [1, 0, 0]})";

// The name is followed by a comma, so `fields` must hold at least one member; an empty text would
// make the JSON itself invalid and test something else.
std::string OneFigurine(const std::string& fields) {
    return R"({"figurines": [{"name": "Duck", )" + fields + "}]}";
}

TEST(CollectionDataTest, TheGameFileHoldsTwelveFigurinesOrMoreWithoutAnError) {
    const Loaded loaded = LoadText([] {
        std::ifstream in(GameDataFolder() / CollectionData::kFileName);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    // The streamed message is evaluated only when the check fails, and then the list is not empty,
    // so `front()` has an element to return.
    EXPECT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    ASSERT_GE(loaded.data.kinds.size(), 12u);
    for (const CollectibleKind& kind : loaded.data.kinds) {
        EXPECT_FALSE(kind.look.empty()) << kind.name;
        EXPECT_GT(kind.weightMultiplier, 0.0f) << kind.name;
    }
}

TEST(CollectionDataTest, ABadFieldIsNamedAndReplacedBySafeValue) {
    const std::string look = std::string(R"("look": [)") + kPart + "]";
    struct Case {
        const char* name;
        std::string text;
        const char* field;
        size_t kinds;
        int max;
        float chance;
        size_t parts;
    };
    // Each case spoils one thing. A maximum of 0 becomes 10 and a chance of 2 becomes 0.005, while
    // the sound fields keep their values. The unknown shape is dropped and the good part after it
    // stays, giving one part; a missing look also ends with one part, so a figurine is never left
    // without a shape. Without the list there are no kinds at all.
    const Case cases[] = {
        {"a maximum of 0",
         OneFigurine(R"("maxToComplete": 0, "spawnChance": 0.01, "weightMultiplier": 0.1, )" +
                     look),
         "collection.json.figurines[0].maxToComplete", 1, 10, 0.01f, 1},
        {"a chance above 1",
         OneFigurine(R"("maxToComplete": 5, "spawnChance": 2, "weightMultiplier": 0.1, )" + look),
         "collection.json.figurines[0].spawnChance", 1, 5, 0.005f, 1},
        {"an unknown shape",
         OneFigurine(
             R"("maxToComplete": 5, "spawnChance": 0.01, "weightMultiplier": 0.1, "look": [{"shape": "blob"}, )" +
             std::string(kPart) + "]"),
         "collection.json.figurines[0].look[0].shape", 1, 5, 0.01f, 1},
        {"no look",
         OneFigurine(R"("maxToComplete": 5, "spawnChance": 0.01, "weightMultiplier": 0.1)"),
         "collection.json.figurines[0].look", 1, 5, 0.01f, 1},
        {"no list", R"({"figures": []})", "collection.json.figurines", 0, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = LoadText(c.text);
        ASSERT_FALSE(loaded.errors.empty());
        bool named = false;
        // Searches all the error lines, since a case may log more than one and the order is not
        // part of the check.
        for (const std::string& line : loaded.errors)
            named = named || line.find(c.field) != std::string::npos;
        EXPECT_TRUE(named) << loaded.errors.front();
        ASSERT_EQ(loaded.data.kinds.size(), c.kinds);
        // Without kinds there is no element 0 to look at, so the case ends here.
        if (c.kinds == 0) continue;
        EXPECT_EQ(loaded.data.kinds[0].maxToComplete, c.max);
        EXPECT_FLOAT_EQ(loaded.data.kinds[0].spawnChance, c.chance);
        EXPECT_EQ(loaded.data.kinds[0].look.size(), c.parts);
    }
}

}  // namespace
