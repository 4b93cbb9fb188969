// The pace of the first worlds with the shipped data: a steady player who pushes at a fixed
// rate, loots every coin, and every second buys the cheapest level it can afford among the
// open upgrades and the companions of the world it is in, entering each world as soon as it
// opens. The run is worked out second by second from the data's curves (no table, no physics):
// the button levels up on presses alone, the pusher adds its own pushes, and the companions of
// the worlds left behind pay their passive income.
#include "core/data_path.h"
#include "core/game_data.h"
#include "progression/progression_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

/// The pusher's pose speed (ButtonPusher::animSpeed): a push and a release take 2/4 s, plus a
/// frame at the end of each pose.
constexpr double kPoseSpeed = 4.0;
constexpr double kFrame = 1.0 / 60.0;

struct RunResult {
    /// Seconds at which each world was entered (world 0 at 0).
    std::vector<double> entered{0.0};
    /// The longest time without a purchase (seconds).
    double longestWait = 0.0;
    /// Pusher levels bought per world.
    std::map<int, int> pusherLevels;
};

class Pacing {
public:
    Pacing()
        : upgrades(GameData::Upgrades()),
          worlds(ProgressionData::Worlds()),
          companions(ProgressionData::Companions()) {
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
            botPushes += pushesPerSecond;
            const int pusherLevel = CompanionLevel(world, CompanionType::ButtonPusher);
            if (pusherLevel > 0) {
                const double speed = Speed(CompanionType::ButtonPusher, pusherLevel);
                pusherPushes += 1.0 / (std::max(1.0 / speed, 2.0 / kPoseSpeed) + 2 * kFrame);
            }
            const int pushes = static_cast<int>(botPushes) + static_cast<int>(pusherPushes);
            botPushes -= std::floor(botPushes);
            pusherPushes -= std::floor(pusherPushes);
            for (int i = 0; i < pushes; ++i)
                Push();
            gold += PassiveIncome();
            while (BuyCheapest()) {
                result.longestWait = std::max(result.longestWait, t - lastPurchase);
                lastPurchase = t;
            }
            const size_t next = static_cast<size_t>(world) + 1;
            if (next < worlds.size() && buttonLevel >= worlds[next].requiredLevelToUnlock) {
                world = static_cast<int>(next);
                result.entered.push_back(t);
                if (world == stopAtWorld) break;
            }
        }
        for (int w = 0; w <= world; ++w)
            result.pusherLevels[w] = CompanionLevel(w, CompanionType::ButtonPusher);
        return result;
    }

private:
    std::array<const Upgrade*, 7> GoldUpgrades() const {
        return {&upgrades.diamond_upgrade,    &upgrades.specialchest_upgrade,
                &upgrades.dynamite_upgrade,   &upgrades.hammer_upgrade,
                &upgrades.earthquake_upgrade, &upgrades.mole_upgrade,
                &upgrades.bomber_upgrade};
    }
    const Upgrade& Button() const { return upgrades.buttonValue_upgrade; }
    double ButtonReward(int level) const {
        return Button().gradualUnlock.GetRewardDoubleFor(
            std::min(level, Button().gradualUnlock.maxLevel));
    }
    double PushValue(int inWorld) const {
        return ButtonReward(std::min(buttonLevel, Button().GetMaxLevelForWorld(inWorld)));
    }
    const CompanionData& Companion(CompanionType type) const {
        return *std::find_if(companions.begin(), companions.end(),
                             [type](const CompanionData& c) { return c.Type == type; });
    }
    int CompanionLevel(int inWorld, CompanionType type) const {
        const auto it = companionLevels.find({inWorld, type});
        return it != companionLevels.end() ? it->second : 0;
    }
    double Speed(CompanionType type, int level) const {
        return Companion(type).rewardEquation.GetValue(static_cast<float>(level));
    }

    /// One push: the button levels up once the presses of this world cover its cost.
    void Push() {
        if (presses >= Button().gradualUnlock.GetCostDoubleFor(buttonLevel) &&
            buttonLevel < Button().gradualUnlock.maxLevel) {
            ++buttonLevel;
            presses = 0.0;
        }
        presses += 1.0;
        gold += PushValue(world);
    }

    double PassiveIncome() const {
        double income = 0.0;
        for (int w = 0; w < static_cast<int>(worlds.size()); ++w) {
            if (w == world || buttonLevel < worlds[static_cast<size_t>(w)].requiredLevelToUnlock)
                continue;
            const int b = CompanionLevel(w, CompanionType::ButtonPusher);
            const int c = CompanionLevel(w, CompanionType::CoinCollector);
            if (b == 0 || c == 0) continue;
            income += PushValue(w) * std::min(Speed(CompanionType::ButtonPusher, b),
                                              Speed(CompanionType::CoinCollector, c));
        }
        return income;
    }

    /// Buys the cheapest affordable level of an open upgrade or a companion of this world.
    bool BuyCheapest() {
        double best = INFINITY;
        const Upgrade* bestUpgrade = nullptr;
        const CompanionData* bestCompanion = nullptr;
        for (const Upgrade* u : GoldUpgrades()) {
            const int level = levels[u];
            if (world < u->unlockedAtWorld || level >= u->gradualUnlock.maxLevel ||
                level >= u->GetMaxLevelForWorld(world)) {
                continue;
            }
            const double price = u->gradualUnlock.GetCostDoubleFor(level) * ButtonReward(level);
            if (price < best) {
                best = price;
                bestUpgrade = u;
            }
        }
        for (const CompanionData& c : companions) {
            const int level = CompanionLevel(world, c.Type);
            const double price =
                c.costEquation.GetValue(static_cast<float>(level)) *
                ButtonReward(level + worlds[static_cast<size_t>(world)].requiredLevelToUnlock);
            if (price < best) {
                best = price;
                bestUpgrade = nullptr;
                bestCompanion = &c;
            }
        }
        if (!(best <= gold)) return false;
        gold -= best;
        if (bestCompanion != nullptr) {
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
    double presses = 0.0;
    double gold = 0.0;
};

TEST(Pacing, ASteadyPlayerReachesTheThirdWorldInTwentyToFortyMinutes) {
    GameData::Load(GameDataFolder());
    ProgressionData::Load(GameDataFolder());
    for (const double pushesPerSecond : {1.0, 1.5, 2.0}) {
        const RunResult run = Pacing().Run(pushesPerSecond, 3600.0, 2);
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
