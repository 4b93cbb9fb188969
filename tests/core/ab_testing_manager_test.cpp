/*
 * Checks how remote configuration values reach the static fields of ABTestingManager, and what
 * those fields hold when the configuration is late, empty or has no manager to receive it. The
 * fixture installs a scripted analytics service, and a separate host object runs the static fetch
 * routine, so a test can fetch with or without a manager. Tests set the scripted values and the
 * ready flag, start the fetch, step the world and then read the fields and the captured log.
 */
#include "core/ab_testing_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/log/log.h"
#include "platform/services/services.h"
#include "support/services/scripted_analytics_service.h"
#include "support/world_fixture.h"

namespace {

class Host : public Behaviour {};

class ABTestingTest : public WorldFixture {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedAnalyticsService>();
        // Ownership moves to Services on the next line; this raw pointer stays usable until
        // TearDown resets the services.
        analytics = scripted.get();
        Services::SetAnalytics(std::move(scripted));
        SceneManager::Register(1, "Game", [](int) {});
        host = Object::Create("Boot")->AddComponent<Host>();
    }
    void TearDown() override {
        // The world goes first, so its objects are torn down while the scripted service is still
        // installed.
        WorldFixture::TearDown();
        Services::Reset();
    }

    ABTestingManager* AddManager() {
        auto* manager = Object::Create("ABTesting")->AddComponent<ABTestingManager>();
        Step();
        return manager;
    }
    /// Runs the fetch; false while it is still waiting.
    RoutineHandle Fetch() { return host->StartRoutine(ABTestingManager::WaitForAnalyticsServer()); }

    ScriptedAnalyticsService* analytics = nullptr;
    Host* host = nullptr;
};

TEST_F(ABTestingTest, WaitsForTheRemoteConfigurationThenFetchesEachValueWithItsDefault) {
    ABTestingManager* manager = AddManager();
    manager->animType = "bounce";  // set in the editor
    analytics->remoteValues = {{"inter_time", "45s"},
                               {"piles_enabled", "true"},
                               {"use_flatkit", ""},
                               {"inter_rain", "1 "}};
    LogCapture log;
    RoutineHandle fetch = Fetch();
    StepFrames(30);
    EXPECT_TRUE(host->IsRoutineRunning(fetch));
    EXPECT_TRUE(ABTestingManager::inter_time.Get().empty()) << "nothing before the configuration";

    analytics->remoteReady = true;
    Step();
    EXPECT_FALSE(host->IsRoutineRunning(fetch));
    EXPECT_TRUE(log.HasInfo("Init : ABTesting"));
    // Keys without a remote value, use_newui and inter_reset, show their default 0, and anim_type
    // shows the manager's own "bounce". An empty remote value counts as received: use_flatkit
    // stays empty instead of becoming "1".
    EXPECT_TRUE(
        log.HasInfo("Values Received : inter_time : 45s ### piles_enabled : true ### "
                    "use_flatkit :  ### use_newui : 0 ### inter_reset : 0 ### "
                    "inter_rain : 1  ### anim_type : bounce"));
    EXPECT_EQ(ABTestingManager::piles_enabled, "true") << "values are passed on as they are";
    EXPECT_EQ(ABTestingManager::use_flatkit, "");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ABTestingTest, ANeverReadyConfigurationGivesTheDefaultsAfterTheLongestWait) {
    AddManager();
    analytics->remoteValues = {{"inter_time", "30s"}};
    Log::SetMuted(true);
    LogCapture log;
    RoutineHandle fetch = Fetch();
    // Half a second short of the limit the routine still waits; the next second takes it half a
    // second past.
    StepSeconds(ABTestingManager::kMaxWaitSeconds - 0.5);
    EXPECT_TRUE(host->IsRoutineRunning(fetch));
    StepSeconds(1.0);
    Log::SetMuted(false);
    EXPECT_FALSE(host->IsRoutineRunning(fetch));
    EXPECT_EQ(log.Count(LogLevel::Error, "remote configuration was not ready"), 1);
    // The scripted "30s" is not used, because the service never reported ready.
    EXPECT_EQ(ABTestingManager::inter_time, "60s");
    EXPECT_EQ(ABTestingManager::use_flatkit, "1");
    EXPECT_EQ(ABTestingManager::anim_type, "wiggle");
}

TEST_F(ABTestingTest, TheValuesLastAsLongAsTheManager) {
    ABTestingManager* manager = AddManager();
    analytics->remoteReady = true;
    analytics->remoteValues = {{"piles_enabled", "1"}};
    Fetch();
    SceneManager::LoadScene(1);
    ASSERT_EQ(ABTestingManager::Instance(), manager) << "it survives the game scene's load";
    EXPECT_EQ(ABTestingManager::piles_enabled, "1");

    Object::Destroy(manager->gameObject());
    // The fields are read only after a step, once the destruction has taken effect.
    Step();
    EXPECT_EQ(ABTestingManager::Instance(), nullptr);
    EXPECT_TRUE(ABTestingManager::piles_enabled.Get().empty()) << "the next run fetches again";
}

TEST_F(ABTestingTest, WithoutAManagerEveryValueIsLeftToItsReader) {
    analytics->remoteReady = true;
    analytics->remoteValues = {{"anim_type", "shake"}};
    Log::SetMuted(true);
    LogCapture log;
    // No step follows, so the fetch has to finish within the call that starts it.
    Fetch();
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("Instance not found! Name: ABTestingManager"));
    EXPECT_EQ(ABTestingManager::anim_type, "shake");
    // With no manager there is no "60s" default either; only a value the service supplies gets
    // through.
    EXPECT_EQ(ABTestingManager::inter_time, "");
}

}  // namespace
