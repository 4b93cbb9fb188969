/*
 * Builds the pig level in code: a lane of pooled reward sections, the piggy bank, a camera
 * carrying the power bar and push button, and the level's screen and menu entries. Each helper
 * creates objects under the area, the camera or the overlay and hands their pointers to the
 * manager, bank, button, level manager or GUI manager, which use them at run time. The order in
 * Build matters: the manager comes first because the lane and pig fill its fields, the bank
 * precedes the button that feeds its progress display, and the camera precedes what hangs on it.
 * Everything is assembled inactive and woken at the end, once the pointers are in place.
 */
#include "scenes/pig_level.h"

#include "bonus/pig_button.h"
#include "bonus/pig_manager.h"
#include "bonus/pig_reward.h"
#include "bonus/piggy_bank.h"
#include "bonus/power_selector.h"
#include "core/area_camera.h"
#include "core/level_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "scenes/bonus_entry.h"
#include "scenes/hud.h"
#include "scenes/table_builder.h"
#include "ui/gui_manager.h"
#include "ui/window_builder.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <string>

// Index: [Pieces] [Lane] [Pig] [Power bar] [Button and screen] [Main screen]

namespace {

// [SECTION] Pieces

constexpr glm::vec4 kPigPink{1.0f, 0.62f, 0.72f, 1.0f};
constexpr glm::vec4 kPigDeep{0.93f, 0.42f, 0.56f, 1.0f};
constexpr glm::vec4 kLaneWood{0.93f, 0.78f, 0.55f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.3f, 0.12f, 0.2f, 1.0f};

/// Where the camera sits and looks, in area coordinates.
constexpr glm::vec3 kCameraAt{0.0f, 5.5f, -7.5f};
constexpr glm::vec3 kCameraLooksAt{0.0f, 0.0f, 5.0f};
/// The camera-space depth of the button's cap at rest and pressed, and of the level's screen.
constexpr float kCapRestZ = 4.0f;
// Both depths are z in the camera's space, so the larger one is farther away: a press moves the
// cap 0.18 units from the viewer.
constexpr float kCapPressedZ = 4.18f;
constexpr float kScreenDepth = 2.0f;
/// The cap's place and size in the camera's space: low on the screen, where the table's menu
/// row is.
constexpr float kCapY = -1.6f;
// Shared by the cap's mesh and its collider, so the area that can be pressed matches what is
// drawn; the rim is 0.08 wider.
constexpr float kCapRadius = 0.42f;
/// The faces' place on the level's screen (canvas units from the bottom centre).
constexpr glm::vec2 kFace{0.0f, 197.0f};
/// The lane: half its width, where it ends, and the world z of its first section.
constexpr float kLaneHalfWidth = 1.8f;
// The lane box is kLaneEnd + 4 = 64 long and centred at z = 28, so it runs from -4 to 60. Gutters
// use the same sum and must change with it.
constexpr float kLaneEnd = 60.0f;
// Must equal the top of the lane box in BuildLane, which is 0.2 thick and centred at y = 0.1.
// Tiles and rewards are placed from this height and would sink or float otherwise.
constexpr float kLaneTop = 0.2f;
/// The level's tuning, set as a designer would in the scene.
constexpr float kSectionStartZ = 6.0f;
constexpr float kAcceleration = 12.0f;
/// The bump of a freshly filled pig (seconds).
constexpr float kBumpSeconds = 0.6f;
/// The pig's body radius at scale 1, and the scale bone's range from empty to full (the
/// designer's values: a full pig leaves the lane in sight).
constexpr float kBodyRadius = 0.4f;
// With a body radius of 0.4, the empty pig is drawn at radius 0.32 and the full one at 0.8.
constexpr glm::vec2 kScaleRange{0.8f, 2.0f};
constexpr float kFullRadius = kBodyRadius * kScaleRange.y;

// The name does not identify a colour: the power blocks all pass the same name, each with its own
// colour.
std::shared_ptr<Material> Colored(const char* name, glm::vec4 color,
                                  Shader shader = Shader::Standard) {
    return Material::Create(shader, name, color);
}

// Makes a drawn part placed relative to its parent. It adds no collider, so whatever must be hit
// or stood on gets one from the caller. The default rotation is the identity, as glm's constructor
// takes w first.
Object* Piece(const char* name, Object* parent, std::shared_ptr<Mesh> mesh,
              std::shared_ptr<Material> material, glm::vec3 local,
              glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    Object* piece = Object::Create(name, parent);
    piece->transform().SetLocalPosition(local);
    piece->transform().SetLocalRotation(rotation);
    piece->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return piece;
}

// A turn of 90 degrees takes +y to +z and +z to -y. That lays a label, which is read from its -z
// side, flat on the lane and readable from above; -90 points a cylinder's top at the camera.
glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

// A positive angle tips +y towards -x. Parts that should lean towards +x therefore pass a negative
// angle, as the power blocks and the ears do.
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

/// A world-space label on `parent`: `size` canvas units, `scale` world units per canvas unit.
Text* WorldLabel(Object* parent, const char* name, glm::vec3 local, glm::quat rotation,
                 glm::vec2 size, float scale, const std::string& text, float fontSize,
                 glm::vec4 color) {
    // The world size is the canvas size times the scale: the section label's 320 by 70 units at
    // 0.008 come to 2.56 by 0.56 world units.
    Object* object = Object::Create(name, parent);
    object->transform().SetLocalPosition(local);
    object->transform().SetLocalRotation(rotation);
    object->transform().SetLocalScale(glm::vec3(scale));
    object->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform::Of(object)->sizeDelta = size;
    Text* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    label->color = color;
    label->outlineWidth = 3.0f;
    label->outlineColor = {0.2f, 0.08f, 0.1f, 0.9f};
    // Labels lie over things that can be pressed, so they must not catch pointer rays themselves.
    label->raycastTarget = false;
    return label;
}

// [SECTION] Lane

/// One reward of a section: `coins` coins in a ring (thrown off when the pig smashes it) and
/// perhaps a chest in the middle.
Object* Reward(Object* section, glm::vec3 local, int coins, bool chest) {
    // The reward's origin is on the lane's surface: coins and chest are placed upwards from it, so
    // callers pass kLaneTop as the height.
    Object* reward = Object::Create("Reward", section);
    reward->transform().SetLocalPosition(local);
    PigReward* behaviour = reward->AddComponent<PigReward>();
    behaviour->destroyEffect = {TableBuilder::kLootEffectFaster};
    // Made on the first call and shared by the coins of every section the pool builds, instead of
    // one mesh and material per coin.
    static const std::shared_ptr<Material> coinGold = Colored("Pig Coin", kGold);
    static const std::shared_ptr<Mesh> coinMesh = Mesh::Coin(0.32f, 0.1f);
    for (int i = 0; i < coins; ++i) {
        // The cast makes this a float division: six coins stand 60 degrees apart. With no coins
        // the loop does not run, so nothing is divided by zero.
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / coins;
        // The wider ring clears the chest, whose 0.8 by 0.55 footprint reaches about 0.49 from the
        // centre at its corners.
        const float ring = chest ? 0.75f : 0.45f;
        // Odd coins sit 0.05 higher than even ones. The rotation applies right to left: each coin
        // is first turned 20 degrees more than the one before it, then tipped by 90 degrees.
        Object* coin =
            Piece("Coin", reward, coinMesh, coinGold,
                  {ring * std::cos(angle), 0.35f + 0.05f * (i % 2), ring * std::sin(angle)},
                  AboutX(90.0f) * AboutZ(20.0f * static_cast<float>(i)));
        // Build switches off collisions between this layer and the pig's, so the coins' bodies
        // cannot knock the pig off its course.
        coin->layer = PigLevel::kLaneRewardLayer;
        Rigidbody* body = coin->AddComponent<Rigidbody>();
        body->SetMass(0.05f);
        // Kinematic and without gravity, the coin holds its place in the ring; PigCoinReward gets
        // the body below so that it can be thrown.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        coin->AddComponent<CylinderCollider>();
        coin->AddComponent<PigCoinReward>()->rigidbody = body;
    }
    if (chest) {
        static const std::shared_ptr<Material> wood =
            Colored("Pig Chest", {0.62f, 0.36f, 0.16f, 1.0f});
        static const std::shared_ptr<Material> band = Colored("Pig Chest Band", kGold);
        // Half the box's height is 0.25, so it stands on the reward's origin. The lid is a child
        // of the box and is measured from the box's centre: its underside at 0.23 dips 0.02 below
        // the box's top and leaves no gap.
        Object* box = Piece("Chest", reward, Mesh::Box({0.8f, 0.5f, 0.55f}), wood, {0, 0.25f, 0});
        Piece("Lid", box, Mesh::Box({0.84f, 0.18f, 0.6f}), band, {0, 0.32f, 0});
        box->AddComponent<PigChestReward>();
    }
    return reward;
}

/// A section template: a tile of the lane with its level label and its rewards.
Pool::Factory SectionTemplate(glm::vec4 tile, int kind) {
    // Captures by value, because the pool calls the factory long after this function's arguments
    // are gone. Each call builds a new section.
    return [tile, kind]() -> Object* {
        Object* section = Object::Create("Pig Section");
        // The tile is 0.04 thick and raised by half of that, so it rests on the lane; the label at
        // 0.06 floats 0.02 above it, which keeps the two surfaces from flickering through each
        // other.
        Piece("Tile", section, Mesh::Box({2 * kLaneHalfWidth - 0.2f, 0.04f, 2.8f}),
              Colored("Pig Tile", tile), {0.0f, kLaneTop + 0.02f, 0.0f});
        WorldLabel(section, "Level Label", {0.0f, kLaneTop + 0.06f, -1.05f}, AboutX(90.0f),
                   {320.0f, 70.0f}, 0.008f, "LEVEL", 52.0f, kWhite);
        // Kind 0 is six coins, kind 1 a chest within eight coins, and any other value two piles of
        // four. A pile's coins are centred at most 0.9 + 0.45 = 1.35 from the middle, inside the
        // tile's half width of 1.7.
        switch (kind) {
            case 0:
                Reward(section, {0.0f, kLaneTop, 0.3f}, 6, false);
                break;
            case 1:
                Reward(section, {0.0f, kLaneTop, 0.3f}, 8, true);
                break;
            default:
                Reward(section, {-0.9f, kLaneTop, 0.3f}, 4, false);
                Reward(section, {0.9f, kLaneTop, 0.3f}, 4, false);
                break;
        }
        return section;
    };
}

// Builds the scenery in the area's coordinates and gives the manager what it needs to lay
// sections: the parent, the templates and the tuning.
void BuildLane(Object* area, PigManager& manager) {
    // The top face is at y = 0, level with the underside of the lane, and the ground runs from z =
    // -20 to 100, well past the lane's end.
    Piece("Ground", area, Mesh::Box({40.0f, 0.2f, 120.0f}),
          Colored("Pig Ground", {0.45f, 0.78f, 0.4f, 1.0f}), {0.0f, -0.1f, 40.0f});
    Object* lane = Piece("Lane", area, Mesh::Box({2 * kLaneHalfWidth, 0.2f, kLaneEnd + 4.0f}),
                         Colored("Pig Lane", kLaneWood), {0.0f, 0.1f, kLaneEnd * 0.5f - 2.0f});
    // Repeats the mesh's dimensions, since Piece adds no collider; change both together or the
    // pig's lane and the visible one part ways.
    lane->AddComponent<BoxCollider>()->SetSize({2 * kLaneHalfWidth, 0.2f, kLaneEnd + 4.0f});
    // Each gutter is 0.4 wide and centred at 2.0 from the middle, so its inner face meets the
    // lane's edge at 1.8.
    for (float side : {-1.0f, 1.0f}) {
        Piece("Gutter", area, Mesh::Box({0.4f, 0.35f, kLaneEnd + 4.0f}),
              Colored("Pig Gutter", {0.5f, 0.3f, 0.2f, 1.0f}),
              {side * (kLaneHalfWidth + 0.2f), 0.17f, kLaneEnd * 0.5f - 2.0f});
    }
    // Left at the area's origin, so positions under it read the same as area coordinates.
    Object* spawn = Object::Create("Sections", area);
    manager.spawnPoint = &spawn->transform();
    manager.rewardsPrefabs = {
        SectionTemplate({1.0f, 0.86f, 0.45f, 1.0f}, 0),
        SectionTemplate({0.6f, 0.8f, 1.0f, 1.0f}, 1),
        SectionTemplate({0.85f, 0.66f, 1.0f, 1.0f}, 2),
    };
    manager.sectionStartZ = kSectionStartZ;
    manager.acceleration = kAcceleration;

    // The manager gets this parent alone, one handle for all eight lines.
    Object* lines = Object::Create("Speed Lines", area);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) {
            // The lines fan outwards, upwards and ahead: the first is 1.3 to the side and 1.0 high
            // at z = 2, the fourth 2.05 to the side and 2.5 high at z = 6.5.
            Piece("Speed Line", lines, Mesh::Box({0.05f, 0.05f, 3.0f}),
                  Colored("Speed Line", {1.0f, 1.0f, 1.0f, 0.8f}, Shader::Unlit),
                  {side * (1.3f + 0.25f * i), 1.0f + 0.5f * i, 2.0f + 1.5f * i});
        }
    }
    manager.speedLines = lines;
}

// [SECTION] Pig

std::shared_ptr<const AnimatorController> PigController() {
    // Built on the first call and shared afterwards. It is const because animators only read it;
    // parameter values belong to each animator.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto made = std::make_shared<AnimatorController>("Piggy Bank");
        made->AddParameter("bump", AnimatorParameterType::Trigger);
        made->AddState("Idle", 1.0f, true);
        // The time runs from 0 to 1 over the state. The sine is zero at both ends, so the bump
        // starts and ends without a jump; halfway the pig is 0.25 wider and 0.15 flatter.
        made->AddState(std::string(PiggyBank::kBumpState), kBumpSeconds, false, [](float t) {
            AnimationPose pose;
            const float swell = std::sin(t * glm::pi<float>());
            pose.scale = glm::vec3(0.25f * swell, -0.15f * swell, 0.25f * swell);
            return pose;
        });
        // From any state, so a deposit can trigger the bump whichever state is playing.
        made->AddAnyStateTransition(std::string(PiggyBank::kBumpState))
            .When(AnimatorConditionMode::If, "bump");
        // The bump does not loop; this returns to Idle after one whole pass.
        made->AddTransition(std::string(PiggyBank::kBumpState), "Idle").WithExitTime(1.0f);
        return made;
    }();
    return controller;
}

PiggyBank* BuildPig(Object* area, PigManager& manager) {
    Object* rest = Object::Create("Pig Rest", area);
    // The marker and the pig start from the same constant, so the pig is already at its idle
    // position when the level first opens.
    rest->transform().SetLocalPosition(PigLevel::kPigRest);
    manager.piggyIdlePosition = &rest->transform();

    Object* pig = Object::Create("Piggy Bank", area);
    // Kept inactive until Build has connected the power bar and the progress display, so the bank
    // does not wake with empty pointers.
    pig->SetActive(false);
    pig->layer = PigLevel::kPigLayer;
    pig->transform().SetLocalPosition(PigLevel::kPigRest);
    Rigidbody* body = pig->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    // Fixed at the full size, however small the pig is drawn. The full body is centred on the
    // pig's origin: -0.8 + 0.4 * 2 = 0. The empty one is centred 0.48 below it, inside the same
    // sphere.
    pig->AddComponent<SphereCollider>()->SetRadius(kFullRadius);
    Animator* anim = pig->AddComponent<Animator>();
    anim->SetController(PigController());
    anim->enabled = false;

    // The bone sits at the pig's feet: the pig grows up from the lane.
    Object* bone = Object::Create("Scale Bone", pig);
    bone->transform().SetLocalPosition({0.0f, -kFullRadius, 0.0f});
    const auto pink = Colored("Pig", kPigPink);
    const auto deep = Colored("Pig Snout", kPigDeep);
    const auto dark = Colored("Pig Eye", {0.12f, 0.06f, 0.08f, 1.0f});
    // The body's centre in the bone's space, one radius above the feet. Features are offset from
    // it and scale with the bone.
    const glm::vec3 c{0.0f, kBodyRadius, 0.0f};
    Object* body3d = Piece("Body", bone, Mesh::Sphere(kBodyRadius), pink, c);
    body3d->transform().SetLocalScale({1.0f, 0.92f, 1.12f});
    // The face is on the -z side, towards the camera and away from the direction of the lane.
    Piece("Snout", bone, Mesh::Cylinder(0.14f, 0.12f), deep, c + glm::vec3(0.0f, 0.0f, -0.45f),
          AboutX(90.0f));
    for (float side : {-1.0f, 1.0f}) {
        Piece("Nostril", bone, Mesh::Sphere(0.03f), dark,
              c + glm::vec3(side * 0.05f, 0.0f, -0.52f));
        Piece("Eye", bone, Mesh::Sphere(0.045f), dark, c + glm::vec3(side * 0.16f, 0.14f, -0.36f));
        // The sign flips with the side, so both ears lean outwards.
        Piece("Ear", bone, Mesh::Cone(0.1f, 0.16f), deep,
              c + glm::vec3(side * 0.22f, 0.33f, -0.12f), AboutZ(-side * 25.0f));
        for (float end : {-1.0f, 1.0f}) {
            Piece("Leg", bone, Mesh::Cylinder(0.07f, 0.16f), deep,
                  {side * 0.2f, 0.06f, end * 0.22f});
        }
    }
    Piece("Coin Slot", bone, Mesh::Box({0.2f, 0.02f, 0.05f}), dark, c + glm::vec3(0, 0.37f, 0));

    // A child of the pig and not of the bone, so it keeps its place while the body grows.
    Object* slot = Object::Create("Collect Point", pig);
    slot->transform().SetLocalPosition({0.0f, 0.2f, 0.0f});

    PiggyBank* bank = pig->AddComponent<PiggyBank>();
    bank->anim = anim;
    bank->scaleBone = &bone->transform();
    bank->scaleBoneMinMax = kScaleRange;
    bank->collectPoint = &slot->transform();
    bank->depositEffect = {TableBuilder::kLootEffect};
    manager.piggyBank = &pig->transform();
    manager.readyToBowlEffect = {TableBuilder::kUpgradeEffect};
    return bank;
}

// [SECTION] Power bar

std::shared_ptr<const AnimatorController> ArrowController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto made = std::make_shared<AnimatorController>("Power Arrow");
        // Multiplies the swing's playback speed, 1 being normal. The arrow can thus be slowed or
        // held in place without leaving its state.
        made->AddParameter("RotSpeed", AnimatorParameterType::Float, 1.0f);
        made->AddParameter("Exit", AnimatorParameterType::Trigger);
        // One swing across the blocks and back per pass, easing at both ends.
        made->AddState("Swing", 3.0f, true,
                       [](float t) {
                           AnimationPose pose;
                           // Starts upright, reaches 62 degrees at a quarter of the pass and -62
                           // at three quarters. This goes just beyond the centres of the outer
                           // blocks, which are at 60 degrees.
                           pose.rotation = AboutZ(62.0f * std::sin(glm::two_pi<float>() * t));
                           return pose;
                       })
            .SetSpeedParameter("RotSpeed");
        made->AddState("Exit", 0.25f);
        made->AddTransition("Swing", "Exit").When(AnimatorConditionMode::If, "Exit");
        // Exit is a 0.25 second pause without a pose of its own, after which the swing starts
        // again.
        made->AddTransition("Exit", "Swing").WithExitTime(1.0f);
        return made;
    }();
    return controller;
}

/// The powers of the blocks from left to right: the middle one is the perfect bowl.
constexpr std::array<float, 7> kBlockPowers{0.0f,     1.0f / 3, 2.0f / 3, 1.0f,
                                            2.0f / 3, 1.0f / 3, 0.0f};

// Expects a power from 0 to 1. Both halves give the middle colour at 0.5, so there is no jump: a
// power of 1/3 is two thirds of the way from red to yellow, and 2/3 is a third of the way from
// yellow to green.
glm::vec4 BlockColor(float power) {
    const glm::vec4 low{0.95f, 0.3f, 0.25f, 1.0f};
    const glm::vec4 mid{1.0f, 0.85f, 0.2f, 1.0f};
    const glm::vec4 high{0.3f, 0.9f, 0.35f, 1.0f};
    return power < 0.5f ? glm::mix(low, mid, power * 2.0f)
                        : glm::mix(mid, high, power * 2.0f - 1.0f);
}

/// The bar in the camera's space: the blocks on an arc and the arrow swinging over them.
Object* BuildPowerBar(Object* camera, const PigManager& manager, PowerSelector*& selector) {
    // Shared by the arc and the arrow, so the tip keeps reaching the blocks when it changes. The
    // tip's selector goes out through the reference parameter, the bar through the return value.
    constexpr float kRadius = 0.8f;
    Object* bar = Object::Create("Power Bar", camera);
    bar->transform().SetLocalPosition({0.0f, 0.15f, 4.2f});
    for (size_t i = 0; i < kBlockPowers.size(); ++i) {
        // Seven blocks at 20 degree steps run from -60 to 60, with index 3 upright. A different
        // number of powers needs a new start or step to stay centred.
        const float angle = -60.0f + 20.0f * static_cast<float>(i);
        const float rad = glm::radians(angle);
        Object* block =
            Piece("Power Block", bar, Mesh::Box({0.27f, 0.22f, 0.08f}),
                  Colored("Power Block", BlockColor(kBlockPowers[i]), Shader::Unlit),
                  {kRadius * std::sin(rad), kRadius * std::cos(rad), 0.0f}, AboutZ(-angle));
        block->layer = PigLevel::kPowerBarLayer;
        // Deeper than the drawn block, 0.3 against 0.08, to give the arrow's sensor a margin along
        // the view.
        block->AddComponent<BoxCollider>()->SetSize({0.27f, 0.22f, 0.3f});
        block->AddComponent<PowerBlockInfo>()->powerRewarded = kBlockPowers[i];
        // The text is computed once, here, so the manager's multipliers must already be set.
        // Rounding to tenths turns 2.666 into x2.7, and the g format prints a whole 3 as x3.
        WorldLabel(block, "Multiplier", {0.0f, 0.0f, -0.05f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                   {120.0f, 60.0f}, 0.0026f,
                   fmt::format("x{:g}",
                               std::round(manager.MultiplierFor(kBlockPowers[i]) * 10.0f) / 10.0f),
                   44.0f, kWhite);
    }
    // At the arc's centre, so turning it carries the shaft and tip round the blocks.
    Object* pivot = Object::Create("Arrow Pivot", bar);
    Animator* anim = pivot->AddComponent<Animator>();
    anim->SetController(ArrowController());
    const auto arrowInk = Colored("Power Arrow", {0.2f, 0.15f, 0.3f, 1.0f}, Shader::Unlit);
    Piece("Shaft", pivot, Mesh::Box({0.05f, kRadius * 0.8f, 0.03f}), arrowInk,
          {0.0f, kRadius * 0.4f, -0.06f});
    Piece("Hub", pivot, Mesh::Sphere(0.09f), arrowInk, {0.0f, 0.0f, -0.06f});
    Object* tip = Piece("Arrow Tip", pivot, Mesh::Cone(0.08f, 0.18f), arrowInk,
                        {0.0f, kRadius * 0.82f, -0.06f});
    tip->layer = PigLevel::kPowerBarLayer;
    // Trigger contacts need a rigidbody; a kinematic one follows the animated pivot instead of
    // falling or being pushed.
    Rigidbody* body = tip->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    SphereCollider* sensor = tip->AddComponent<SphereCollider>();
    sensor->SetRadius(0.06f);
    // Cancels the tip's -0.06 offset, putting the sensor in the blocks' plane, and moves it out to
    // 0.656 + 0.18 = 0.836 from the pivot, within the blocks' 0.69 to 0.91. At a seam it can touch
    // two blocks at once.
    sensor->SetCenter({0.0f, 0.18f, 0.06f});
    sensor->SetIsTrigger(true);
    // On the same object as the trigger collider, where the contact callbacks arrive.
    selector = tip->AddComponent<PowerSelector>();
    return bar;
}

// [SECTION] Button and screen

/// The level's screen on the overlay, under everything else there.
Object* BuildScreen(Canvas& overlay) {
    Object* screen = Object::Create("Pig Screen", overlay.gameObject());
    RectTransform::Of(screen)->SetStretch();
    // Siblings draw in order, so the first one lies beneath the others.
    screen->transform().SetAsFirstSibling();
    return screen;
}

Text* ScreenLabel(Object* screen, const char* name, glm::vec2 anchor, glm::vec2 size,
                  glm::vec2 position, const std::string& text, float fontSize, glm::vec4 color) {
    Text* label = WindowBuilder::Label(screen, name, anchor, size, position, text, fontSize, color,
                                       TextAlignment::Center, true);
    label->outlineWidth = 3.0f;
    label->outlineColor = {0.25f, 0.08f, 0.14f, 0.95f};
    return label;
}

// The behaviour sits on the camera while the cap is a separate child that it moves. Being in the
// camera's space, the cap keeps its place on the screen.
PigButton* BuildButton(Object* camera, Object* screen, PiggyBank& bank) {
    PigButton* button = camera->AddComponent<PigButton>();
    // The cap faces the camera and travels away from it when pressed.
    Piece("Button Rim", camera, Mesh::Cylinder(kCapRadius + 0.08f, 0.2f),
          Colored("Pig Button Rim", {0.25f, 0.16f, 0.22f, 1.0f}),
          {0.0f, kCapY, kCapPressedZ + 0.12f}, AboutX(-90.0f));
    Object* cap = Object::Create("Button Cap", camera);
    cap->transform().SetLocalPosition({0.0f, kCapY, kCapRestZ});
    cap->transform().SetLocalRotation(AboutX(-90.0f));
    cap->layer = PigLevel::kPigButtonLayer;
    // Created without a material; the standard feed material is set below, once the button holds
    // its set.
    MeshRenderer* face =
        cap->AddComponent<MeshRenderer>(Mesh::Cylinder(kCapRadius, 0.24f), nullptr);
    CylinderCollider* collider = cap->AddComponent<CylinderCollider>();
    collider->SetRadius(kCapRadius);
    collider->SetHeight(0.24f);
    button->button = &cap->transform();
    button->meshRenderer = face;
    // Both fields take a depth along the camera's z, the second one too, whatever its name says.
    button->normal_localZ = kCapRestZ;
    button->pressed_localY = kCapPressedZ;
    button->pressSpeed = 8.0f;
    // A mask with the layer's bit set, unlike the cap's own layer above, which is the plain index.
    button->buttonLayer = 1 << PigLevel::kPigButtonLayer;
    // Each state has a material for either shader in the same colour, so switching shaders does
    // not change what the button tells the player.
    button->normalMaterial_standard = Colored("Pig Button Feed", kPigDeep);
    button->bowlMaterial_standard = Colored("Pig Button Bowl", {0.3f, 0.82f, 0.3f, 1.0f});
    button->normalMaterial_flatkit = Colored("Pig Button Feed", kPigDeep, Shader::Flatkit);
    button->bowlMaterial_flatkit =
        Colored("Pig Button Bowl", {0.3f, 0.82f, 0.3f, 1.0f}, Shader::Flatkit);
    face->SetSharedMaterial(button->normalMaterial_standard);

    // The faces, over the cap on the screen.
    button->feedText = ScreenLabel(screen, "Feed Text", {0.5f, 0.0f}, {260.0f, 50.0f},
                                   kFace + glm::vec2(0, 8), "FEED", 44.0f, kWhite);
    // The feed text is placed at 205 and this value at 161, one label height lower. The bowl text
    // at 162 covers the same space, so the two faces are meant to alternate.
    button->depositValue = ScreenLabel(screen, "Deposit Value", {0.5f, 0.0f}, {260.0f, 44.0f},
                                       kFace - glm::vec2(0, 36), "<sprite=0> 0", 34.0f, kGold);
    button->bowlText = ScreenLabel(screen, "Bowl Text", {0.5f, 0.0f}, {260.0f, 70.0f},
                                   kFace - glm::vec2(0, 35), "BOWL!", 56.0f, kWhite);

    // Above the pig: what it holds, as a bar and in numbers, while it takes deposits; below the
    // main screen's columns of buttons, which stay up in the level.
    Object* progress = Object::Create("Deposit Progress", screen);
    RectTransform::Of(progress)->SetFixed({0.5f, 1.0f}, {620.0f, 200.0f}, {0.0f, -525.0f});
    ScreenLabel(progress, "Hint", {0.5f, 1.0f}, {620.0f, 56.0f}, {0.0f, 0.0f},
                "Fill the piggy bank!", 44.0f, kWhite);
    Image* back = WindowBuilder::Panel(progress, "Bar", {0.5f, 1.0f}, {520.0f, 44.0f},
                                       {0.0f, -66.0f}, {0.25f, 0.1f, 0.16f, 0.85f}, 22.0f);
    back->raycastTarget = false;
    // Four units smaller than the bar on each side. As a horizontally filled image it is cut off
    // by the fill amount, not resized.
    Image* fill = WindowBuilder::Panel(back->gameObject(), "Fill", {0.0f, 0.5f}, {512.0f, 36.0f},
                                       {4.0f, 0.0f}, kPigPink, 18.0f);
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    bank.progressFill = fill;
    bank.currentTotalText = ScreenLabel(progress, "Total", {0.5f, 1.0f}, {620.0f, 50.0f},
                                        {0.0f, -118.0f}, "", 38.0f, kGold);
    // The bank gets the whole group, so the hint, the bar and the total can be shown or hidden
    // together.
    bank.progressDisplay = progress;
    return button;
}

/// Over the power bar while the pig is ready: what to press and what a bowl can pay.
void BuildPowerHint(Object* bar, const PigManager& manager) {
    // At the bar's depth one canvas unit is about one pixel of the 1280-pixel-tall screen.
    constexpr float kScale = 0.0038f;
    // The bar is a child of the camera, so no rotation at all already faces the viewer. The labels
    // are children of the bar and appear and vanish with it.
    const glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
    WorldLabel(bar, "Hint", {0.0f, 1.25f, 0.0f}, facing, {540.0f, 56.0f}, kScale,
               "Press to stop the arrow and bowl!", 32.0f, kWhite);
    // The best multiplier is read once, when the level is built, as on the blocks.
    WorldLabel(bar, "Win", {0.0f, 1.03f, 0.0f}, facing, {680.0f, 56.0f}, kScale,
               fmt::format("Green pays x{:g} the piggy bank", manager.minMaxMultiplier.y), 36.0f,
               kGold);
}

// [SECTION] Main screen

Object* BuildMenuButton(Canvas& overlay, Object* screen, LevelManager& levels, GUIManager& gui,
                        PigManager& manager) {
    // Under the windows, like the rest of the main screen.
    Object* root = Object::Create("Pig Menu", overlay.gameObject());
    RectTransform::Of(root)->SetStretch();
    // This runs after BuildScreen, so the menu also ends up beneath the level's screen.
    root->transform().SetAsFirstSibling();
    Button* open = WindowBuilder::LookButton(root, "Pig Button", {1.0f, 0.5f}, {150.0f, 120.0f},
                                             {-16.0f, 60.0f}, ButtonLook::Red,
                                             Localization::Get("arcade_card_pig"), 30.0f);
    open->onClick.Subscribe(&levels, &LevelManager::EnablePig);
    Animator* anim = open->gameObject()->AddComponent<Animator>();
    // Borrows the controller of the first menu button, so that list must not be empty.
    anim->SetController(Hud::MenuButtonAnimations().front().anim);
    manager.pigButtonAnim = anim;
    Button* locked = WindowBuilder::LookButton(
        root, "Pig Button Locked", {1.0f, 0.5f}, {150.0f, 120.0f}, {-16.0f, 60.0f},
        ButtonLook::Plain,
        Localization::Get("arcade_card_pig") + "\n" + Localization::Get("bonus_locked"), 24.0f);
    locked->interactable = false;
    // The open and locked buttons share one place and size, so one of them at a time should be
    // active; the open one is at the start.
    locked->gameObject()->SetActive(false);
    gui.pigButtonUnlocked = open->gameObject();
    gui.pigButtonLocked = locked->gameObject();
    gui.pigButton_Anim = open->gameObject();

    // On the level's screen: the way back to the table, where the arcade button (hidden in the
    // level) stands on the table.
    Button* back = WindowBuilder::LookButton(
        screen, "Back To Table", {1.0f, 0.0f}, BonusEntry::kArcadeButtonSize,
        BonusEntry::kArcadeButtonPosition, ButtonLook::Blue, "< Table", 36.0f);
    back->onClick.Subscribe(&levels, &LevelManager::EnableCore);
    // Starts hidden; the level manager receives it below and can show it when the level opens.
    back->gameObject()->SetActive(false);
    levels.coreButton = back->gameObject();
    return open->gameObject();
}

}  // namespace

// Needs the pig area already set in the level manager. The table's buttons are taken by value
// because the list is extended here before it is moved to the area camera.
PigLevelParts PigLevel::Build(LevelManager& levels, Camera& tableCamera,
                              std::vector<Object*> tableButtons, Canvas& overlay, GUIManager& gui) {
    LayerMask::SetLayerName(kPigButtonLayer, "PigButton");
    LayerMask::SetLayerName(kPowerBarLayer, "PowerBar");
    LayerMask::SetLayerName(kPigLayer, "Pig");
    LayerMask::SetLayerName(kLaneRewardLayer, "LaneReward");
    Physics::IgnoreLayerCollision(kPigLayer, kLaneRewardLayer);
    // Cuts the power bar's layer off from every layer but itself, so the arrow's sensor meets
    // blocks and nothing else.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (layer != kPowerBarLayer) Physics::IgnoreLayerCollision(kPowerBarLayer, layer);
    }
    PigLevelParts parts;
    Object* area = levels.pig;
    // With the area closed, components added under it do not wake while they are still being
    // connected.
    area->SetActive(false);

    // The manager lives beside the areas, so that a roll outlives an area switch.
    Object* managerObject = Object::Create("Pig Manager");
    managerObject->SetActive(false);
    PigManager* manager = managerObject->AddComponent<PigManager>();
    parts.manager = manager;
    BuildLane(area, *manager);
    parts.bank = BuildPig(area, *manager);

    Object* camera = Object::Create("Pig Camera", area);
    camera->tag = "MainCamera";
    camera->transform().SetLocalPosition(kCameraAt);
    // LookAt takes a world point, while the position above is local to the area; hence the area's
    // position is added. This holds for an area that is neither turned nor scaled.
    camera->transform().LookAt(area->transform().Position() + kCameraLooksAt);
    Camera* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = tableCamera.fieldOfView;
    // The ground ends at z = 100, about 107.5 ahead of the camera, so it fits inside this
    // distance.
    cam->farClipPlane = 120.0f;
    AreaCamera* covering = camera->AddComponent<AreaCamera>();
    covering->coveredCamera = &tableCamera;
    parts.camera = cam;
    Object* screen = BuildScreen(overlay);
    covering->areaScreen = screen;
    parts.button = BuildButton(camera, screen, *parts.bank);
    parts.button->cam = cam;

    Object* powerBar = BuildPowerBar(camera, *manager, parts.power);
    BuildPowerHint(powerBar, *manager);
    parts.bank->powerBar = powerBar;
    parts.menuButton = BuildMenuButton(overlay, screen, levels, gui, *manager);
    // Takes the button's parent, so the open and locked variants are covered together whichever is
    // active.
    tableButtons.push_back(parts.menuButton->transform().Parent()->gameObject());
    covering->coveredParts = std::move(tableButtons);

    Object* pig = manager->piggyBank->gameObject();
    // The manager wakes first. The pig's own flag is then set, but it stays asleep until its area
    // is opened below.
    managerObject->SetActive(true);
    pig->SetActive(true);
    // Everything in the area wakes now (the piggy bank answers from the start, whatever area
    // shows), and the area waits, closed, for its entry.
    area->SetActive(true);
    area->SetActive(false);
    return parts;
}
