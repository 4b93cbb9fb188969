/*
 * Assembles the flappy coin's play area and wires its parts to the manager that runs the game.
 * Scenery, ground, coin, button and captions are built once, while pipe pairs and flap puffs are
 * handed over as factories that build a new object per call. Tags taken from the manager mark what
 * ends a run and what scores. The course lies at z = 0 with the camera at z = -30, so smaller z is
 * nearer the viewer.
 */
#include "bonus/flappy_area.h"

#include "bonus/arcade_props.h"
#include "bonus/flappy_button.h"
#include "bonus/flappy_coin_manager.h"
#include "bonus/flappy_pipes.h"
#include "bonus/flappy_player.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>
#include <string>

using ArcadeProps::Piece;

namespace {

constexpr float kGroundTop = -2.7f;
constexpr float kCeiling = 4.8f;
constexpr float kCourseHalfLength = 5.5f;
constexpr float kPipeRadius = 0.55f;
constexpr float kPipeLength = 10.0f;
constexpr float kCoinRadius = 0.35f;
// The height is midway between ground and ceiling: (-2.7 + 4.8) / 2 = 1.05. The pipe spawn and
// despawn points share it.
constexpr glm::vec3 kCoinStart{-1.8f, 1.05f, 0.0f};

// Turns local +y to -z, toward the camera, so that the coin shows its face.
const glm::quat kFacingCamera = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1, 0, 0));

/// A solid block of the course (ground or ceiling); `tag` says whether touching it ends a run.
Object* Block(const char* name, Object* area, glm::vec3 position, glm::vec2 size,
              const std::string& tag) {
    Object* block = Object::Create(name, area);
    block->tag = tag;
    block->transform().SetLocalPosition(position);
    block->AddComponent<BoxCollider2D>()->SetSize(size);
    return block;
}

/// The materials every pipe pair and puff shares (pipes take the art style of the moment).
struct CourseLook {
    ArcadeProps::StyledLook pipe = ArcadeProps::Look("Flappy Pipe", {0.3f, 0.78f, 0.25f, 1.0f});
    ArcadeProps::StyledLook rim = ArcadeProps::Look("Flappy Pipe Rim", {0.2f, 0.6f, 0.18f, 1.0f});
    std::shared_ptr<Material> puff =
        Material::Create(Shader::Unlit, "Flap Puff", {1.0f, 1.0f, 1.0f, 1.0f});
};

/// One pipe, its pivot at its mouth, reaching away from the gap (`direction` +1 up, -1 down).
Transform* Pipe(const char* name, Object* pair, float direction, const std::string& wallTag,
                const CourseLook& look) {
    Object* pipe = Object::Create(name, pair);
    pipe->tag = wallTag;
    // Puts the centre half a length from the mouth: the upper pipe spans 0 to 10 above its pivot,
    // the lower one 0 to -10. Moving the pivot therefore moves the edge of the gap.
    const float middle = direction * kPipeLength * 0.5f;
    Piece("Tube", pipe, Mesh::Cylinder(kPipeRadius, kPipeLength), look.pipe.Current(),
          {0.0f, middle, 0.0f});
    Piece("Lip", pipe, Mesh::Cylinder(kPipeRadius + 0.12f, 0.45f), look.rim.Current(),
          {0.0f, direction * 0.22f, 0.0f});
    // As wide as the lip, 2 * (0.55 + 0.12) = 1.34, so the coin touches what the player sees as
    // the pipe's widest part.
    BoxCollider2D* solid = pipe->AddComponent<BoxCollider2D>();
    solid->SetSize({2.0f * (kPipeRadius + 0.12f), kPipeLength});
    solid->SetOffset({0.0f, middle});
    return &pipe->transform();
}

// Opens no gap: both mouths start at the pair's centre, and FlappyPipes gets the two pipes and the
// trigger. The pair has no parent, and its materials are those of the style in use when it is
// built.
Object* BuildPipePair(const FlappyCoinManager* manager, const CourseLook& look) {
    Object* pair = Object::Create("Flappy Pipes");
    FlappyPipes* pipes = pair->AddComponent<FlappyPipes>();
    pipes->pipeUp = Pipe("Pipe Up", pair, 1.0f, manager->WallTag(), look);
    pipes->pipeDown = Pipe("Pipe Down", pair, -1.0f, manager->WallTag(), look);
    Object* gap = Object::Create("Gap", pair);
    gap->tag = manager->ScoreTag();
    BoxCollider2D* trigger = gap->AddComponent<BoxCollider2D>();
    trigger->SetIsTrigger(true);
    // The coin, of radius 0.35, first touches this trigger with its centre 0.15 + 0.35 = 0.5 from
    // the middle, when it is already between the 1.34 wide pipes.
    trigger->SetSize({0.3f, 1.0f});
    pipes->gapTrigger = trigger;
    return pair;
}

/// Three little puffs where the coin flapped.
Object* BuildFlapPuff(const CourseLook& look) {
    // The places are relative to the puff's own origin, so whoever calls the factory has to
    // position it. They lie to the left of the coin's centre and behind it, at z = 0.3.
    Object* puff = Object::Create("Flap Puff");
    const glm::vec3 places[] = {{-0.45f, -0.2f, 0.3f}, {-0.6f, 0.1f, 0.3f}, {-0.35f, -0.45f, 0.3f}};
    const float sizes[] = {0.16f, 0.11f, 0.08f};
    for (int i = 0; i < 3; ++i)
        Piece("Puff", puff, Mesh::Sphere(sizes[i], 12, 6), look.puff, places[i]);
    return puff;
}

/// A squash and stretch on every flap.
std::shared_ptr<const AnimatorController> FlapController() {
    auto controller = std::make_shared<AnimatorController>("Flappy Coin");
    controller->AddParameter("flap", AnimatorParameterType::Trigger);
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Flap", 0.3f, false, [](float t) {
        AnimationPose pose;
        // The sine is zero at both ends, so the clip leaves and rejoins the rest shape without a
        // jump. Halfway s is 0.25, which makes the coin narrower and taller.
        const float s = 0.25f * std::sin(t * glm::pi<float>());
        pose.scale = glm::vec3(-s, s, 0.0f);
        return pose;
    });
    // Leaving from any state, itself included, lets a quick second flap restart the clip instead
    // of waiting for it to finish.
    controller->AddAnyStateTransition("Flap").When(AnimatorConditionMode::If, "flap").ToSelf();
    controller->AddTransition("Flap", "Idle").WithExitTime(1.0f);
    return controller;
}

FlappyPlayer* BuildCoin(Object* area, FlappyCoinManager* manager,
                        std::shared_ptr<const CourseLook> look) {
    Object* coin = Object::Create("Flappy Coin", area);
    coin->transform().SetLocalPosition(kCoinStart);
    Rigidbody2D* body = coin->AddComponent<Rigidbody2D>();
    // The coin keeps its x and moves only up and down, while the pipes go past it. With rotation
    // frozen a bump cannot spin it; the visible tilt belongs to a child object.
    body->SetConstraints(RigidbodyConstraints2D::FreezePositionX |
                         RigidbodyConstraints2D::FreezeRotation);
    coin->AddComponent<CircleCollider2D>()->SetRadius(kCoinRadius);

    // Three nested objects keep three movements apart: physics moves the coin, the player gets
    // Tilt as its model, and the animator sits on Model. The squash thus never changes the
    // collider's object.
    Object* tilt = Object::Create("Tilt", coin);
    Object* model = Object::Create("Model", tilt);
    model->AddComponent<Animator>()->SetController(FlapController());
    // Lit from above, the face turned to the camera would look dull: it glows a little.
    Piece("Coin", model, Mesh::Coin(kCoinRadius, 0.16f),
          ArcadeProps::Look("Flappy Gold", {1.0f, 0.8f, 0.25f, 1.0f}, {0.38f, 0.26f, 0.03f, 1.0f}),
          {0, 0, 0}, kFacingCamera);
    const auto white = Material::Create(Shader::Unlit, "Flappy Eye", {1.0f, 1.0f, 1.0f, 1.0f});
    const auto ink = Material::Create(Shader::Unlit, "Flappy Pupil", {0.1f, 0.08f, 0.15f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        // The eyes sit at x = -0.06 and 0.18, off centre toward the side the pipes come from. Each
        // pupil is moved 0.06 nearer the camera; with its radius of 0.045 it reaches 0.105
        // forward, past the eye's 0.085, or it would be hidden inside.
        const glm::vec3 eye{0.06f + side * 0.12f, 0.08f, -0.1f};
        Piece("Eye", model, Mesh::Sphere(0.085f, 12, 8), white, eye);
        Piece("Pupil", model, Mesh::Sphere(0.045f, 10, 6), ink, eye + glm::vec3(0.035f, 0, -0.06f));
    }

    FlappyPlayer* player = coin->AddComponent<FlappyPlayer>();
    player->rb = body;
    player->model = &tilt->transform();
    player->manager = manager;
    // Holds a share of the look, so the materials live as long as the factory does.
    player->flapFx = [look] { return BuildFlapPuff(*look); };
    return player;
}

void BuildSky(Object* area) {
    const auto cloud = Material::Create(Shader::Unlit, "Flappy Cloud", {1.0f, 1.0f, 1.0f, 1.0f});
    const ArcadeProps::StyledLook hill =
        ArcadeProps::Look("Flappy Hill", {0.45f, 0.75f, 0.4f, 1.0f});
    const glm::vec3 clouds[] = {{-3.0f, 3.6f, 8.0f}, {2.6f, 2.4f, 8.0f}, {0.2f, 4.9f, 8.0f}};
    for (const glm::vec3& c : clouds) {
        for (int i = 0; i < 3; ++i) {
            // The three balls of a cloud have radii 0.5, 0.7 and 0.5, each placed a little right
            // of and above the last.
            const float r = 0.5f + 0.2f * static_cast<float>(i % 2);
            Piece("Cloud", area, Mesh::Sphere(r, 16, 8), cloud,
                  c + glm::vec3(0.55f * i, 0.1f * i, 0));
        }
    }
    // The centres lie 0.6 below the ground's top, so only the upper 2.0 of each 2.6 radius rises
    // over it.
    for (float x : {-4.5f, 0.5f, 5.0f})
        Piece("Hill", area, Mesh::Sphere(2.6f, 24, 12), hill, {x, kGroundTop - 0.6f, 6.0f});
}

void BuildGround(Object* area, const FlappyCoinManager* manager) {
    constexpr float kDepth = 6.0f;
    // The block's centre is half its depth under kGroundTop, which leaves its upper face exactly
    // at -2.7. Its width of 22 is twice the distance the pipes travel.
    Object* ground = Block("Ground", area, {0.0f, kGroundTop - kDepth * 0.5f, 0.0f},
                           {4.0f * kCourseHalfLength, kDepth}, manager->WallTag());
    Piece("Earth", ground, Mesh::Box({4.0f * kCourseHalfLength, kDepth, 2.0f}),
          ArcadeProps::Look("Flappy Ground", {0.86f, 0.72f, 0.42f, 1.0f}), {0.0f, 0.0f, 0.0f});
    // Its top is at -2.675 and it is 0.1 deeper than the earth, so it stands slightly out of the
    // block instead of sharing faces with it.
    Piece("Grass", area, Mesh::Box({4.0f * kCourseHalfLength, 0.25f, 2.1f}),
          ArcadeProps::Look("Flappy Grass", {0.35f, 0.75f, 0.3f, 1.0f}),
          {0.0f, kGroundTop - 0.1f, 0.0f});
    // The ceiling only keeps the coin in the picture; bumping it is harmless.
    Block("Ceiling", area, {0.0f, kCeiling + 0.25f, 0.0f}, {4.0f * kCourseHalfLength, 0.5f},
          "Untagged");
}

void BuildCaptions(Object* area, FlappyCoinManager* manager) {
    Object* overlay = ArcadeProps::AreaOverlay(area)->gameObject();
    // In the band under the balance, between the main screen's columns of buttons (which stay
    // up in the level); the amounts shrink to stay in their boxes.
    manager->scoreDisplay = ArcadeProps::Caption(overlay, "Score", {0.5f, 1.0f}, {480.0f, 90.0f},
                                                 {0.0f, -165.0f}, 72.0f, {1, 1, 1, 1});
    manager->rewardDisplay = ArcadeProps::Caption(overlay, "Prize", {0.5f, 1.0f}, {480.0f, 60.0f},
                                                  {0.0f, -255.0f}, 46.0f, {1.0f, 0.9f, 0.4f, 1.0f});
    manager->scoreDisplay->autoSize = true;
    manager->rewardDisplay->autoSize = true;
    Text* hint = ArcadeProps::Caption(overlay, "Start Hint", {0.5f, 0.5f}, {640.0f, 140.0f},
                                      {0.0f, -60.0f}, 44.0f, {1, 1, 1, 1});
    hint->text = Localization::Get("flappy_start_hint");
    manager->startHint = hint->gameObject();
    // Hidden from the start; the manager holds the object and can show it.
    manager->startHint->SetActive(false);
}

}  // namespace

FlappyAreaParts FlappyArea::Build(Object* area, int buttonLayer) {
    FlappyAreaParts parts;
    // The manager comes first because the ground and pipes read its tags and the coin and button
    // keep a pointer to it. It is not a child of the area.
    Object* managerObject = Object::Create("Flappy Coin Manager");
    FlappyCoinManager* manager = managerObject->AddComponent<FlappyCoinManager>();
    parts.manager = manager;

    parts.camera = ArcadeProps::AreaCamera(area, {0.0f, 0.0f, -30.0f}, {0.0f, 0.0f, 0.0f}, 30.0f,
                                           {0.42f, 0.74f, 0.96f, 1.0f});
    BuildSky(area);
    BuildGround(area, manager);

    Object* spawn = Object::Create("Pipe Spawn Point", area);
    // Pipes enter at x = 5.5 and leave at x = -5.5, with the coin's column at -1.8 between them.
    spawn->transform().SetLocalPosition({kCourseHalfLength, kCoinStart.y, 0.0f});
    Object* despawn = Object::Create("Pipe Despawn Point", area);
    despawn->transform().SetLocalPosition({-kCourseHalfLength, kCoinStart.y, 0.0f});
    Object* start = Object::Create("Player Start", area);
    start->transform().SetLocalPosition(kCoinStart);
    manager->spawnPoint = &spawn->transform();
    manager->despawnPoint = &despawn->transform();
    manager->playerStartPos = &start->transform();
    const auto look = std::make_shared<const CourseLook>();
    manager->pipesPrefab = [manager, look] { return BuildPipePair(manager, *look); };

    parts.player = BuildCoin(area, manager, look);
    manager->player = parts.player;

    Object* console = Object::Create("Flap Console", area);
    parts.button = console->AddComponent<FlappyButton>();
    parts.button->manager = manager;
    // At 8 per second the cap's travel takes about 1 / 8 = 0.125 seconds, short enough for quick
    // flaps.
    parts.button->pressSpeed = 8.0f;
    // The base has a radius of 0.95 * 1.25 = 1.19, so it tops out at about -2.76, just under the
    // ground's top and out of the coin's way. At z = -1.5 the cap stands in front of the earth,
    // whose face is at z = -1. The camera must exist by now, since labels and press ray use it.
    ArcadeProps::BuildButton(parts.button, console, {0.0f, -3.95f, -1.5f},
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.95f, {1.0f, 0.62f, 0.1f, 1.0f},
                             Localization::Get("flappy_button"),
                             Localization::Get("arcade_button_key"), buttonLayer, parts.camera);
    BuildCaptions(area, manager);
    return parts;
}
