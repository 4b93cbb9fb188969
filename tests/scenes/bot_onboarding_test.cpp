// A new player's first minutes, played by the bot: the onboarding's six steps are done one after
// another in their order (each completion's line comes once, in order), the world step through
// the map's travel before the next world loads, and the summary counts them.
#include "game_fixture.h"

#include "liveops/onboarding.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "progression/world_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_onboarding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST_F(GameFixture, ANewPlayersFirstMinutesPassEveryOnboardingStepInOrder) {
    const std::vector<std::string> completions{
        "Click done, showing loot!",        "Loot done, showing upgrades!",
        "Upgrades done, showing missions!", "Missions done, showing companions!",
        "Companions done, showing worlds!", "Worlds done, onboarding complete!"};
    LogCapture log;
    Boot();
    AutoplayBot::Attach(*world);
    const double start = Time::timeAsDouble();

    // The order of the completion lines, the game second of each and the world it came in.
    std::vector<std::string> seen;
    std::vector<double> at;
    std::vector<int> inWorld;
    size_t read = 0;
    const auto follow = [&] {
        for (; read < log.Lines().size(); ++read) {
            const std::string& text = log.Lines()[read].text;
            for (const std::string& line : completions) {
                if (text != line) continue;
                seen.push_back(text);
                at.push_back(Time::timeAsDouble() - start);
                inWorld.push_back(WorldManager::WorldId());
            }
        }
        return seen.size() >= completions.size();
    };
    // The first five steps come within ten minutes; the world step needs the second world
    // opened, at button level 25, which a bot reaches between eight and twelve minutes in.
    ASSERT_TRUE(StepUntil(follow, 20 * 60.0)) << seen.size() << " steps done";
    EXPECT_EQ(seen, completions);
    EXPECT_LT(at[4], 10 * 60.0);
    EXPECT_EQ(inWorld.back(), 0) << "the travel from the map completes the world step";
    ASSERT_TRUE(StepUntil([] { return Playable() && WorldManager::WorldId() == 1; }, 30.0));

    nlohmann::json summary;
    BotOnboarding::WriteSummary(summary);
    EXPECT_EQ(summary["onboarding_steps_done"], 6);
}

}  // namespace
