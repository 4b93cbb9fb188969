#include "scenes/game_scene.h"

#include "core/area_camera.h"
#include "core/number_notation.h"

#include "bonus/flappy_area.h"
#include "bonus/rhythm_area.h"
#include "core/button_pusher.h"
#include "core/coin_collector.h"
#include "core/farm_manager.h"
#include "core/level_manager.h"
#include "core/material_manager.h"
#include "core/play_area_adjuster.h"
#include "core/raycast_button_push.h"
#include "core/squish_target.h"
#include "goals/mission_manager.h"
#include "goals/missions_ui.h"
#include "liveops/f_review_manager.h"
#include "monetisation/rewarded_inter_window.h"
#include "monetisation/shop_window.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/pool/pool.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "playarea/play_area_templates.h"
#include "progression/companion_manager.h"
#include "progression/companion_ui.h"
#include "progression/map_window.h"
#include "progression/world_decor.h"
#include "progression/world_manager.h"
#include "rewards/daily_gifts_screen.h"
#include "rewards/rewards_screen.h"
#include "scenes/adaptation_setup.h"
#include "scenes/bonus_entry.h"
#include "scenes/collection_setup.h"
#include "scenes/debug_setup.h"
#include "scenes/effects_setup.h"
#include "scenes/goals_setup.h"
#include "scenes/notation_setup.h"
#include "scenes/onboarding_setup.h"
#include "scenes/pile_display.h"
#include "scenes/save_keeper.h"
#include "scenes/settings_setup.h"
#include "scenes/spin_setup.h"
#include "time/offline_manager.h"
#include "time/time_manager.h"
#include "ui/gui_manager.h"
#include "ui/settings_manager.h"
#include "ui/upgrade_ui.h"
#include "ui/window_builder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>
#include <vector>

// Index: [Pieces] [Play areas] [Walls] [Pipe] [Companions] [Worlds] [Windows] [Clock]

namespace {

// [SECTION] Pieces

/// The style entry of the material manager that dresses `renderer` (nullptr: none does).
MaterialTestObject* StyleOf(MaterialManager* materials, const MeshRenderer* renderer) {
    for (MaterialTestObject& styled : materials->materialTestObjects) {
        if (std::find(styled.meshRenderers.begin(), styled.meshRenderers.end(), renderer) !=
            styled.meshRenderers.end()) {
            return &styled;
        }
    }
    return nullptr;
}

/// Both art styles' materials of a style entry.
std::vector<std::shared_ptr<Material>> BothStyles(const MaterialTestObject* styled) {
    std::vector<std::shared_ptr<Material>> all;
    if (styled == nullptr) return all;
    all.insert(all.end(), styled->standardMaterial.begin(), styled->standardMaterial.end());
    all.insert(all.end(), styled->flatKitMaterial.begin(), styled->flatKitMaterial.end());
    return all;
}

/// A box of scenery with a static collider, dressed like `like` (same materials, same style
/// entry, so art style and world colours reach it too).
Object* Slab(const char* name, Object* parent, glm::vec3 position, glm::vec3 size, int layer,
             MeshRenderer* like, MaterialManager* materials) {
    Object* slab = TableBuilder::Slab(name, parent, position, size, layer, nullptr);
    slab->tag = like->gameObject()->tag;
    MeshRenderer* renderer = slab->GetComponent<MeshRenderer>();
    renderer->SetSharedMaterials(like->sharedMaterials());
    if (MaterialTestObject* styled = StyleOf(materials, like))
        styled->meshRenderers.push_back(renderer);
    return slab;
}

// [SECTION] Play areas

/// The cameras of the rhythm stage and the flappy course.
struct ArcadeCameras {
    Camera* rhythm = nullptr;
    Camera* flappy = nullptr;
};

ArcadeCameras BuildPlayAreas(const TableScene& table) {
    LevelManager* levels = table.levels;
    Object** areas[] = {&levels->pig, &levels->rhythm, &levels->flappy};
    const char* names[] = {"Pig", "Rhythm", "Flappy"};
    for (int i = 0; i < 3; ++i) {
        Object* area = Object::Create(names[i]);
        area->transform().SetPosition({GameScene::kAreaSpacing * static_cast<float>(i + 1), 0, 0});
        area->SetActive(false);
        *areas[i] = area;
    }
    ArcadeCameras cameras;
    cameras.rhythm = RhythmArea::Build(levels->rhythm, TableBuilder::kButtonLayer).camera;
    cameras.flappy = FlappyArea::Build(levels->flappy, TableBuilder::kButtonLayer).camera;
    return cameras;
}

/// While the rhythm stage or the flappy course shows, the table's menu buttons are away, as they
/// are in the pig area: they would lie over the level's own button and take its taps.
void CoverTableButtons(const ArcadeCameras& cameras, const PigLevelParts& pig) {
    const AreaCamera* pigCover =
        pig.camera != nullptr ? pig.camera->gameObject()->GetComponent<AreaCamera>() : nullptr;
    if (pigCover == nullptr) return;
    for (Camera* camera : {cameras.rhythm, cameras.flappy}) {
        if (camera == nullptr) continue;
        camera->gameObject()->AddComponent<AreaCamera>()->coveredParts = pigCover->coveredParts;
    }
}

// [SECTION] Walls

/// The builder's walls become the phone set; the tablet set widens the table by an apron on
/// each side (a tablet's squarer screen shows more of it) and walls it in further out.
void BuildWalls(GameSceneParts& parts) {
    const TableScene& table = parts.table;
    Object* core = table.coreArea;
    parts.phoneWalls = Object::Create("Phone Walls", core);
    parts.tabletWalls = Object::Create("Tablet Walls", core);
    for (Object* wall : table.walls)
        wall->transform().SetParent(&parts.phoneWalls->transform());
    MeshRenderer* wall = table.walls[0]->GetComponent<MeshRenderer>();
    MeshRenderer* felt = table.table->GetComponent<MeshRenderer>();

    constexpr float kW = TableBuilder::kTableHalfWidth + GameScene::kTabletApron;
    constexpr float kD = TableBuilder::kTableHalfDepth;
    constexpr float kH = TableBuilder::kWallHeight;
    constexpr float kThick = 0.5f;
    constexpr float kApronX = TableBuilder::kTableHalfWidth + GameScene::kTabletApron * 0.5f;
    Object* set = parts.tabletWalls;
    for (float side : {-1.0f, 1.0f}) {
        Slab("Apron", set, {side * kApronX, -0.5f, 0.0f}, {GameScene::kTabletApron, 1.0f, 2 * kD},
             TableBuilder::kTableLayer, felt, table.materials);
        Slab("Wall Side", set, {side * (kW + kThick * 0.5f), kH * 0.5f, 0.0f},
             {kThick, kH, 2 * kD + 2 * kThick}, 0, wall, table.materials);
        Slab("Wall End", set, {0.0f, kH * 0.5f, side * (kD + kThick * 0.5f)}, {2 * kW, kH, kThick},
             0, wall, table.materials);
    }

    Object* adjuster = Object::Create("Play Area Adjuster", core);
    adjuster->SetActive(false);
    PlayAreaAdjuster* walls = adjuster->AddComponent<PlayAreaAdjuster>();
    walls->phoneColliders = parts.phoneWalls;
    walls->tabletColliders = parts.tabletWalls;
    adjuster->SetActive(true);
}

// [SECTION] Pipe

/// The shaft the pipe hangs from, up out of the picture: the pipe's top part. The builder's
/// pipe is the nozzle, its bottom part.
MeshRenderer* BuildPipeShaft(const TableScene& table) {
    constexpr float kHeight = 8.0f;
    Object* shaft = Object::Create("Pipe Shaft", table.coreArea);
    const glm::vec3 nozzleTop = TableBuilder::kPipeMouth + glm::vec3(0.0f, 2.0f, 0.0f);
    shaft->transform().SetPosition(nozzleTop + glm::vec3(0.0f, kHeight * 0.5f, 0.0f));
    return shaft->AddComponent<MeshRenderer>(
        Mesh::Cylinder(0.55f, kHeight),
        Material::Create(Shader::Standard, "Pipe Shaft", {0.5f, 0.53f, 0.58f, 1.0f}));
}

// [SECTION] Companions

/// The pusher: an arm on a post beside the button that swings down onto the cap.
Object* BuildPusher(Object* core, const CompanionData* data) {
    const glm::vec3 shoulder = TableBuilder::kButtonPosition + glm::vec3(2.3f, 1.7f, 0.0f);
    constexpr float kReach = 2.0f;
    Object* root = Object::Create("Button Pusher", core);
    root->transform().SetPosition(shoulder);
    Object* post = Object::Create("Post", root);
    post->transform().SetPosition({shoulder.x + 0.15f, shoulder.y * 0.5f, shoulder.z});
    post->AddComponent<MeshRenderer>(
        Mesh::Cylinder(0.22f, shoulder.y),
        Material::Create(Shader::Standard, "Pusher Post", {0.3f, 0.32f, 0.4f, 1.0f}));

    Object* pivot = Object::Create("Arm Pivot", root);
    const auto metal = Material::Create(Shader::Standard, "Pusher", {0.98f, 0.72f, 0.2f, 1.0f});
    Object* arm = Object::Create("Arm", pivot);
    arm->transform().SetLocalPosition({-kReach * 0.5f, 0.0f, 0.0f});
    arm->transform().SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    arm->AddComponent<MeshRenderer>(Mesh::Capsule(0.18f, kReach), metal);
    Object* fist = Object::Create("Fist", pivot);
    fist->transform().SetLocalPosition({-kReach, 0.0f, 0.0f});
    fist->AddComponent<MeshRenderer>(
        Mesh::Sphere(0.38f),
        Material::Create(Shader::Standard, "Pusher Fist", {1.0f, 0.5f, 0.2f, 1.0f}));
    Object* joint = Object::Create("Shoulder", pivot);
    joint->AddComponent<MeshRenderer>(Mesh::Sphere(0.3f), metal);

    // Rest: the fist raised over the button; pressed: on the cap's top.
    Object* rest = Object::Create("Rest Pose", root);
    rest->transform().SetRotation(glm::angleAxis(glm::radians(-28.0f), glm::vec3(0, 0, 1)));
    Object* pressed = Object::Create("Push Pose", root);
    pressed->transform().SetRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1)));
    pivot->transform().SetRotation(rest->transform().Rotation());

    ButtonPusher* behaviour = pivot->AddComponent<ButtonPusher>();
    behaviour->data = data;
    behaviour->releaseTargetRotation = &rest->transform();
    behaviour->pushTargetRotation = &pressed->transform();
    return root;
}

/// The collector: a hovering drone beside the pipe that sweeps the ring under it.
Object* BuildCollector(Object* core, const CompanionData* data) {
    Object* collector = Object::Create("Coin Collector", core);
    Object* point = Object::Create("Collect Point", collector);
    point->transform().SetPosition(GameScene::kCollectPoint);

    // The ring on the felt shows where it sweeps; it catches nothing.
    Object* ring = Object::Create("Sweep Ring", collector);
    ring->transform().SetPosition({GameScene::kCollectPoint.x, 0.03f, GameScene::kCollectPoint.z});
    ring->AddComponent<MeshRenderer>(
        Mesh::Torus(GameScene::kCollectRadius, 0.05f, 48, 8),
        Material::Create(Shader::Unlit, "Sweep Ring", {0.45f, 1.0f, 0.65f, 1.0f}));

    Object* drone = Object::Create("Drone", collector);
    drone->transform().SetPosition({-2.8f, 2.6f, 1.2f});
    drone->AddComponent<MeshRenderer>(
        Mesh::Sphere(0.55f),
        Material::Create(Shader::Standard, "Drone", {0.5f, 0.82f, 1.0f, 1.0f}));
    Object* halo = Object::Create("Rotor", drone);
    halo->transform().SetLocalPosition({0.0f, 0.35f, 0.0f});
    halo->AddComponent<MeshRenderer>(
        Mesh::Torus(0.6f, 0.07f),
        Material::Create(Shader::Standard, "Rotor", {0.2f, 0.24f, 0.36f, 1.0f}));
    Object* eye = Object::Create("Eye", drone);
    eye->transform().SetLocalPosition({0.25f, 0.05f, -0.45f});
    eye->AddComponent<MeshRenderer>(
        Mesh::Sphere(0.16f),
        Material::Create(Shader::Unlit, "Drone Eye", {0.4f, 1.0f, 0.6f, 1.0f}));
    SquishTarget* bob = drone->AddComponent<SquishTarget>();
    bob->squishSpeed = 1.2f;
    bob->squishStrength = 1.05f;
    bob->transitionStrength = 0.96f;

    CoinCollector* behaviour = collector->AddComponent<CoinCollector>();
    behaviour->data = data;
    behaviour->collectPoint = &point->transform();
    behaviour->collectRadius = GameScene::kCollectRadius;
    return collector;
}

CompanionManager* BuildCompanions(GameSceneParts& parts) {
    Object* object = Object::Create("Companions");
    object->SetActive(false);
    CompanionManager* manager = object->AddComponent<CompanionManager>();
    for (CompanionEntry& entry : manager->allCompanions) {
        Object* embodiment = entry.data.Type == CompanionType::ButtonPusher
                                 ? BuildPusher(parts.table.coreArea, &entry.data)
                                 : BuildCollector(parts.table.coreArea, &entry.data);
        embodiment->SetActive(false);
        entry.relatedObject = embodiment;
        (entry.data.Type == CompanionType::ButtonPusher ? parts.pusher : parts.collector) =
            embodiment;
    }
    manager->companionButtonAnim = parts.hud.companionsAnim;
    object->SetActive(true);
    return manager;
}

// [SECTION] Worlds

WorldManager* BuildWorlds(GameSceneParts& parts, MeshRenderer* pipeTop) {
    const TableScene& table = parts.table;
    Object* object = Object::Create("Worlds");
    object->SetActive(false);
    WorldManager* worlds = object->AddComponent<WorldManager>();
    MeshRenderer* felt = table.table->GetComponent<MeshRenderer>();
    worlds->groundMaterials = BothStyles(StyleOf(table.materials, felt));
    worlds->wallMaterials =
        BothStyles(StyleOf(table.materials, table.walls[0]->GetComponent<MeshRenderer>()));
    worlds->pipeTopRenderer = pipeTop;
    worlds->pipeBottomRenderer = table.pipe->GetComponent<MeshRenderer>();
    worlds->mapButtonAnim = parts.hud.mapAnim;

    std::vector<WorldData> sorted = worlds->allWorldData;
    std::stable_sort(sorted.begin(), sorted.end(), WorldDataComparer());
    worlds->worldDecors_sorted = WorldDecor::Build(sorted, &table.coreArea->transform());
    object->SetActive(true);
    return worlds;
}

// [SECTION] Windows

/// The window manager with its windows and the shop, and the main screen. Returns the
/// remove-ads offer, which the clock shows after the second interstitial.
Object* BuildWindows(GameSceneParts& parts) {
    Object* canvas = parts.table.overlay->gameObject();
    parts.gui = WindowBuilder::Build(parts.table.overlay, parts.table.levels->gameObject());
    SettingsManager::Build(*parts.gui, canvas, parts.table.levels->gameObject());
    const ShopWindows shop = ShopWindow::Build(canvas);
    parts.gui->storeWindow = shop.storeWindow;
    parts.hud = Hud::Build(parts.table, *parts.gui);
    return shop.removeAdsOffer;
}

/// The windows that need their managers awake first.
void PlugManagerWindows(GameSceneParts& parts) {
    Object* canvas = parts.table.overlay->gameObject();
    parts.gui->companionsWindow =
        CompanionUI::BuildWindow(canvas, parts.companions->AllCompanionData());
    parts.gui->mapsWindow = MapWindow::BuildWindow(canvas)->gameObject();
}

// [SECTION] Clock

TimeManager* BuildClock(GameSceneParts& parts, Object* removeAdsOffer) {
    Object* canvas = parts.table.overlay->gameObject();
    TimeManager* time = parts.table.levels->gameObject()->AddComponent<TimeManager>();
    // The flying chest crosses above the far half of the table, from one side to the other.
    for (float z : {1.0f, 3.0f, 5.0f}) {
        time->leftPoints.push_back({-9.0f, 3.5f, z});
        time->rightPoints.push_back({9.0f, 3.5f, z});
    }
    for (float x : {-3.5f, 3.5f}) {
        time->tapTapRunner_SpawnPoints.push_back({x, 0.0f, -2.0f});
    }
    time->tapTapRunners = PlayAreaTemplates::TapTapRunners();
    if (!Pool::HasTemplate(time->flyingChestPrefab.name)) time->flyingChestPrefab = {};
    time->rewardInterWindow = ShopWindow::BuildRewardedInterWindow(canvas)->gameObject();
    time->removeAdsPromo = removeAdsOffer;
    return time;
}

void SetTheScene() {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 32.0f;
    RenderSettings::fogEndDistance = 90.0f;
}

}  // namespace

GameSceneParts GameScene::Build() {
    // The store is open: every text built from here on is in the player's notation.
    NumberNotations::Load();
    GameSceneParts parts;
    TableSceneOptions options;
    // The time manager's first frame starts upgrades, art style and button, in the game's order.
    options.startChain = false;
    parts.table = TableBuilder::Build(options);
    // The cap is the part of the button that travels when pushed.
    if (parts.table.buttonPush->button == nullptr)
        parts.table.buttonPush->button = parts.table.buttonCap;
    SetTheScene();
    const ArcadeCameras arcadeCameras = BuildPlayAreas(parts.table);
    BuildWalls(parts);
    MeshRenderer* pipeTop = BuildPipeShaft(parts.table);

    PileDisplay::Build(parts.table.coreArea);
    Object* removeAdsOffer = BuildWindows(parts);
    SaveKeeper::AddSettingsRows();
    parts.pig =
        PigLevel::Build(*parts.table.levels, *parts.table.camera,
                        {parts.hud.companionsButton->gameObject(),
                         parts.hud.upgradesButton->gameObject(), parts.hud.mapButton->gameObject(),
                         parts.hud.buttonLevel->transform().Parent()->gameObject()},
                        *parts.table.overlay, *parts.gui);
    CoverTableButtons(arcadeCameras, parts.pig);
    BonusEntry::Build(*parts.table.overlay, *parts.gui, *parts.table.levels,
                      *parts.pig.menuButton->transform().Parent()->gameObject());
    // The worlds before the companions: their levels are per world.
    parts.worlds = BuildWorlds(parts, pipeTop);
    parts.companions = BuildCompanions(parts);
    PlugManagerWindows(parts);
    GoalsSetup::Build(parts);
    CollectionSetup::Build(parts);
    SpinSetup::Build(parts);
    Object* managers = parts.table.levels->gameObject();
    parts.rewards =
        RewardsScreen::Build(parts.table.overlay, managers, parts.table.coreArea, *parts.gui);
    DailyGiftsScreen::Build(parts.table.overlay, managers, *parts.gui);
    managers->AddComponent<FarmManager>();
    managers->AddComponent<FReviewManager>();
    parts.offline = managers->AddComponent<OfflineManager>();
    MissionManager* missions = managers->AddComponent<MissionManager>();
    missions->anim = parts.hud.missionsAnim;
    MissionsUI::BuildWindow(parts.table.overlay->gameObject(), parts.gui, missions);
    OnboardingSetup::Build(parts);
    parts.time = BuildClock(parts, removeAdsOffer);
    DebugSetup::Build(managers, parts.table.overlay->gameObject());
    SettingsSetup::Build(parts);
    EffectsSetup::Build(parts);
    NotationSetup::Build();
    AdaptationSetup::Build(parts);
    return parts;
}
