/*
 * Checks the loading of world and companion data, and then plays the shipped data through a
 * simplified economy to see how fast a steady player advances. The loader tests write small JSON
 * files into a temporary folder and look at both the error lines and the data that results.
 * ProgressionData and GameData are shared by the whole test program, so the fixture reloads the
 * shipped progression data when a test ends. The simulation takes its own copies of the loaded
 * records and changes only its own counters.
 */
#include "progression/progression_data.h"
#include "core/data_path.h"
#include "core/game_data.h"
#include "platform/log/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

class GameFiles : public ::testing::Test {
protected:
    // Restores the shared state whatever the test did: a failed ASSERT can leave a test early, but
    // the destructor still runs.
    ~GameFiles() override {
        Log::SetMuted(false);
        ProgressionData::Load(GameDataFolder());
    }

    /// Loads the two files written into a fresh folder (an empty text: no file) and returns the
    /// error lines.
    std::vector<std::string> LoadFrom(const std::string& worlds, const std::string& companions) {
        // Opening the stream replaces an older file, so a test may call this repeatedly. An empty
        // text leaves the folder as it is and does not delete a file written by an earlier call.
        if (!worlds.empty()) std::ofstream(folder / "worlds.json") << worlds;
        if (!companions.empty()) std::ofstream(folder / "companions.json") << companions;
        Log::SetMuted(true);
        // Muted lines are still captured, so the errors can be checked without filling the output.
        LogCapture log;
        ProgressionData::Load(folder.Path());
        Log::SetMuted(false);
        std::vector<std::string> errors;
        for (const LogLine& line : log.Lines()) {
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        }
        return errors;
    }

    TempDir folder;
};

TEST_F(GameFiles, TheShippedWorldsOpenWhereTheButtonsWorldCapsEnd) {
    LogCapture log;
    ProgressionData::Load(GameDataFolder());
    GameData::Load(GameDataFolder());
    EXPECT_EQ(log.ErrorCount(), 0);
    const std::vector<WorldData>& worlds = ProgressionData::Worlds();
    ASSERT_GE(worlds.size(), 6u);
    const Upgrade& button = GameData::Upgrades().buttonValue_upgrade;
    // World 0 has no world before it, so the comparison starts at 1.
    for (size_t w = 1; w < worlds.size(); ++w) {
        EXPECT_EQ(worlds[w].worldOrder, static_cast<int>(w));
        // A world opens at the level where the world before it stops raising the push value.
        EXPECT_EQ(worlds[w].requiredLevelToUnlock,
                  button.GetMaxLevelForWorld(static_cast<int>(w) - 1))
            << worlds[w].name;
        EXPECT_FALSE(worlds[w].decorations.empty()) << worlds[w].name;
    }
    ASSERT_EQ(ProgressionData::Companions().size(), 2u);
}

TEST_F(GameFiles, MissingFilesGiveTheBuiltInData) {
    const std::vector<std::string> errors = LoadFrom("", "");
    // One error for each missing file.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(ProgressionData::Worlds().size(), ProgressionData::BuiltInWorlds().size());
    EXPECT_EQ(ProgressionData::Companions().size(), 2u);
}

TEST_F(GameFiles, ABadFieldIsNamedAndKeepsTheFallback) {
    const std::vector<std::string> errors = LoadFrom(
        R"({"worlds": [{"name": "A", "groundColor": [2, 0, 0]},
                       {"name": "B", "worldOrder": 1, "requiredLevelToUnlock": 10,
                        "decorations": [{"shape": "Star"}, {"shape": "Cone", "size": [1, 0, 1]}]}]})",
        R"({"companions": [{"Type": "Robot"}, {"Type": "CoinCollector", "icon": 3}]})");
    // The errors come in file order, worlds before companions, and one bad field does not stop the
    // reading of the rest.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("worlds.json: worlds[0].groundColor"), std::string::npos);
    EXPECT_NE(errors[1].find("worlds[1].decorations[0].shape"), std::string::npos);
    EXPECT_NE(errors[2].find("worlds[1].decorations[1].size"), std::string::npos);
    EXPECT_NE(errors[3].find("companions[0].Type"), std::string::npos);
    EXPECT_NE(errors[4].find("companions[1].icon"), std::string::npos);
    const std::vector<WorldData>& worlds = ProgressionData::Worlds();
    ASSERT_EQ(worlds.size(), 2u);
    EXPECT_EQ(worlds[0].groundColor, ProgressionData::BuiltInWorlds()[0].groundColor);
    // The decoration of unknown shape is dropped, while the cone stays and only its refused size
    // falls back to 1 in each direction.
    ASSERT_EQ(worlds[1].decorations.size(), 1u);
    EXPECT_EQ(worlds[1].decorations[0].size, glm::vec3(1.0f));
    // The unknown type falls back to that of the first built-in companion.
    EXPECT_EQ(ProgressionData::Companions()[0].Type, CompanionType::ButtonPusher);
}

TEST_F(GameFiles, RequiredLevelsStartAtZeroAndNeverFall) {
    const std::vector<std::string> errors = LoadFrom(
        R"({"worlds": [{"worldOrder": 0, "requiredLevelToUnlock": 5},
                       {"worldOrder": 2, "requiredLevelToUnlock": 10},
                       {"worldOrder": 1, "requiredLevelToUnlock": 30}]})",
        "");
    EXPECT_EQ(errors.size(), 3u);  // the missing companions file, and two levels
    // The list keeps the order of the file, but the levels are checked in worldOrder. The first
    // world's 5 becomes 0; the world of order 1, at index 2, keeps 30; the world of order 2, at
    // index 1, is raised from 10 to 30 so that it does not open earlier.
    const std::vector<WorldData>& worlds = ProgressionData::Worlds();
    EXPECT_EQ(worlds[0].requiredLevelToUnlock, 0);
    EXPECT_EQ(worlds[2].requiredLevelToUnlock, 30);
    EXPECT_EQ(worlds[1].requiredLevelToUnlock, 30);
}

TEST_F(GameFiles, CompanionsNeedAPusherAndACollectorWithTheirOwnNames) {
    // The first text has no collector, the second gives both companions the same name.
    for (const char* companions :
         {R"({"companions": [{"Type": "ButtonPusher"}, {"Type": "ButtonPusher"}]})",
          R"({"companions": [{"Type": "ButtonPusher", "name_phrase": "x"},
                             {"Type": "CoinCollector", "name_phrase": "x"}]})"}) {
        const std::vector<std::string> errors = LoadFrom("", companions);
        // One error for the missing worlds file and one for the companions.
        EXPECT_EQ(errors.size(), 2u) << companions;
        ASSERT_EQ(ProgressionData::Companions().size(), 2u);
        EXPECT_EQ(ProgressionData::Companions()[1].Type, CompanionType::CoinCollector);
        EXPECT_NE(ProgressionData::Companions()[0].name_phrase,
                  ProgressionData::Companions()[1].name_phrase);
    }
}

}  // namespace

// The pace of the first worlds with the shipped data: a steady player who pushes at a fixed
// rate, loots every coin, and every second buys the cheapest level it can afford among the
// open upgrades and the companions of the world it is in, entering each world as soon as it
// opens. The run is worked out second by second from the data's curves (no table, no physics):
// the button levels up on presses alone, the pusher adds its own pushes, and the companions of
// the worlds left behind pay their passive income.
namespace {

/// The pusher's pose speed (ButtonPusher::animSpeed): a push and a release take 2/4 s, plus a
/// frame at the end of each pose.
constexpr double kPoseSpeed = 4.0;
// The length of a frame at 60 frames a second, in seconds.
constexpr double kFrame = 1.0 / 60.0;

// What a run reports. entered[w] is the time for world w, so its size is one more than the last
// world reached; pusherLevels has an entry for each of those worlds, with 0 where none was bought.
struct RunResult {
    /// Seconds at which each world was entered (world 0 at 0).
    std::vector<double> entered{0.0};
    /// The longest time without a purchase (seconds).
    double longestWait = 0.0;
    /// Pusher levels bought per world.
    std::map<int, int> pusherLevels;
};

// Simulates the economy in steps of one second: Run collects pushes and passive income, spends the
// gold through BuyCheapest and then moves on if the next world is open. Upgrade levels are keyed
// by addresses inside this object's own copy of the records, so it must not be copied or moved
// once constructed. An object stands for one player and is used for one run, since the counters
// are never reset.
class Pacing {
public:
    Pacing()
        : upgrades(GameData::Upgrades()),
          worlds(ProgressionData::Worlds()),
          companions(ProgressionData::Companions()) {
        // Sorted so that an index into the list is also the number of the world, and worlds[world
        // + 1] is the next to open.
        std::sort(worlds.begin(), worlds.end(), WorldDataComparer());
        for (const Upgrade* u : GoldUpgrades())
            levels[u] = 0;
    }

    RunResult Run(double pushesPerSecond, double seconds, int stopAtWorld) {
        RunResult result;
        double lastPurchase = 0.0;
        double botPushes = 0.0;
        double pusherPushes = 0.0;
        for (double t = 0.0; t < seconds; t += 1.0) {
            // Whole pushes are taken out each second and the fraction is carried over: 1.5 pushes
            // a second come out as 1, 2, 1, 2.
            botPushes += pushesPerSecond;
            const int pusherLevel = CompanionLevel(world, CompanionType::ButtonPusher);
            if (pusherLevel > 0) {
                const double speed = Speed(CompanionType::ButtonPusher, pusherLevel);
                // A cycle lasts 1 / speed but never less than the two poses, 2 / 4 = 0.5 s, plus
                // two frames. At speed 1.2 that is 0.833 + 0.033 = 0.867 s, about 1.15 pushes a
                // second; no speed gets beyond 1 / 0.533 = 1.875.
                pusherPushes += 1.0 / (std::max(1.0 / speed, 2.0 / kPoseSpeed) + 2 * kFrame);
            }
            const int pushes = static_cast<int>(botPushes) + static_cast<int>(pusherPushes);
            botPushes -= std::floor(botPushes);
            pusherPushes -= std::floor(pusherPushes);
            for (int i = 0; i < pushes; ++i)
                Push();
            gold += PassiveIncome();
            // Buys until nothing is affordable. Several purchases in one second count as no wait,
            // and a gap is measured when the next purchase ends it.
            while (BuyCheapest()) {
                result.longestWait = std::max(result.longestWait, t - lastPurchase);
                lastPurchase = t;
            }
            const size_t next = static_cast<size_t>(world) + 1;
            // At most one world is entered per second, after this second's shopping, so the old
            // world's companions have first call on the gold.
            if (next < worlds.size() && buttonLevel >= worlds[next].requiredLevelToUnlock) {
                world = static_cast<int>(next);
                result.entered.push_back(t);
                // Stops on arrival, before anything is bought in the final world.
                if (world == stopAtWorld) break;
            }
        }
        for (int w = 0; w <= world; ++w)
            result.pusherLevels[w] = CompanionLevel(w, CompanionType::ButtonPusher);
        return result;
    }

private:
    // The upgrades bought with gold. The button is left out because it levels up through presses.
    // The array size must match the list: a missing entry would be a null pointer, which the
    // callers dereference.
    std::array<const Upgrade*, 7> GoldUpgrades() const {
        return {&upgrades.diamond_upgrade,    &upgrades.specialchest_upgrade,
                &upgrades.dynamite_upgrade,   &upgrades.hammer_upgrade,
                &upgrades.earthquake_upgrade, &upgrades.mole_upgrade,
                &upgrades.bomber_upgrade};
    }
    const Upgrade& Button() const { return upgrades.buttonValue_upgrade; }
    // Levels past the last one read the last reward, so prices that look ahead stay within the
    // table.
    double ButtonReward(int level) const {
        return Button().gradualUnlock.GetRewardDoubleFor(
            std::min(level, Button().gradualUnlock.maxLevel));
    }
    // A world stops raising the push value at its own cap: with a cap of 25, a button at level 40
    // still pays the reward of level 25 there.
    double PushValue(int inWorld) const {
        return ButtonReward(std::min(buttonLevel, Button().GetMaxLevelForWorld(inWorld)));
    }
    // The type must be present, because the end iterator would be dereferenced otherwise.
    const CompanionData& Companion(CompanionType type) const {
        return *std::find_if(companions.begin(), companions.end(),
                             [type](const CompanionData& c) { return c.Type == type; });
    }
    // No entry means not bought, level 0; looking it up with find adds nothing to the map.
    int CompanionLevel(int inWorld, CompanionType type) const {
        const auto it = companionLevels.find({inWorld, type});
        return it != companionLevels.end() ? it->second : 0;
    }
    double Speed(CompanionType type, int level) const {
        return Companion(type).rewardEquation.GetValue(static_cast<float>(level));
    }

    /// One push: the button levels up once the presses of this world cover its cost.
    void Push() {
        // The check comes before the press is counted. With a cost of 10, ten pushes fill the
        // count and the eleventh raises the level, is paid at the new value and leaves presses at
        // 1.
        if (presses >= Button().gradualUnlock.GetCostDoubleFor(buttonLevel) &&
            buttonLevel < Button().gradualUnlock.maxLevel) {
            ++buttonLevel;
            presses = 0.0;
        }
        presses += 1.0;
        gold += PushValue(world);
    }

    // Income per second from the open worlds other than the current one, whose coins come from the
    // pushes instead.
    double PassiveIncome() const {
        double income = 0.0;
        for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
            if (w == world || buttonLevel < worlds[static_cast<size_t>(w)].requiredLevelToUnlock)
                continue;
            const int b = CompanionLevel(w, CompanionType::ButtonPusher);
            const int c = CompanionLevel(w, CompanionType::CoinCollector);
            // Both companions are needed: a pusher without a collector, or the reverse, earns
            // nothing.
            if (b == 0 || c == 0) continue;
            // The slower of the two sets the pace: speeds 1.2 and 0.5 give half a push value a
            // second.
            income += PushValue(w) * std::min(Speed(CompanionType::ButtonPusher, b),
                                              Speed(CompanionType::CoinCollector, c));
        }
        return income;
    }

    /// Buys the cheapest affordable level of an open upgrade or a companion of this world.
    bool BuyCheapest() {
        // Stays infinite if nothing is for sale, and then the comparison with the gold refuses the
        // purchase.
        double best = INFINITY;
        const Upgrade* bestUpgrade = nullptr;
        const CompanionData* bestCompanion = nullptr;
        for (const Upgrade* u : GoldUpgrades()) {
            const int level = levels[u];
            // Skips upgrades that are not open in this world yet, are at their last level or have
            // reached this world's cap.
            if (world < u->unlockedAtWorld || level >= u->gradualUnlock.maxLevel ||
                level >= u->GetMaxLevelForWorld(world)) {
                continue;
            }
            // The cost factor is scaled by the button reward at the upgrade's own level, not at
            // the button's current level, so earning more does not raise the price.
            const double price = u->gradualUnlock.GetCostDoubleFor(level) * ButtonReward(level);
            if (price < best) {
                best = price;
                bestUpgrade = u;
            }
        }
        for (const CompanionData& c : companions) {
            const int level = CompanionLevel(world, c.Type);
            // Companion prices start from the world's required level, so level 1 costs more in a
            // later world. At equal prices an upgrade wins, since it was looked at first.
            const double price =
                c.costEquation.GetValue(static_cast<float>(level)) *
                ButtonReward(level + worlds[static_cast<size_t>(world)].requiredLevelToUnlock);
            if (price < best) {
                best = price;
                bestUpgrade = nullptr;
                bestCompanion = &c;
            }
        }
        // The cheapest offer decides: if it is too dear, so is everything else.
        if (!(best <= gold)) return false;
        gold -= best;
        if (bestCompanion != nullptr) {
            // The key holds the world, so a companion starts again from level 0 in each new one,
            // while the upgrade levels below carry over.
            ++companionLevels[{world, bestCompanion->Type}];
        } else {
            ++levels[bestUpgrade];
        }
        return true;
    }

    UpgradeRecords upgrades;
    std::vector<WorldData> worlds;
    std::vector<CompanionData> companions;
    std::map<const Upgrade*, int> levels;
    std::map<std::pair<int, CompanionType>, int> companionLevels;
    int world = 0;
    int buttonLevel = 0;
    // Presses since the last button level; entering a world does not reset them.
    double presses = 0.0;
    double gold = 0.0;
};

TEST(Pacing, ASteadyPlayerReachesTheThirdWorldInTwentyToFortyMinutes) {
    // Loaded here because Pacing copies whatever data is current when it is constructed.
    GameData::Load(GameDataFolder());
    ProgressionData::Load(GameDataFolder());
    for (const double pushesPerSecond : {1.0, 1.5, 2.0}) {
        // A new player for each rate, stopped on entering world 2 or after an hour.
        const RunResult run = Pacing().Run(pushesPerSecond, 3600.0, 2);
        // An ASSERT, because entered[2] is read next and would be out of bounds on a run that fell
        // short.
        ASSERT_EQ(run.entered.size(), 3u) << pushesPerSecond << " pushes/s never got there";
        const double minutes = run.entered[2] / 60.0;
        RecordProperty("minutes_at_" + std::to_string(pushesPerSecond), std::to_string(minutes));
        EXPECT_GE(minutes, 20.0) << pushesPerSecond << " pushes/s";
        EXPECT_LE(minutes, 40.0) << pushesPerSecond << " pushes/s";
        // Something is always within reach: never two minutes without a purchase.
        EXPECT_LT(run.longestWait, 120.0) << pushesPerSecond << " pushes/s";
        // The pusher is bought again in every world.
        EXPECT_GT(run.pusherLevels.at(0), 5) << pushesPerSecond << " pushes/s";
        EXPECT_GT(run.pusherLevels.at(1), 5) << pushesPerSecond << " pushes/s";
    }
}

}  // namespace
