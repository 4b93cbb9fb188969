/*
 * Runs the boot sequence and the publisher's object against scripted services in small registered
 * scenes. The fixture installs the doubles and ticks Services on each frame, so a test moves the
 * boot forward by releasing a gate on a double and stepping the world. The bootstrap scene
 * publishes the objects it builds through static pointers, which the tests read to see how far the
 * boot has come. The remaining tests cover the publisher object's single instance, its place at
 * the root, and its wait for the tracking answer.
 */
#include "liveops/bootstrapper.h"
#include "core/tarrik_internal_behaviour.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/ab_testing_manager.h"
#include "core/button_anim_manager.h"
#include "core/material_manager.h"
#include "liveops/analytics_init.h"
#include "liveops/attribution_handler.h"
#include "liveops/game_notification_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/pool/pool.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "support/services/scripted_ad_service.h"
#include "support/services/scripted_analytics_service.h"
#include "support/services/scripted_attribution_service.h"
#include "support/services/scripted_notification_service.h"
#include "support/services/scripted_social_service.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace {

// Doubles of every outside service, ticked once per frame as the game loop does.
class ServicesScene : public WorldFixture {
protected:
    // Done in the constructor so that doubles and ticking are in place before a derived SetUp
    // loads a scene. The hook goes through Services and holds no pointer to a double, so it keeps
    // working when InstallDoubles runs again.
    ServicesScene() {
        InstallDoubles();
        world.AddInputHook([] { Services::Tick(Time::unscaledDeltaTime()); });
    }
    // The base teardown comes first, while the doubles its objects may still call are installed.
    void TearDown() override {
        WorldFixture::TearDown();
        Services::Reset();
    }

    // Replaces the services and re-aims the raw pointers together. Services owns the doubles, so
    // pointers copied from an earlier call must not be used after a second one.
    void InstallDoubles() {
        auto scriptedAnalytics = std::make_unique<ScriptedAnalyticsService>();
        analytics = scriptedAnalytics.get();
        Services::SetAnalytics(std::move(scriptedAnalytics));
        auto scriptedAttribution = std::make_unique<ScriptedAttributionService>();
        attribution = scriptedAttribution.get();
        Services::SetAttribution(std::move(scriptedAttribution));
        auto scriptedSocial = std::make_unique<ScriptedSocialService>();
        social = scriptedSocial.get();
        Services::SetSocial(std::move(scriptedSocial));
        Services::SetAds(std::make_unique<ScriptedAdService>());
        Services::SetNotifications(std::make_unique<ScriptedNotificationService>());
    }

    ScriptedAnalyticsService* analytics = nullptr;
    ScriptedAttributionService* attribution = nullptr;
    ScriptedSocialService* social = nullptr;
};

// The bootstrap scene as the game builds it: the publisher's object, the services' objects (each
// its own root, as several keep themselves across loads) and the bootstrapper.
struct BootScene {
    // Static because the scene builders are plain functions with no fixture to write to. Build
    // sets them anew on each load of the bootstrap scene, and those that point at objects of that
    // scene go stale once the game scene replaces it.
    static inline Bootstrapper* boot = nullptr;
    static inline ButtonAnimManager* animations = nullptr;
    static inline MaterialManager* materials = nullptr;
    /// A styled renderer kept across the load: the boot's material manager goes with its scene,
    /// so what it chose is read from what this renderer wears.
    static inline MeshRenderer* keptSkin = nullptr;
    // Counts loads of the game scene, so a test can tell one load from a repeated one.
    static inline int gameBuilds = 0;

    static void Build(int) {
        Object::Create("Tarrik")->AddComponent<TarrikInternalBehaviour>();
        auto* analyticsInit = Object::Create("Analytics")->AddComponent<AnalyticsInit>();
        auto* attribution = Object::Create("Attribution")->AddComponent<AttributionHandler>();
        auto* notifications =
            Object::Create("Notifications")->AddComponent<GameNotificationManager>();
        Object::Create("ABTesting")->AddComponent<ABTestingManager>();
        animations = Object::Create("ButtonAnims")->AddComponent<ButtonAnimManager>();
        // Only the names matter to these tests, which look up the active pair by name; no
        // animation is attached to either.
        animations->keyAnimPairs = {{"wiggle", nullptr}, {"bounce", nullptr}};
        materials = Object::Create("Materials")->AddComponent<MaterialManager>();
        Object* skin = Object::Create("KeptSkin");
        Object::DontDestroyOnLoad(skin);
        auto standardSkin = Material::Create(Shader::Standard, "skin");
        keptSkin = skin->AddComponent<MeshRenderer>(nullptr, standardSkin);
        // Lists the renderer with its standard material and the Flatkit one that may replace it.
        // Both materials are called "skin", so the test tells them apart by shader.
        materials->materialTestObjects.push_back(
            {{keptSkin}, {standardSkin}, {Material::Create(Shader::Flatkit, "skin")}});

        boot = Object::Create("Bootstrapper")->AddComponent<Bootstrapper>();
        // The bootstrapper works from references set by hand; a scene that leaves them unset is
        // tested further down.
        boot->analyticsInit = analyticsInit;
        boot->attributionHandler = attribution;
        boot->gnm = notifications;
        boot->mm = materials;
        boot->bam = animations;
        // The name must match the template BootTest registers with the pool.
        boot->poolsToPreload = {ObjectTemplate{"Coin"}};
    }
    static void BuildGame(int) {
        ++gameBuilds;
        Object::Create("Table");
    }
};

class BootTest : public ServicesScene {
protected:
    // The template and both scenes are registered before LoadScene(0), which runs Build and with
    // it creates the bootstrapper. The build counter is static, so it is cleared here or it would
    // carry over from an earlier test.
    void SetUp() override {
        BootScene::gameBuilds = 0;
        Pool::RegisterTemplate("Coin", [] { return Object::Create("Coin"); });
        SceneManager::Register(0, "Bootstrap", BootScene::Build);
        SceneManager::Register(1, "Game", BootScene::BuildGame);
        SceneManager::LoadScene(0);
    }
};

// Two gates are held in turn: remoteReady stays false for the first, and holdInitialization keeps
// the social service from finishing for the second. At each one the test checks both what has run
// and what has not.
TEST_F(BootTest, RunsEachStepInOrderWaitingAtEveryGateThenLoadsTheGameScene) {
    analytics->remoteValues = {{"anim_type", "bounce"}, {"use_flatkit", "1"}};
    social->holdInitialization = true;
    // Ten frames are far more than the boot needs to reach a gate, so a step that has not happened
    // is being held back and is not merely late.
    StepFrames(10);

    // Analytics, attribution and notifications are up; the remote configuration is awaited.
    EXPECT_TRUE(analytics->initialized);
    EXPECT_EQ(attribution->connects, 1);
    EXPECT_NE(GameNotificationManager::Active(), nullptr);
    EXPECT_EQ(BootScene::animations->ActivePair(), nullptr) << "anim_type is not known yet";
    EXPECT_EQ(social->initializeCalls, 0);

    analytics->remoteReady = true;
    StepFrames(10);
    // The animation set is chosen; the social SDK is awaited; nothing after it has run.
    ASSERT_NE(BootScene::animations->ActivePair(), nullptr);
    EXPECT_EQ(BootScene::animations->ActivePair()->name, "bounce");
    EXPECT_EQ(social->initializeCalls, 1);
    // The remote value asking for Flatkit is already available at this point, so a style that is
    // still Standard shows that the material step waits for the social service.
    EXPECT_EQ(BootScene::materials->ActiveStyle, MaterialStyle::Standard);
    EXPECT_EQ(Pool::DespawnedCount("Coin"), 0);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);

    social->CompleteInitialization();
    // One frame is enough for the rest: the style, the pool and the scene load are all checked
    // after this single step.
    Step();
    EXPECT_EQ(BootScene::keptSkin->sharedMaterial()->shader(), Shader::Flatkit);
    EXPECT_EQ(Pool::DespawnedCount("Coin"), 250) << "the pool is filled before the game loads";
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(BootScene::gameBuilds, 1);

    // What the game scene relies on from the boot is still there.
    EXPECT_NE(TarrikInternalBehaviour::Instance(), nullptr);
    EXPECT_NE(AttributionHandler::Instance(), nullptr);
    EXPECT_NE(ButtonAnimManager::Instance(), nullptr);
    EXPECT_EQ(Pool::DespawnedCount("Coin"), 250) << "the idle coins survive the load";
}

TEST_F(BootTest, AnUnsetReferenceIsSkippedWithOneErrorLine) {
    // Registers index 0 again with a bare bootstrapper that has no references, then loads it in
    // place of the full scene SetUp has built.
    SceneManager::Register(
        0, "Bootstrap", [](int) { Object::Create("Bootstrapper")->AddComponent<Bootstrapper>(); });
    SceneManager::LoadScene(0);
    // The remote configuration has to be ready, since the wait for it would otherwise hold up the
    // load this test expects.
    analytics->remoteReady = true;
    Log::SetMuted(true);
    LogCapture log;
    StepFrames(5);
    Log::SetMuted(false);
    EXPECT_EQ(log.Count(LogLevel::Error, "no analytics initialiser"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no attribution handler"), 1);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1) << "the game still loads";
}

class TarrikTest : public ServicesScene {};

TEST_F(TarrikTest, TheFirstStaysAcrossLoadsAndASecondDestroysItself) {
    SceneManager::Register(
        0, "Boot", [](int) { Object::Create("Tarrik")->AddComponent<TarrikInternalBehaviour>(); });
    SceneManager::Register(1, "Game", [](int) {});
    SceneManager::LoadScene(0);
    TarrikInternalBehaviour* first = TarrikInternalBehaviour::Instance();
    ASSERT_NE(first, nullptr);
    // No frame is stepped between the load and this check, so initialization must finish while the
    // scene is being built.
    EXPECT_TRUE(first->IsInitialized()) << "a platform that never asks settles at once";
    EXPECT_TRUE(analytics->initialized);

    Object* second = Object::Create("Tarrik");
    second->AddComponent<TarrikInternalBehaviour>();
    // Checked without a step: the duplicate has to be marked destroyed by the time AddComponent
    // returns, not a frame later.
    EXPECT_TRUE(second->IsDestroyed());
    SceneManager::LoadScene(1);
    EXPECT_EQ(TarrikInternalBehaviour::Instance(), first);
    EXPECT_FALSE(first->gameObject()->IsDestroyed());
}

// The object is given a parent, so it is not a root. It must then log the error, leave the shared
// instance unset and stay uninitialized.
TEST_F(TarrikTest, BelowTheRootItRefusesToRun) {
    Object* parent = Object::Create("Publisher");
    Object* child = Object::Create("Tarrik", parent);
    Log::SetMuted(true);
    LogCapture log;
    auto* tarrik = child->AddComponent<TarrikInternalBehaviour>();
    Log::SetMuted(false);
    EXPECT_TRUE(log.HasError("Tarrik prefab must be at the Root level."));
    EXPECT_EQ(TarrikInternalBehaviour::Instance(), nullptr);
    EXPECT_FALSE(tarrik->IsInitialized());
}

TEST_F(TarrikTest, WaitsForTheIdentifierAnswerAndReconnectsOnEveryReturn) {
    TempDir dir;
    // A tracking status in the settings is what makes the platform one that asks; the test above
    // has none and settles at once.
    std::ofstream(dir / "settings.json")
        << R"({"attribution": {"trackingAuthorizationStatus": 1}})";
    ServicesSetup setup;
    setup.settingsFile = dir / "settings.json";
    setup.dataFolder = dir.Path();
    Services::Configure(setup);
    // Installed again after Configure so that the pointers the test reads belong to the doubles
    // Services now uses.
    InstallDoubles();
    attribution->trackingStatus = 1;

    auto* tarrik = Object::Create("Tarrik")->AddComponent<TarrikInternalBehaviour>();
    EXPECT_FALSE(tarrik->IsInitialized()) << "the platform asks, so the answer is awaited";
    EXPECT_FALSE(analytics->initialized);
    Step();
    EXPECT_TRUE(tarrik->IsInitialized());
    EXPECT_TRUE(analytics->initialized);

    // No attribution handler runs in this test, so the client is created by hand. The count then
    // stays at 0 through the pause and reaches 1 only on the return.
    attribution->CreateClient("key");
    world.SetPaused(true);
    EXPECT_EQ(attribution->connects, 0);
    world.SetPaused(false);
    EXPECT_EQ(attribution->connects, 1);
}

}  // namespace
