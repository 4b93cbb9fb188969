// The autoplay bot and the play-area events in the real game: it taps the special chest, the
// flying chest and the tap-tap runner when they come, watches their videos, and the summary
// counts what paid out and which runners acted.
#include "game_fixture.h"

#include "core/level_manager.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/pool/pool.h"
#include "playarea/flying_chest.h"
#include "playarea/play_area_templates.h"
#include "playarea/tap_tap_reward.h"
#include "progression/upgrade_manager.h"
#include "scenes/autoplay_bot.h"
#include "scenes/bot_pickups.h"

#include <gtest/gtest.h>

namespace {

class BotPickupsTest : public GameFixture {
protected:
    void SetUp() override {
        Boot();
        AutoplayBot::Attach(*world);
    }
    static nlohmann::json Summary() {
        nlohmann::json summary;
        BotPickups::WriteSummary(summary);
        return summary;
    }
};

TEST_F(BotPickupsTest, TapsWhatComesAndCountsWhatPaidOut) {
    StepSeconds(1.0);
    UpgradeManager* upgrades = UpgradeManager::Active();
    upgrades->SpawnSpecialChest(SpawnManager::Active()->GetSpawnTarget()->Position());
    upgrades->SpawnDynamiteRunner();
    Object* carrier = Pool::Spawn(PlayAreaTemplates::kFlyingChest, {-9.0f, 3.5f, 3.0f},
                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), CoreAreaRoot());
    carrier->GetComponentInChildren<FlyingChest>()->Initialize({9.0f, 3.5f, 3.0f});
    Object* runner = PlayAreaTemplates::TapTapRunners().front()();
    runner->transform().SetParent(CoreAreaRoot());
    runner->transform().SetPositionAndRotation({-3.5f, 0.0f, -2.0f},
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    runner->GetComponent<TapTapReward>()->Init();

    // The chest is tapped well before it would open by itself.
    ASSERT_TRUE(StepUntil([] { return Summary()["pickups"]["special_chest"] == 1; }, 4.0));
    ASSERT_TRUE(StepUntil(
        [] {
            const nlohmann::json pickups = Summary()["pickups"];
            return pickups["flying_chest"] == 1 && pickups["tap_tap"] == 1;
        },
        40.0));
    const nlohmann::json summary = Summary();
    EXPECT_EQ(summary["pickups"]["diamond"], 0);
    EXPECT_EQ(summary["runners"],
              (nlohmann::json{{"bomber", 0}, {"dynamite", 1}, {"hammer", 0}, {"mole", 0}}));
}

}  // namespace
