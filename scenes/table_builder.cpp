/*
 * Builds the play table from code in a set order: layers and pool templates, the events hub, the
 * camera, the managers, then the board, the button and the overlay. The TableScene being filled
 * carries pointers from one step to the next: BuildCamera leaves the stress receiver for the
 * trauma inducer, BuildTable the coin target for the spawner, and BuildOverlay the canvas and
 * balance text for the reward burst. Moving a step ahead of the one that fills its fields would
 * hand it null pointers. Effects are passed around as template names, which RegisterTemplates ties
 * to the functions that build them.
 */
#include "scenes/table_builder.h"

#include "core/button_manager.h"
#include "core/coin_templates.h"
#include "core/game_data.h"
#include "core/game_events_manager.h"
#include "core/level_manager.h"
#include "core/material_manager.h"
#include "core/pipe_animator.h"
#include "core/player_balance_ui.h"
#include "core/player_currency.h"
#include "core/player_wallet.h"
#include "core/raycast_button_push.h"
#include "core/raycast_coin_pickup.h"
#include "core/sfx_manager.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "playarea/play_area_templates.h"
#include "progression/upgrade_manager.h"
#include "ui/floating_text_spawner.h"
#include "ui/stress_receiver.h"
#include "ui/trauma_inducer.h"
#include "ui/vfx_manager.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

// The identity rotation: glm's quaternion constructor takes w first, then x, y and z.
constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

/// Stands in for the time manager's first frame: upgrades, art style, button.
class TableStartChain : public Behaviour {
public:
    // A manager that is absent is skipped, so the chain also runs in a scene that holds just some
    // of them.
    void Start() override {
        if (UpgradeManager* upgrades = UpgradeManager::Active()) upgrades->Initialize();
        if (MaterialManager* materials = MaterialManager::Instance()) materials->Initialize();
        if (ButtonManager* button = ButtonManager::Instance()) button->Initialize();
    }
};

/// A burst of specks for an effect template.
Object* Burst(const char* name, int count, float speed, glm::vec4 color) {
    Object* effect = Object::Create(name);
    ParticleSystem* particles = effect->AddComponent<ParticleSystem>();
    particles->burstCount = count;
    // Specks leave at anything from half to full speed: the plain loot effect's 2.0 gives 1.0 to
    // 2.0.
    particles->startSpeedMin = speed * 0.5f;
    particles->startSpeedMax = speed;
    particles->spreadAngle = 60.0f;
    particles->startColor = color;
    particles->gravityModifier = 0.6f;
    return effect;
}

// Template of the text that floats in the world. Its 400 by 100 canvas scaled by 0.01 comes out 4
// by 1 world units, so the font size of 60 is about 0.6 units; change the scale and the sizes
// together.
Object* FloatingText() {
    Object* object = Object::Create(TableBuilder::kFloatingText);
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform::Of(object)->sizeDelta = glm::vec2(400.0f, 100.0f);
    Text* text = object->AddComponent<Text>();
    text->fontSize = 60.0f;
    text->bold = true;
    text->outlineWidth = 3.0f;
    // The text takes no pointer hits, so it doesn't block taps on what lies behind it.
    text->raycastTarget = false;
    object->transform().SetLocalScale(glm::vec3(0.01f));
    return object;
}

/// The pipe's bounce: a squash along its height that restarts on every drop.
std::shared_ptr<const AnimatorController> PipeController() {
    auto controller = std::make_shared<AnimatorController>("Pipe");
    controller->AddParameter(PipeAnimator::kSpawnTrigger, AnimatorParameterType::Trigger);
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Spawn", 0.35f, false, [](float t) {
        AnimationPose pose;
        // Half a sine wave over the state: 0 at t = 0, 0.15 at t = 0.5 and 0 again at t = 1. At
        // the middle the pipe is widened by 0.15 in x and z and shortened by as much in y, and it
        // ends where it began, so the return to Idle has no jump.
        const float bounce = std::sin(t * glm::pi<float>()) * 0.15f;
        pose.scale = glm::vec3(bounce, -bounce, bounce);
        return pose;
    });
    // Leaving from any state, Spawn itself included, is what lets a drop that comes during the
    // 0.35 bounce start it over.
    controller->AddAnyStateTransition("Spawn")
        .When(AnimatorConditionMode::If, PipeAnimator::kSpawnTrigger)
        .ToSelf();
    // The exit time counts in lengths of the state, so 1.0 lets the bounce play out before Idle
    // takes over.
    controller->AddTransition("Spawn", "Idle").WithExitTime(1.0f);
    return controller;
}

// Returns the camera for the caller to store, but writes the stress receiver and the button push
// into the scene itself.
Camera* BuildCamera(TableScene& scene) {
    Object* object = Object::Create("Main Camera");
    object->tag = "MainCamera";
    object->transform().SetPosition(TableBuilder::kCameraPosition);
    // The aim is worked out from where the camera stands, so the position is set first. From (0,
    // 15, -11) to (0, 0, 0.5) it looks down by about 52.5 degrees.
    object->transform().LookAt(TableBuilder::kCameraTarget);
    Camera* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 100.0f;
    scene.stressReceiver = object->AddComponent<StressReceiver>();
    RaycastButtonPush* push = object->AddComponent<RaycastButtonPush>();
    // A mask has one bit per layer, so layer 8 becomes 1 << 8 = 256. BuildButton puts the cap, and
    // not the base, on this layer.
    push->buttonLayer = 1 << TableBuilder::kButtonLayer;
    push->cam = camera;
    push->pressSpeed = 8.0f;
    scene.buttonPush = push;
    return camera;
}

/// The board in the game's look, each part dressed in both art styles, the pipe bouncing on
/// every drop.
void BuildTable(TableScene& scene, MaterialManager* materials) {
    // The look stays alive after the board is built, because its felt and wood serve again below
    // as the standard style's materials.
    TableBoardLook look;
    look.felt = Material::Create(Shader::Standard, "Table", {0.13f, 0.45f, 0.32f, 1.0f});
    look.wood = Material::Create(Shader::Standard, "Wall", {0.45f, 0.28f, 0.16f, 1.0f});
    look.metal = Material::Create(Shader::Standard, "Pipe", {0.55f, 0.58f, 0.62f, 1.0f});
    look.pipeMouth = TableBuilder::kPipeMouth;
    const TableBoard board = TableBuilder::BuildBoard(scene.coreArea, look);
    scene.table = board.table;
    scene.walls = board.walls;
    scene.pipe = board.pipe;
    scene.coinSpawnTarget = board.coinSpawnTarget;
    board.pipe->AddComponent<Animator>()->SetController(PipeController());
    board.pipe->AddComponent<PipeAnimator>();

    const auto feltFlat =
        Material::Create(Shader::Flatkit, "Table Flat", {0.2f, 0.6f, 0.42f, 1.0f});
    const auto woodFlat =
        Material::Create(Shader::Flatkit, "Wall Flat", {0.6f, 0.38f, 0.22f, 1.0f});
    // Lists the renderers, then their standard materials, then their flat ones. The standard entry
    // is the very material the board was built with, so the table already wears that style.
    MaterialTestObject tableStyle{
        {board.table->GetComponent<MeshRenderer>()}, {look.felt}, {feltFlat}};
    // The four walls share one wood material, so they go in as a single entry whose renderers the
    // loop below fills in.
    MaterialTestObject wallStyle{{}, {look.wood}, {woodFlat}};
    for (Object* wall : board.walls)
        wallStyle.meshRenderers.push_back(wall->GetComponent<MeshRenderer>());
    materials->materialTestObjects.push_back(std::move(tableStyle));
    materials->materialTestObjects.push_back(std::move(wallStyle));
}

// Builds the push button under the core area and hands its cap renderer, label and materials to
// the manager. Needs scene.coreArea to be set, and leaves the button's root and cap in the scene.
void BuildButton(TableScene& scene, ButtonManager* manager) {
    // The cap travels along the root's local z, which points down.
    Object* button = Object::Create("Button", scene.coreArea);
    button->transform().SetPosition(TableBuilder::kButtonPosition);
    // A quarter turn about x takes local z from (0, 0, 1) to (0, -1, 0). Children that should
    // stand upright therefore set their world rotation back to none.
    button->transform().SetRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    Object* base = Object::Create("Button Base", button);
    // Centred at y = 0.4 - 0.2 = 0.2 and 0.4 high, the base runs from the table top at y = 0 up to
    // the root's height.
    base->transform().SetPosition(TableBuilder::kButtonPosition - glm::vec3(0.0f, 0.2f, 0.0f));
    base->transform().SetRotation(kNoRotation);
    base->AddComponent<MeshRenderer>(
        Mesh::Cylinder(1.4f, 0.4f),
        Material::Create(Shader::Standard, "Button Base", {0.2f, 0.2f, 0.24f, 1.0f}));

    Object* cap = Object::Create("Button Cap", button);
    cap->layer = TableBuilder::kButtonLayer;
    // Since local z points down, -0.45 raises the cap: its centre is at y = 0.85, and with a
    // height of 0.6 it spans 0.55 to 1.15. That leaves a gap of 0.15 above the base.
    cap->transform().SetLocalPosition({0.0f, 0.0f, -0.45f});
    cap->transform().SetRotation(kNoRotation);
    // Made without a material; it gets one below, once the manager's materials exist.
    MeshRenderer* renderer = cap->AddComponent<MeshRenderer>(Mesh::Cylinder(1.1f, 0.6f), nullptr);
    CylinderCollider* collider = cap->AddComponent<CylinderCollider>();
    // The collider repeats the mesh's radius and height, so what can be tapped is what is drawn.
    // Change both together.
    collider->SetRadius(1.1f);
    collider->SetHeight(0.6f);

    Object* label = Object::Create("Button Label", cap);
    // The cap's axes are the world's, so y is up here: the label floats 0.6 above the cap's
    // centre, 0.3 clear of its top. Being the cap's child, it moves with it.
    label->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    label->transform().SetLocalScale(glm::vec3(0.01f));
    label->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    // At the scale of 0.01 this is 2.6 by 0.9 units, over a cap 2.2 across.
    RectTransform::Of(label)->sizeDelta = glm::vec2(260.0f, 90.0f);
    Text* text = label->AddComponent<Text>();
    text->fontSize = 64.0f;
    text->bold = true;
    text->raycastTarget = false;

    manager->buttonRenderer = renderer;
    manager->buttonPUSH = text;
    manager->normalButtonMat_standard =
        Material::Create(Shader::Standard, "Button", {0.9f, 0.15f, 0.12f, 1.0f});
    manager->upgradeButtonMat_standard =
        Material::Create(Shader::Standard, "Button Ready", {0.2f, 0.85f, 0.3f, 1.0f});
    manager->normalButtonMat_flatkit =
        Material::Create(Shader::Flatkit, "Button Flat", {0.95f, 0.25f, 0.2f, 1.0f});
    manager->upgradeButtonMat_flatkit =
        Material::Create(Shader::Flatkit, "Button Ready Flat", {0.3f, 0.9f, 0.4f, 1.0f});
    manager->upgradeEffect = ObjectTemplate{TableBuilder::kUpgradeEffect};
    // Dresses the cap in the normal standard look, so it has a material from the moment it is
    // built.
    renderer->SetSharedMaterial(manager->normalButtonMat_standard);

    scene.button = button;
    scene.buttonCap = &cap->transform();
}

void BuildOverlay(TableScene& scene) {
    Object* overlay = Object::Create("Overlay");
    scene.overlay = overlay->AddComponent<Canvas>();
    Object* balance = Object::Create("Balance", overlay);
    // Hung from the middle of the overlay's top edge, 80 below it, so it stays at the top whatever
    // the screen's size.
    RectTransform::Of(balance)->SetFixed({0.5f, 1.0f}, {420.0f, 80.0f}, {0.0f, -80.0f});
    Text* text = balance->AddComponent<Text>();
    text->fontSize = 56.0f;
    text->bold = true;
    text->raycastTarget = false;
    scene.balanceText = text;
    scene.balance = balance->AddComponent<PlayerBalanceUI>(text);
}

/// One coin of the reward burst: a gold coin image at the middle of the overlay.
Object* UiCoin() {
    Object* coin = Object::Create("UI Coin");
    RectTransform::Of(coin)->SetFixed({0.5f, 0.5f}, {72.0f, 72.0f});
    Image* image = coin->AddComponent<Image>();
    const SpriteAtlas* atlas = SpriteAtlas::Current();
    // With no atlas loaded the coin is still built, just without a picture.
    image->sprite = atlas != nullptr ? atlas->Find(SpriteAtlas::kGoldCoin) : nullptr;
    image->preserveAspect = true;
    image->raycastTarget = false;
    return coin;
}

// Needs BuildOverlay to have run, because it takes the overlay's and the balance text's
// transforms.
VFXManager* BuildRewardBurst(Object* managers, const TableScene& scene) {
    VFXManager* vfx = managers->AddComponent<VFXManager>();
    // Stores the function and not a coin, so coins are made when the burst calls for them.
    vfx->uiCoin = UiCoin;
    vfx->overlayCanvas = &scene.overlay->transform();
    vfx->balanceUI = &scene.balanceText->transform();
    return vfx;
}

}  // namespace

void TableBuilder::ConfigureLayers() {
    LayerMask::SetLayerName(kButtonLayer, "Button");
    LayerMask::SetLayerName(kTableLayer, "Table");
    LayerMask::SetLayerName(kCoinLayer, CoinTemplates::kCoinLayerName);
    LayerMask::SetLayerName(kLootedCoinLayer, "LootedCoin");
    LayerMask::SetLayerName(kPickupLayer, "Pickup");
    LayerMask::SetLayerName(kPigDepositLayer, "PigDeposit");
    // The loop also meets the looted layer's own number, so looted coins pass through one another
    // as well.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        Physics::IgnoreLayerCollision(kLootedCoinLayer, layer);
    }
}

void TableBuilder::RegisterTemplates(const std::vector<const CoinData*>& coins) {
    CoinTemplates::Register(coins);
    PlayAreaTemplates::Register();
    // The three loot effects grow with the speed of looting: 6, 9 and 12 specks at top speeds of
    // 2.0, 2.5 and 3.0, the colour going from yellow to orange. Each template's name also names
    // its object.
    Pool::RegisterTemplate(kLootEffect, [] {
        return Burst(kLootEffect, 6, 2.0f, {1.0f, 0.9f, 0.4f, 1.0f});
    });
    Pool::RegisterTemplate(kLootEffectFast, [] {
        return Burst(kLootEffectFast, 9, 2.5f, {1.0f, 0.8f, 0.3f, 1.0f});
    });
    Pool::RegisterTemplate(kLootEffectFaster, [] {
        return Burst(kLootEffectFaster, 12, 3.0f, {1.0f, 0.6f, 0.2f, 1.0f});
    });
    Pool::RegisterTemplate(kSpawnEffect, [] {
        return Burst(kSpawnEffect, 10, 1.5f, {1.0f, 1.0f, 1.0f, 0.8f});
    });
    Pool::RegisterTemplate(kUpgradeEffect, [] {
        return Burst(kUpgradeEffect, 40, 5.0f, {0.4f, 1.0f, 0.5f, 1.0f});
    });
    Pool::RegisterTemplate(kFloatingText, FloatingText);
}

Object* TableBuilder::Slab(const char* name, Object* parent, glm::vec3 position, glm::vec3 size,
                           int layer, const std::shared_ptr<Material>& material,
                           PhysicsMaterial surface) {
    Object* slab = Object::Create(name, parent);
    slab->layer = layer;
    // A world position, even under a parent. The size goes into the mesh and the collider rather
    // than into the scale, so children of a slab aren't stretched.
    slab->transform().SetPosition(position);
    slab->AddComponent<MeshRenderer>(Mesh::Box(size), material);
    BoxCollider* collider = slab->AddComponent<BoxCollider>();
    collider->SetSize(size);
    collider->SetMaterial(surface);
    return slab;
}

TableBoard TableBuilder::BuildBoard(Object* parent, const TableBoardLook& look) {
    constexpr float kW = kTableHalfWidth;
    constexpr float kD = kTableHalfDepth;
    constexpr float kH = kWallHeight;
    constexpr float kThick = 0.5f;
    TableBoard board;
    // One unit thick and centred at y = -0.5, which puts the top on the plane y = 0. It measures
    // 10 by 14.
    board.table = Slab("Table", parent, {0.0f, -0.5f, 0.0f}, {2 * kW, 1.0f, 2 * kD}, kTableLayer,
                       look.felt, look.surface);
    // Must stay equal to the GroundTag that Build gives the spawner.
    board.table->tag = "Ground";
    // The walls reach down over the top's edge, so the table reads as one block.
    const glm::vec3 sideSize{kThick, kH + 1.0f, 2 * kD + 2 * kThick};
    // The end walls are as wide as the table, 10, and fit between the side walls, whose length of
    // 14 + 2 * 0.5 = 15 closes the corners without overlap.
    const glm::vec3 endSize{2 * kW, kH + 1.0f, kThick};
    // The middle of a wall from y = -1, the table's underside, to kWallHeight: (1.5 - 1) / 2 =
    // 0.25 for a wall 2.5 high.
    const float wallY = (kH - 1.0f) * 0.5f;
    const auto wall = [&](const char* name, glm::vec3 position, glm::vec3 size) {
        return Slab(name, parent, position, size, look.wallLayer, look.wood, look.surface);
    };
    // Each wall's centre is half a thickness outside the edge, -5 - 0.25 = -5.25 on the left, so
    // the inner faces sit exactly on the table's edges.
    board.walls = {wall("Wall Left", {-kW - kThick * 0.5f, wallY, 0.0f}, sideSize),
                   wall("Wall Right", {kW + kThick * 0.5f, wallY, 0.0f}, sideSize),
                   wall("Wall Near", {0.0f, wallY, -kD - kThick * 0.5f}, endSize),
                   wall("Wall Far", {0.0f, wallY, kD + kThick * 0.5f}, endSize)};

    board.pipe = Object::Create("Pipe", parent);
    // A cylinder is placed by its centre, so half the length is added to the mouth: a mouth at y =
    // 5 and a length of 2 give a centre at 6 and a top at 7.
    board.pipe->transform().SetPosition(look.pipeMouth +
                                        glm::vec3(0.0f, look.pipeLength * 0.5f, 0.0f));
    board.pipe->AddComponent<MeshRenderer>(Mesh::Cylinder(look.pipeRadius, look.pipeLength),
                                           look.metal);
    Object* mouth = Object::Create("Coin Spawn Target", board.pipe);
    // Set in world space, which undoes the pipe's half-length offset and brings the target back to
    // the mouth.
    mouth->transform().SetPosition(look.pipeMouth);
    board.coinSpawnTarget = &mouth->transform();
    return board;
}

TableScene TableBuilder::Build(const TableSceneOptions& options) {
    // One list feeds both the coin templates and the wallet, so the two agree on the
    // denominations.
    const std::vector<const CoinData*> coins =
        options.coins.empty() ? GameData::SortedCoins() : options.coins;
    ConfigureLayers();
    RegisterTemplates(coins);

    TableScene scene;
    // The hub outlives scene loads: a reloaded table keeps the one it has.
    scene.events = GameEventsManager::Instance();
    if (scene.events == nullptr) {
        // The hub gets an object of its own, apart from the managers, so outliving the scene
        // doesn't keep them alive too.
        scene.events = Object::Create("Game Events")->AddComponent<GameEventsManager>();
    }
    scene.camera = BuildCamera(scene);

    // Parent of the board, the button and the spawned coins, so it has to exist before any of them
    // is built.
    scene.coreArea = Object::Create("Core");
    Object* managers = Object::Create("Managers");
    scene.levels = managers->AddComponent<LevelManager>();
    scene.levels->core = scene.coreArea;
    scene.materials = managers->AddComponent<MaterialManager>();
    scene.sfx = managers->AddComponent<SFXManager>();
    scene.wallet = managers->AddComponent<PlayerWallet>(coins);
    scene.upgrades = managers->AddComponent<UpgradeManager>();
    // The bomber passes just over the pipe: any higher and it flies out of the camera's view.
    scene.upgrades->bomberSpawnY = kBomberFlightY;
    scene.spawner = managers->AddComponent<SpawnManager>();
    scene.buttonManager = managers->AddComponent<ButtonManager>();
    scene.currency = managers->AddComponent<PlayerCurrency>();
    scene.traumaInducer = managers->AddComponent<TraumaInducer>();
    scene.traumaInducer->stressReceiver = scene.stressReceiver;

    // Runs before the spawner is wired, because it creates the coin spawn target, and after the
    // material manager is added, because it registers both styles there.
    BuildTable(scene, scene.materials);
    BuildButton(scene, scene.buttonManager);

    SpawnManager* spawner = scene.spawner;
    spawner->coreParent = &scene.coreArea->transform();
    spawner->coinSpawnTarget = scene.coinSpawnTarget;
    spawner->spawnEffect = ObjectTemplate{kSpawnEffect};
    spawner->lootEffect = ObjectTemplate{kLootEffect};
    spawner->lootEffectFast = ObjectTemplate{kLootEffectFast};
    spawner->lootEffectFaster = ObjectTemplate{kLootEffectFaster};
    spawner->GroundTag = "Ground";

    RaycastCoinPickup* pickup = managers->AddComponent<RaycastCoinPickup>();
    // Layers 9 and 10 give 512 + 1024 = 1536. Pickups have a mask of their own, and the looted
    // layer is in neither, so these masks don't pick a looted coin again.
    pickup->coinPickupLayers = (1 << kTableLayer) | (1 << kCoinLayer);
    pickup->tapToLootLayer = 1 << kPickupLayer;
    pickup->coinLayerName = CoinTemplates::kCoinLayerName;
    // Has to match the name ConfigureLayers gives to kLootedCoinLayer.
    pickup->afterLootLayerName = "LootedCoin";
    pickup->cam = scene.camera;
    scene.pickup = pickup;

    BuildOverlay(scene);
    FloatingTextSpawner* floating = managers->AddComponent<FloatingTextSpawner>();
    Object* worldPoint = Object::Create("Floating Text Point", scene.coreArea);
    worldPoint->transform().SetPosition({0.0f, 3.0f, 1.0f});
    Object* overlayPoint = Object::Create("Overlay Floating Text", scene.overlay->gameObject());
    // A 600 by 120 area in the middle of the screen, for texts that belong to the overlay instead
    // of the table.
    RectTransform::Of(overlayPoint)->SetFixed({0.5f, 0.5f}, {600.0f, 120.0f});
    floating->floatingTextParent = &worldPoint->transform();
    floating->overlayFloatingTextParent = &overlayPoint->transform();
    scene.floatingText = floating;
    scene.vfx = BuildRewardBurst(managers, scene);

    // Last, so that its first frame follows the currency's, as the time manager's does.
    if (options.startChain) Object::Create("Start Chain")->AddComponent<TableStartChain>();
    return scene;
}
