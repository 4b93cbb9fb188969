#include "scenes/bootstrap_scene.h"

#include "core/ab_testing_manager.h"
#include "core/button_anim_manager.h"
#include "core/force_frame_rate.h"
#include "core/game_data.h"
#include "core/material_manager.h"
#include "core/tarrik_internal_behaviour.h"
#include "liveops/analytics_init.h"
#include "liveops/attribution_handler.h"
#include "liveops/bootstrapper.h"
#include "liveops/game_notification_manager.h"
#include "monetisation/ads_manager.h"
#include "monetisation/purchase_manager.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/hud.h"
#include "scenes/loading_scene.h"
#include "scenes/table_builder.h"
#include "ui/window_builder.h"

#include <vector>

namespace {

constexpr glm::vec4 kSplashBackground{0.27f, 0.2f, 0.5f, 1.0f};

/// The game's name on a plain background, until the game scene takes over.
void BuildSplash() {
    Object* eye = Object::Create("Splash Camera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kSplashBackground;

    Object* splash = Object::Create("Splash");
    splash->AddComponent<Canvas>();
    Text* title = WindowBuilder::Label(splash, "Title", {0.5f, 0.5f}, {640.0f, 180.0f},
                                       {0.0f, 80.0f}, "Quibbet", 150.0f, {1.0f, 1.0f, 1.0f, 1.0f},
                                       TextAlignment::Center, true);
    title->gradient =
        VertexGradient::TopBottom({1.0f, 0.95f, 0.55f, 1.0f}, {1.0f, 0.66f, 0.12f, 1.0f});
    title->outlineWidth = 6.0f;
    title->outlineColor = {0.2f, 0.1f, 0.04f, 0.95f};
    title->shadow = true;
}

/// The pools the game scene draws from on its first pushes and loots: the smallest coins (a
/// new player's pushes are made of them), the plain loot effect and the floating text. The
/// other pools fill as they are first used.
std::vector<ObjectTemplate> PoolsToPreload() {
    std::vector<ObjectTemplate> pools;
    const std::vector<const CoinData*> coins = GameData::SortedCoins();
    for (size_t i = 0; i < coins.size() && i < BootstrapScene::kPreloadedCoins; ++i)
        pools.push_back(coins[i]->prefab);
    pools.push_back(ObjectTemplate{TableBuilder::kLootEffect});
    pools.push_back(ObjectTemplate{TableBuilder::kFloatingText});
    return pools;
}

}  // namespace

Bootstrapper* BootstrapScene::Build() {
    RenderSettings::Reset();
    BuildSplash();
    // The pools and the layers their objects are made on; the game scene registers the same
    // templates again and keeps the preloaded instances.
    TableBuilder::ConfigureLayers();
    TableBuilder::RegisterTemplates(GameData::SortedCoins());

    // Each of these is its own root: several keep themselves (their whole hierarchy) across
    // scene loads.
    Object::Create("Tarrik")->AddComponent<TarrikInternalBehaviour>();
    Object::Create("Frame Rate")->AddComponent<ForceFrameRate>();
    auto* analytics = Object::Create("Analytics")->AddComponent<AnalyticsInit>();
    auto* attribution = Object::Create("Attribution")->AddComponent<AttributionHandler>();
    auto* notifications = Object::Create("Notifications")->AddComponent<GameNotificationManager>();
    Object::Create("AB Testing")->AddComponent<ABTestingManager>();
    auto* animations = Object::Create("Button Animations")->AddComponent<ButtonAnimManager>();
    animations->keyAnimPairs = Hud::MenuButtonAnimations();
    auto* materials = Object::Create("Materials")->AddComponent<MaterialManager>();
    Object::Create("Ads")->AddComponent<AdsManager>();
    Object::Create("Purchases")->AddComponent<PurchaseManager>();
    LoadingScene::BuildLoadingScreen();

    Bootstrapper* boot = Object::Create("Bootstrapper")->AddComponent<Bootstrapper>();
    boot->analyticsInit = analytics;
    boot->attributionHandler = attribution;
    boot->gnm = notifications;
    boot->mm = materials;
    boot->bam = animations;
    boot->poolsToPreload = PoolsToPreload();
    boot->preloadAmount = kPreloadAmount;
    return boot;
}
