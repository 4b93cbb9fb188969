/*
 * Builds two separate things: the loading manager with its overlay, and the scene with the coin
 * fountain behind it. The overlay is put together under an inactive root, wired into the manager
 * and only then switched on. In the scene, events in the pipe's looping animation ask the
 * PipeLoading_Anim on the same object for coins, which come from the pool template registered at
 * the start of Build. Each coin gets a random sideways speed as it spawns, while the spitter's
 * force range supplies the throw.
 */
#include "scenes/loading_scene.h"

#include "core/loading_manager.h"
#include "core/pipe_loading_anim.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/localization/localization.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/pool/pool.h"
#include "platform/random/random.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/effects_setup.h"
#include "ui/window_builder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBackground{0.27f, 0.2f, 0.5f, 1.0f};
/// The pipe's mouth, and the depth the coins fly at (in front of the pipe).
constexpr glm::vec3 kMouth{0.0f, -2.0f, -1.0f};
/// Sideways speed a coin leaves the pipe with, at most (m/s, either way).
constexpr float kScatter = 2.2f;

/// Sends each coin off a little to one side, so that the fountain spreads.
class LoadingCoinScatter : public Behaviour {
public:
    // Pooled coins are used again, so speed and spin are both set afresh here; otherwise a coin
    // could start with the motion it had when it was last put away. The vertical speed is set to
    // zero because the upward push is the spitter's job.
    void OnSpawn() override {
        if (Rigidbody2D* body = GetComponent<Rigidbody2D>()) {
            body->SetVelocity({Random::Range(-kScatter, kScatter), 0.0f});
            body->SetAngularVelocity(0.0f);
        }
    }
};

// The factory the pool is given for kCoinTemplate. It sets up one coin completely, so that
// spawning needs no further assembly.
Object* FlatCoin() {
    Object* coin = Object::Create(LoadingScene::kCoinTemplate);
    Rigidbody2D* body = coin->AddComponent<Rigidbody2D>();
    body->SetMass(1.0f);
    body->SetAngularDrag(0.2f);
    // The same radius as the mesh below; change both together, or coins will touch where they do
    // not appear to.
    coin->AddComponent<CircleCollider2D>()->SetRadius(0.42f);
    coin->AddComponent<LoadingCoinScatter>();
    // The coin's face half turned to the camera, so its rim shows; the body turns the whole
    // coin about z.
    Object* face = Object::Create("Face", coin);
    face->transform().SetLocalRotation(glm::angleAxis(glm::radians(62.0f), glm::vec3(1, 0, 0)));
    auto gold = Material::Create(Shader::Standard, "Loading Coin");
    gold->SetColor({0.95f, 0.68f, 0.12f, 1.0f});
    gold->SetFloat("_Glossiness", 0.35f);
    face->AddComponent<MeshRenderer>(Mesh::Coin(0.42f, 0.1f), gold);
    return coin;
}

/// The pipe's pass: a squash as it spits, and a coin at each of kCoinsPerPass moments.
std::shared_ptr<const AnimatorController> PipeController() {
    auto controller = std::make_shared<AnimatorController>("Loading Pipe");
    controller->AddParameter("Speed", AnimatorParameterType::Float, 1.0f);
    AnimatorState& spit =
        controller->AddState("Spit", LoadingScene::kPassSeconds, true, [](float t) {
            AnimationPose pose;
            // Three half waves fit into one pass and the middle one is negative. Squaring the beat
            // where it is used makes all three push the same way, with peaks at t = 1/6, 1/2 and
            // 5/6, exactly when the events below release the coins.
            const float beat = std::sin(t * LoadingScene::kCoinsPerPass * glm::pi<float>());
            // At a peak the pipe is 8 percent wider and 5 percent shorter; between coins it is
            // back at its own size.
            pose.scale = glm::vec3(0.08f * beat * beat, -0.05f * beat * beat, 0.08f * beat * beat);
            return pose;
        });
    // Ties playback to the "Speed" parameter, whose default of 1 leaves the pass at kPassSeconds.
    spit.SetSpeedParameter("Speed");
    for (int i = 0; i < LoadingScene::kCoinsPerPass; ++i) {
        // The middle of each third of the pass: 0.1, 0.3 and 0.5 seconds of 0.6. The next pass
        // starts its coins at 0.7, so the gap stays 0.2 seconds across the loop.
        const float at = (static_cast<float>(i) + 0.5f) / LoadingScene::kCoinsPerPass;
        spit.AddEvent(at, "Spawn2DCoin", [](Animator& animator) {
            // Looked up when the event fires, because Build adds this component after it has set
            // the controller. An animator without one simply releases no coin.
            if (auto* pipe = animator.gameObject()->GetComponent<PipeLoading_Anim>())
                pipe->Spawn2DCoin();
        });
    }
    return controller;
}

}  // namespace

LoadingManager* LoadingScene::BuildLoadingScreen() {
    Object* root = Object::Create("Loading Manager");
    // Keeps the manager inactive while its screen, bar and text are still unset; it is switched on
    // once they are all assigned.
    root->SetActive(false);
    Canvas* canvas = root->AddComponent<Canvas>();
    // A high order, so that the screen is drawn over canvases with lower ones.
    canvas->sortingOrder = 100;
    LoadingManager* manager = root->AddComponent<LoadingManager>();

    Object* screen = Object::Create("Loading Screen", root);
    RectTransform::Of(screen)->SetStretch();
    Text* title =
        WindowBuilder::Label(screen, "Title", {0.5f, 1.0f}, {600.0f, 110.0f}, {0.0f, -120.0f},
                             Localization::Get("general_loading", "Loading"), 84.0f, kWhite,
                             TextAlignment::Center, true);
    title->gradient =
        VertexGradient::TopBottom({1.0f, 0.95f, 0.55f, 1.0f}, {1.0f, 0.68f, 0.15f, 1.0f});
    title->outlineWidth = 4.0f;
    title->outlineColor = {0.2f, 0.1f, 0.04f, 0.95f};
    title->shadow = true;

    // The bar is 520 by 52 and its fill 508 by 40, a border of 6 units on every side, with the
    // radius going from 26 to 20 accordingly.
    Image* track = WindowBuilder::Panel(screen, "Bar", {0.5f, 1.0f}, {520.0f, 52.0f},
                                        {0.0f, -260.0f}, {0.08f, 0.06f, 0.2f, 0.8f}, 26.0f);
    track->raycastTarget = false;
    Image* fill = WindowBuilder::Panel(track->gameObject(), "Fill", {0.5f, 0.5f}, {508.0f, 40.0f},
                                       {0.0f, 0.0f}, kWhite, 20.0f);
    fill->gradient =
        VertexGradient::TopBottom({0.6f, 0.95f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.16f, 1.0f});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    // Made after the fill and under the same parent, so the text is drawn on top of it.
    Text* progress =
        WindowBuilder::Label(track->gameObject(), "Progress", {0.5f, 0.5f}, {300.0f, 48.0f},
                             {0.0f, 0.0f}, "", 34.0f, kWhite, TextAlignment::Center, true);
    progress->outlineWidth = 2.5f;
    progress->outlineColor = {0.1f, 0.06f, 0.02f, 0.95f};

    EffectsSetup::BuildLoadingIcon(screen);

    manager->loadingScreen = screen;
    manager->loadingBar = fill;
    manager->loadingProgress = progress;
    root->SetActive(true);
    return manager;
}

void LoadingScene::Build() {
    // Has to come first: the light direction set further down belongs to the same shared settings
    // and would be lost in a later reset.
    RenderSettings::Reset();
    // The spitter names its coin by this template, so the name has to be known before the first
    // coin is asked for.
    Pool::RegisterTemplate(kCoinTemplate, FlatCoin);

    Object* eye = Object::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 8.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
    RenderSettings::lightDirection = {0.3f, -0.5f, 1.0f};

    // The pipe rises from below the picture to its mouth.
    constexpr float kPipeHeight = 7.0f;
    Object* pipe = Object::Create("Loading Pipe");
    // The cylinder is placed by its centre, half its height below the mouth: -2 - 3.5 = -5.5. It
    // spans y from -9 to -2, and its lower end is hidden because the camera shows 8 units either
    // side of zero.
    pipe->transform().SetPosition({kMouth.x, kMouth.y - kPipeHeight * 0.5f, 0.0f});
    auto steel = Material::Create(Shader::Standard, "Loading Pipe");
    steel->SetColor({0.62f, 0.66f, 0.74f, 1.0f});
    pipe->AddComponent<MeshRenderer>(Mesh::Cylinder(0.8f, kPipeHeight), steel);
    Object* lip = Object::Create("Lip", pipe);
    // Given as a world position, although the lip is a child of the pipe. Being a child, it
    // squashes together with the pipe.
    lip->transform().SetPosition({kMouth.x, kMouth.y, 0.0f});
    lip->AddComponent<MeshRenderer>(Mesh::Torus(0.8f, 0.18f), steel);

    // The coins hang under the mouth, not the pipe, so that the pipe's squash leaves them be.
    Object* mouth = Object::Create("Mouth");
    mouth->transform().SetPosition(kMouth);
    pipe->AddComponent<Animator>()->SetController(PipeController());
    PipeLoading_Anim* spitter = pipe->AddComponent<PipeLoading_Anim>();
    spitter->coin2dPrefab = ObjectTemplate{kCoinTemplate};
    // The mouth stands one unit nearer to the camera than the pipe, so coins pass in front of the
    // steel.
    spitter->parent = &mouth->transform();
    spitter->lifetime = 4.0f;
    spitter->spawnForceMinMax = {7.0f, 11.0f};
    spitter->spawnTorqueMinMax = {-3.0f, 3.0f};
}
