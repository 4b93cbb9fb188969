// The boosts' data file: the game's own file reads whole, and a damaged one keeps what it can
// with one error line per fault.
#include "rewards/boost_reward.h"

#include "core/data_path.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(BoostData, TheGamesFileHoldsEveryTypeAndTheRain) {
    LogCapture log;
    const BoostData data = BoostData::Load(GameDataFolder() / "boosts.json");
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_EQ(data.allBoosts.size(), 6u);
    // Six boosts with each of the six types found exactly once leaves no room for a duplicate or a
    // gap.
    for (int type = 0; type < 6; ++type) {
        int found = 0;
        for (const BoostReward& boost : data.allBoosts)
            found += static_cast<int>(boost.type) == type ? 1 : 0;
        EXPECT_EQ(found, 1) << BoostTypeName(static_cast<BoostType>(type));
    }
    EXPECT_EQ(data.coinRain.type, BoostType::CoinRain);
    for (const BoostReward& boost : data.allBoosts) {
        // A timed boost holds its slot until its timer ends, so an instant boost marked with
        // useTimer would break the rule that its slot is freed at once.
        const bool instant =
            boost.type == BoostType::GetChests || boost.type == BoostType::GetCoins;
        EXPECT_EQ(boost.useTimer, !instant) << boost.name << ": instant boosts free their slot";
    }
}

TEST(BoostData, ADamagedFileKeepsItsGoodBoostsWithOneLinePerFault) {
    struct Case {
        const char* json;
        size_t boosts;
        int errors;
    };
    // In the first file B has an unknown type, the third record has no name and C has a negative
    // value. Each is dropped with one line, and A survives. An empty list or unreadable text falls
    // back to a full set of six, with a single line for the whole file.
    const Case cases[] = {
        {R"({"boosts": [{"name": "A", "type": "AutoTap", "boostValue": 5},
                        {"name": "B", "type": "Teleport"},
                        {"type": "GetCoins"},
                        {"name": "C", "type": "GetCoins", "boostValue": -1}],
             "coinRain": "A"})",
         1, 4},  // three bad records, and A is no rain
        {R"({"boosts": [{"name": "R", "type": "CoinRain", "boostValue": 8}], "coinRain": "R"})", 1,
         0},
        {R"({"boosts": []})", 6, 1},
        {"not json", 6, 1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto file = dir.Path() / "boosts.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before Load opens the file.
        std::ofstream(file) << c.json;
        // Made anew for each case, so the count covers this one load.
        LogCapture log;
        const BoostData data = BoostData::Load(file);
        EXPECT_EQ(data.allBoosts.size(), c.boosts);
        EXPECT_EQ(log.ErrorCount(), c.errors);
        // Whatever was wrong, coinRain ends up as a real rain, even where the file named an
        // AutoTap boost for it.
        EXPECT_EQ(data.coinRain.type, BoostType::CoinRain);
    }
}

}  // namespace
