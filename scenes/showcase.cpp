// [SECTION] Measures and looks
// [SECTION] Building
// [SECTION] Dropping
// [SECTION] Counting
// [SECTION] Runs
#include "scenes/showcase.h"

#include "core/big_number.h"
#include "core/spawn_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "platform/random/random.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/table_builder.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

//-----------------------------------------------------------------------------
// [SECTION] Measures and looks
//-----------------------------------------------------------------------------

namespace {

constexpr glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
// Places and sizes the gilded rails only. The static_assert in BuildBoard compares width, depth,
// height and layer with TableBuilder, but not this measure.
constexpr float kWallThickness = 0.5f;
constexpr glm::vec3 kCameraPosition{0.0f, 15.0f, -11.5f};
constexpr glm::vec3 kCameraTarget{0.0f, 0.0f, 0.3f};
constexpr float kButtonBaseRadius = 1.4f;
constexpr float kButtonBaseHeight = 0.4f;
constexpr float kButtonCapRadius = 1.1f;
// The cap stands on the base: its centre rests at 0.4 + 0.25 = 0.65 and its top at 0.9. Pushed
// down by 0.25, the top is at 0.65, still above the base's 0.4.
constexpr float kButtonCapHeight = 0.5f;
/// How far the cap sinks when pushed, and how fast it comes back (world units, per second).
constexpr float kButtonTravel = 0.25f;
// A full push of 0.25 is undone in 0.25 / 1.5, about 0.17 seconds.
constexpr float kButtonReturnSpeed = 1.5f;
/// Coins a push on the button drops.
constexpr int kCoinsPerPush = 50;
constexpr float kPipeRadius = 0.55f;
constexpr float kPipeLength = 7.0f;

// A dropped coin's push out of the pipe (N·s on a 1 kg coin: m/s), and its spin.
constexpr float kSpawnForceXZ = 3.4f;
constexpr float kSpawnForceYMin = 1.5f;
constexpr float kSpawnForceYMax = 3.0f;
/// Coins leave the mouth anywhere within this radius of its centre.
constexpr float kSpawnSpread = 0.3f;

// A coin at rest: asleep, or slower than these (m/s, rad/s).
constexpr float kRestSpeed = 0.05f;
// Both limits have to hold: a coin turning on the spot hardly moves its centre but is not at rest.
constexpr float kRestSpin = 0.2f;

constexpr PhysicsMaterial kCoinSurface{0.5f, 0.15f};
constexpr PhysicsMaterial kTableSurface{0.6f, 0.1f};

// One row per kind of coin. The name goes into the pool template's name, so it has to be unique;
// the value is what the coin adds to the balance while it is on the table.
struct Denomination {
    const char* name;
    int value;
    glm::vec4 color;
    /// Share of the drop, out of the weights' sum.
    int weight;
};

// The game's first four coins, in their colours.
constexpr std::array<Denomination, 4> kDenominations{{
    {"Bronze", 1, {0.80f, 0.50f, 0.20f, 1.0f}, 50},
    {"Silver", 10, {0.74f, 0.76f, 0.82f, 1.0f}, 30},
    {"Gold", 100, {1.00f, 0.80f, 0.15f, 1.0f}, 15},
    {"Platinum", 1000, {0.55f, 0.80f, 1.00f, 1.0f}, 5},
}};

// Used both to register a template and to spawn from it, so the two names cannot drift apart.
// Bronze gives "Showcase Bronze Coin".
std::string TemplateName(const Denomination& coin) {
    return fmt::format("Showcase {} Coin", coin.name);
}

std::shared_ptr<Material> CoinMaterial(const Denomination& coin) {
    std::shared_ptr<Material> material = Material::Create(Shader::Standard, coin.name, coin.color);
    material->SetFloat("_Glossiness", 0.7f);
    material->SetFloat("_Shininess", 48.0f);
    // A faint glow of 6% of the coin's own colour; for Bronze, red is 0.80 × 0.06 = 0.048. The
    // last factor sets alpha to 0.
    material->SetColor("_EmissionColor", coin.color * glm::vec4(0.06f, 0.06f, 0.06f, 0.0f));
    return material;
}

// Draws a coin by weight: the roll walks down the table, losing each weight it passes. With the
// weights 50, 30, 15 and 5, a roll of 85 becomes 35 after Bronze and 5 after Silver, which is
// below 15, so the coin is Gold.
const Denomination& RandomDenomination() {
    int total = 0;
    for (const Denomination& coin : kDenominations)
        total += coin.weight;
    int roll = Random::Range(0, total);
    for (const Denomination& coin : kDenominations) {
        if (roll < coin.weight) return coin;
        roll -= coin.weight;
    }
    // Reached only by a roll that is not below the sum of the weights.
    return kDenominations.front();
}

/// Brings the push button's cap back up after a push.
class ShowcaseButton : public Behaviour {
public:
    // BuildButton sets this right after adding the component. Update uses it without a check, so
    // it must not stay null.
    Transform* cap = nullptr;
    // The cap's local height when nothing pushes it.
    float restY = 0.0f;
    // How far the cap is sunk at the moment. OnFingerDown sets it to kButtonTravel and Update
    // takes it back to 0.
    float press = 0.0f;

    void Update() override {
        // The clamp keeps a long frame from lifting the cap above its rest height. At 0.02 s a
        // frame, 0.25 goes to 0.22, then 0.19, and so on.
        press = std::max(0.0f, press - kButtonReturnSpeed * Time::deltaTime());
        glm::vec3 position = cap->LocalPosition();
        position.y = restY - press;
        cap->SetLocalPosition(position);
    }
};

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Building
//-----------------------------------------------------------------------------

namespace {

void BuildLook() {
    // The render settings are static and outlive a scene, so they are reset before the showcase
    // sets its own values.
    RenderSettings::Reset();
    Material& sky = RenderSettings::Skybox();
    // The camera looks down on the table: what shows of the sky is its lower half, from the
    // warm horizon at the top of the screen to deep violet at the bottom.
    sky.SetColor("_SkyColor1", {0.16f, 0.30f, 0.62f, 1.0f});
    sky.SetColor("_SkyColor2", {1.00f, 0.80f, 0.58f, 1.0f});
    sky.SetColor("_SkyColor3", {0.24f, 0.16f, 0.38f, 1.0f});
    sky.SetFloat("_Exponent2", 0.45f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.86f, 0.66f, 0.58f, 1.0f};
    // The camera is about 19 units from its target and 23.8 from the middle of the table's far
    // edge, so the fog begins just behind the table.
    RenderSettings::fogStartDistance = 24.0f;
    RenderSettings::fogEndDistance = 80.0f;
    RenderSettings::ambientLight = {0.42f, 0.42f, 0.50f, 1.0f};
}

void BuildCamera() {
    Object* object = Object::Create("Main Camera");
    object->tag = "MainCamera";
    object->transform().SetPosition(kCameraPosition);
    object->transform().LookAt(kCameraTarget);
    Camera* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    // Lies beyond the fog's end at 80, so whatever the far plane cuts off has already faded into
    // the fog colour.
    camera->farClipPlane = 150.0f;
}

/// The game's board in the showcase's colours, with a gilded rim along the walls' tops and a
/// long pipe with a rim and a dark inside.
void BuildBoard(Object* root) {
    // CoinShowcase repeats these measures for its own use, in OnTable and the rails among others,
    // while TableBuilder makes the actual board. A change on one side only stops the build here.
    static_assert(CoinShowcase::kTableLayer == TableBuilder::kTableLayer &&
                  CoinShowcase::kTableHalfWidth == TableBuilder::kTableHalfWidth &&
                  CoinShowcase::kTableHalfDepth == TableBuilder::kTableHalfDepth &&
                  CoinShowcase::kWallHeight == TableBuilder::kWallHeight);
    TableBoardLook look;
    look.felt = Material::Create(Shader::Flatkit, "Felt", {0.16f, 0.62f, 0.52f, 1.0f});
    look.wood = Material::Create(Shader::Flatkit, "Wood", {0.72f, 0.42f, 0.24f, 1.0f});
    look.metal = Material::Create(Shader::Standard, "Pipe", {0.56f, 0.62f, 0.72f, 1.0f});
    look.metal->SetFloat("_Glossiness", 0.7f);
    look.pipeMouth = CoinShowcase::kPipeMouth;
    look.pipeRadius = kPipeRadius;
    look.pipeLength = kPipeLength;
    look.wallLayer = CoinShowcase::kTableLayer;
    look.surface = kTableSurface;
    const TableBoard board = TableBuilder::BuildBoard(root, look);

    constexpr float kW = CoinShowcase::kTableHalfWidth;
    constexpr float kD = CoinShowcase::kTableHalfDepth;
    constexpr float kT = kWallThickness;
    const auto trim = Material::Create(Shader::Flatkit, "Trim", {0.90f, 0.70f, 0.34f, 1.0f});
    // Rails are decoration: a mesh without a collider, all sharing the one trim material.
    const auto rail = [&](const char* name, glm::vec3 position, glm::vec3 size) {
        Object* object = Object::Create(name, root);
        object->transform().SetPosition(position);
        object->AddComponent<MeshRenderer>(Mesh::Box(size), trim);
    };
    // A rail is 0.1 high and placed by its centre, so half of that above the wall's top makes its
    // underside meet the wall at 1.5.
    const float railY = CoinShowcase::kWallHeight + 0.05f;
    // The side rails run the full depth and cover the corners: 2 × 7 + 2 × 0.5 + 0.1 = 15.1 long.
    // The near and far rails are only as wide as the table, 10, and fit between them.
    rail("Rail Left", {-kW - kT * 0.5f, railY, 0.0f}, {kT + 0.1f, 0.1f, 2 * kD + 2 * kT + 0.1f});
    rail("Rail Right", {kW + kT * 0.5f, railY, 0.0f}, {kT + 0.1f, 0.1f, 2 * kD + 2 * kT + 0.1f});
    rail("Rail Near", {0.0f, railY, -kD - kT * 0.5f}, {2 * kW, 0.1f, kT + 0.1f});
    rail("Rail Far", {0.0f, railY, kD + kT * 0.5f}, {2 * kW, 0.1f, kT + 0.1f});

    const glm::vec3 mouth = CoinShowcase::kPipeMouth;
    Object* ring = Object::Create("Pipe Rim", board.pipe);
    ring->transform().SetPosition(mouth);
    ring->AddComponent<MeshRenderer>(
        Mesh::Torus(kPipeRadius + 0.02f, 0.12f),
        Material::Create(Shader::Flatkit, "Pipe Rim", {0.95f, 0.74f, 0.25f, 1.0f}));
    Object* inside = Object::Create("Pipe Inside", board.pipe);
    // The disc is 0.02 high, so lowering it by half of that brings its underside 0.02 below the
    // mouth. Unlit and a little narrower than the pipe, it looks dark from below whatever the
    // light.
    inside->transform().SetPosition(mouth - glm::vec3(0.0f, 0.01f, 0.0f));
    inside->AddComponent<MeshRenderer>(
        Mesh::Cylinder(kPipeRadius - 0.04f, 0.02f),
        Material::Create(Shader::Unlit, "Pipe Inside", {0.06f, 0.06f, 0.09f, 1.0f}));
}

ShowcaseButton* BuildButton(Object* root) {
    const glm::vec3 at = CoinShowcase::kButtonPosition;
    Object* button = Object::Create("Button", root);
    button->transform().SetPosition(at);
    button->layer = CoinShowcase::kButtonLayer;

    Object* base = Object::Create("Button Base", button);
    // The base belongs to the table's layer, not the button's. The ray in OnFingerDown looks at
    // the button layer only, so a tap on the base alone pushes nothing.
    base->layer = CoinShowcase::kTableLayer;
    // Cylinders are placed by their centre; half the height up puts the base's underside on the
    // table top.
    base->transform().SetLocalPosition({0.0f, kButtonBaseHeight * 0.5f, 0.0f});
    base->AddComponent<MeshRenderer>(
        Mesh::Cylinder(kButtonBaseRadius, kButtonBaseHeight),
        Material::Create(Shader::Flatkit, "Button Base", {0.22f, 0.22f, 0.30f, 1.0f}));
    CylinderCollider* baseCollider = base->AddComponent<CylinderCollider>();
    baseCollider->SetRadius(kButtonBaseRadius);
    baseCollider->SetHeight(kButtonBaseHeight);

    Object* cap = Object::Create("Button Cap", button);
    cap->layer = CoinShowcase::kButtonLayer;
    const float capY = kButtonBaseHeight + kButtonCapHeight * 0.5f;
    cap->transform().SetLocalPosition({0.0f, capY, 0.0f});
    cap->AddComponent<MeshRenderer>(
        Mesh::Cylinder(kButtonCapRadius, kButtonCapHeight),
        Material::Create(Shader::Flatkit, "Button Cap", {0.95f, 0.22f, 0.20f, 1.0f}));
    CylinderCollider* capCollider = cap->AddComponent<CylinderCollider>();
    capCollider->SetRadius(kButtonCapRadius);
    capCollider->SetHeight(kButtonCapHeight);

    // A child of the cap, so the word sinks and rises with it.
    Object* label = Object::Create("Button Label", cap);
    label->transform().SetLocalPosition({0.0f, kButtonCapHeight * 0.5f + 0.05f, 0.0f});
    // Turns canvas units into world units: the 260 by 90 rectangle becomes 2.6 by 0.9.
    label->transform().SetLocalScale(glm::vec3(0.01f));
    label->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform::Of(label)->sizeDelta = glm::vec2(260.0f, 90.0f);
    Text* text = label->AddComponent<Text>();
    text->text = "PUSH";
    text->fontSize = 64.0f;
    text->bold = true;
    text->outlineWidth = 3.0f;
    text->outlineColor = {0.45f, 0.05f, 0.05f, 1.0f};
    text->raycastTarget = false;

    // Sits on the button's root under the showcase object, where OnFingerDown finds it with
    // GetComponentInChildren.
    ShowcaseButton* behaviour = button->AddComponent<ShowcaseButton>();
    behaviour->cap = &cap->transform();
    behaviour->restY = capY;
    return behaviour;
}

/// The balance at the top of the screen: a rounded panel, the amount with its coin icon, and a
/// caption under it.
void BuildOverlay(Text*& balance, Text*& caption) {
    Object* overlay = Object::Create("Overlay");
    overlay->AddComponent<Canvas>();

    Object* panel = Object::Create("Balance Panel", overlay);
    RectTransform::Of(panel)->SetFixed({0.5f, 1.0f}, {470.0f, 112.0f}, {0.0f, -96.0f});
    Image* background = panel->AddComponent<Image>();
    background->color = {0.08f, 0.07f, 0.16f, 0.62f};
    // Half of the panel's height of 112, which makes both ends full half circles.
    background->cornerRadius = 56.0f;
    background->raycastTarget = false;

    Object* amount = Object::Create("Balance", panel);
    RectTransform::Of(amount)->SetStretch({24.0f, 8.0f}, {24.0f, 8.0f});
    balance = amount->AddComponent<Text>();
    balance->fontSize = 72.0f;
    balance->bold = true;
    balance->wordWrap = false;
    // The balance stays on one line, so a long amount shrinks from 72 down to 36 at the least
    // instead of wrapping.
    balance->autoSize = true;
    balance->fontSizeMin = 36.0f;
    balance->gradient =
        VertexGradient::TopBottom({1.0f, 0.97f, 0.80f, 1.0f}, {1.0f, 0.80f, 0.30f, 1.0f});
    balance->shadow = true;
    balance->shadowOffset = {0.0f, -4.0f};
    balance->raycastTarget = false;

    Object* below = Object::Create("Caption", overlay);
    RectTransform::Of(below)->SetFixed({0.5f, 1.0f}, {600.0f, 44.0f}, {0.0f, -180.0f});
    caption = below->AddComponent<Text>();
    caption->fontSize = 30.0f;
    caption->color = {1.0f, 1.0f, 1.0f, 0.92f};
    caption->shadow = true;
    caption->raycastTarget = false;
}

void RegisterCoinTemplates() {
    // One mesh serves all denominations; they differ only in material, value and weight.
    const std::shared_ptr<Mesh> mesh =
        Mesh::Coin(CoinShowcase::kCoinRadius, CoinShowcase::kCoinThickness, 0.05f, 0.015f);
    for (const Denomination& coin : kDenominations) {
        const std::string name = TemplateName(coin);
        const std::shared_ptr<Material> material = CoinMaterial(coin);
        // The factory is kept by the pool and runs after this function has returned, so it
        // captures the name and the shared pointers by value.
        Pool::RegisterTemplate(name, [name, mesh, material] {
            Object* object = Object::Create(name);
            object->tag = "Coin";
            object->layer = CoinShowcase::kCoinLayer;
            object->AddComponent<MeshRenderer>(mesh, material);
            // DropCoin fetches the body and the collider from a spawned coin and uses both
            // unchecked, so a template has to carry both.
            Rigidbody* body = object->AddComponent<Rigidbody>();
            body->SetMass(CoinShowcase::kCoinMass);
            CylinderCollider* collider = object->AddComponent<CylinderCollider>();
            collider->SetRadius(CoinShowcase::kCoinRadius);
            collider->SetHeight(CoinShowcase::kCoinThickness);
            collider->SetMaterial(kCoinSurface);
            return object;
        });
    }
}

}  // namespace

CoinShowcase* CoinShowcase::Build(const ShowcaseOptions& options) {
    LayerMask::SetLayerName(kButtonLayer, "Button");
    LayerMask::SetLayerName(kTableLayer, "Table");
    LayerMask::SetLayerName(kCoinLayer, "Coin");
    // The templates have to be registered before the first DropCoin asks the pool for one by name.
    RegisterCoinTemplates();
    BuildLook();
    BuildCamera();

    Object* root = Object::Create("Showcase");
    BuildBoard(root);
    BuildButton(root);

    CoinShowcase* showcase = root->AddComponent<CoinShowcase>();
    showcase->options = options;
    // Clamped before the reserve below, where a negative count cast to size_t would turn into a
    // huge number.
    showcase->options.coins = std::max(0, options.coins);
    // At least one a frame: with 0 the wait in DropCoins, which lasts while CoinsThisFrame() >=
    // coinsPerFrame, would never end.
    showcase->options.coinsPerFrame = std::max(1, options.coinsPerFrame);
    showcase->coins.reserve(static_cast<size_t>(showcase->options.coins));
    // Sets both text pointers, which RefreshBalance writes through, so it has to come first.
    BuildOverlay(showcase->balanceText, showcase->captionText);
    // The shown values start at -1, so this first call differs from them and fills in both texts
    // before a coin has fallen. The drop itself begins in Start.
    showcase->RefreshBalance();
    return showcase;
}

//-----------------------------------------------------------------------------
// [SECTION] Dropping
//-----------------------------------------------------------------------------

void CoinShowcase::Start() {
    Input::OnFingerDown().Subscribe(this, &CoinShowcase::OnFingerDown);
    Drop(options.coins);
}

void CoinShowcase::OnDestroy() {
    // The subscription holds a pointer to this component; left in place, the next touch would call
    // into a destroyed object.
    Input::OnFingerDown().Unsubscribe(this, &CoinShowcase::OnFingerDown);
}

void CoinShowcase::OnFingerDown(const Finger& finger) {
    RaycastHit hit;
    // The mask 1 << 8 lets the ray see the button layer only, so coins lying on the cap do not
    // block a push.
    if (!Physics::Raycast(finger.GetRay().origin, finger.GetRay().direction, hit,
                          Physics::kInfinity, 1 << kButtonLayer)) {
        return;
    }
    if (auto* button = gameObject()->GetComponentInChildren<ShowcaseButton>()) {
        // Set rather than added, so quick pushes start again from the full travel and never drive
        // the cap deeper.
        button->press = kButtonTravel;
    }
    // The target grows along with the drop, from 500 to 550 for the first push. Otherwise
    // AllDropped, and with it Finished, could be true while these coins are still waiting to be
    // made.
    options.coins += kCoinsPerPush;
    Drop(kCoinsPerPush);
}

void CoinShowcase::Drop(int count) {
    // A count of zero or less starts no routine.
    if (count > 0) StartRoutine(DropCoins(count));
}

Routine CoinShowcase::DropCoins(int count) {
    // Coins are made after the frame is drawn, at most coinsPerFrame a frame across every drop
    // running.
    co_await EndOfFrame{};
    // A drop of 500 at 25 a frame is spread over 20 frames when no other drop is running.
    for (int i = 0; i < count; ++i) {
        // A loop and not a single wait: on the next frame another running drop may have used up
        // the allowance before this one resumes.
        while (CoinsThisFrame() >= options.coinsPerFrame)
            co_await EndOfFrame{};
        DropCoin();
        // The counter belongs to the component, not to the routine, which is how parallel drops
        // share one limit.
        ++frameCounter;
    }
}

int CoinShowcase::CoinsThisFrame() {
    // The count is reset by the first question asked in a new frame, so nothing has to clear it at
    // the frame's end. counterFrame starts at -1, so the first call resets too.
    if (counterFrame != Time::frameCount()) {
        counterFrame = Time::frameCount();
        frameCounter = 0;
    }
    return frameCounter;
}

void CoinShowcase::DropCoin() {
    const Denomination& coin = RandomDenomination();
    const glm::vec2 offset = Random::InsideUnitCircle() * kSpawnSpread;
    // The spread is horizontal. The centre starts one coin radius below the mouth, at 5.5 - 0.3 =
    // 5.2, since a randomly turned coin may stand on edge.
    const glm::vec3 position = kPipeMouth + glm::vec3(offset.x, -kCoinRadius, offset.y);
    Object* object = Pool::Spawn(TemplateName(coin), position, RandomRotation());
    if (object == nullptr) return;
    Rigidbody* body = object->GetComponent<Rigidbody>();
    Collider* collider = object->GetComponent<Collider>();
    // Coins of one burst start almost on top of each other; with colliders on, they would be
    // thrown apart at once. The routine started below ends this state.
    collider->enabled = false;
    const glm::vec3 push{Random::Range(-kSpawnForceXZ, kSpawnForceXZ),
                         Random::Range(kSpawnForceYMin, kSpawnForceYMax),
                         Random::Range(-kSpawnForceXZ, kSpawnForceXZ)};
    body->AddForce(push, ForceMode::Impulse);
    // The same random vector also serves as the torque, so each coin tumbles in its own way.
    body->AddTorque(push, ForceMode::Impulse);
    coins.push_back(body);
    // Pushed together with the body, so that values[i] always belongs to coins[i]. RefreshBalance
    // relies on that, and a failed spawn adds to neither.
    values.push_back(coin.value);
    StartRoutine(EnableColliderAfterDelay(collider, kColliderDowntime));
}

//-----------------------------------------------------------------------------
// [SECTION] Counting
//-----------------------------------------------------------------------------

namespace {

// Judges by the coin's centre, edges included. A coin lying flat has its centre at 0.045; the
// limit of -0.045 is where its upper face would be level with the table top. There is no upper
// limit, so a coin still falling above the table counts too.
bool OnTable(glm::vec3 position) {
    return std::abs(position.x) <= CoinShowcase::kTableHalfWidth &&
           std::abs(position.z) <= CoinShowcase::kTableHalfDepth &&
           position.y >= -CoinShowcase::kCoinThickness * 0.5f;
}

}  // namespace

// Stops at the first coin that still moves. With no coins it is true, which is why Finished asks
// for AllDropped as well. A coin that keeps falling keeps it false, and Run then ends by its time
// limit.
bool CoinShowcase::AtRest() const {
    for (const Rigidbody* coin : coins) {
        if (coin->IsSleeping()) continue;
        if (glm::length(coin->velocity()) > kRestSpeed) return false;
        if (glm::length(coin->angularVelocity()) > kRestSpin) return false;
    }
    return true;
}

int CoinShowcase::CoinsOnTable() const {
    int count = 0;
    for (const Rigidbody* coin : coins) {
        if (OnTable(coin->transform().Position())) ++count;
    }
    return count;
}

int CoinShowcase::CoinsSunk() const {
    // Sorted along x, only the coins within a thickness of each other along x are compared.
    std::vector<glm::vec3> centres;
    centres.reserve(coins.size());
    for (const Rigidbody* coin : coins)
        centres.push_back(coin->transform().Position());
    std::sort(centres.begin(), centres.end(), [](glm::vec3 a, glm::vec3 b) { return a.x < b.x; });
    // Coins stacked in a heap press a millimetre or so into each other under its weight; a coin
    // sunk into another goes deeper than a tenth of its thickness.
    const float closest = kCoinThickness * 0.9f;
    std::vector<bool> sunk(centres.size(), false);
    for (size_t i = 0; i < centres.size(); ++i) {
        for (size_t j = i + 1; j < centres.size(); ++j) {
            // The distance between two centres is never less than their gap along x, and the gap
            // only grows with j, so no later coin can be close enough either.
            if (centres[j].x - centres[i].x >= closest) break;
            // The limit is 0.081, so coins lying flat on each other, 0.09 apart, pass. Both
            // partners are marked, and a coin with several partners still counts once.
            if (glm::distance(centres[i], centres[j]) < closest) sunk[i] = sunk[j] = true;
        }
    }
    return static_cast<int>(std::count(sunk.begin(), sunk.end(), true));
}

// Runs every frame, since a coin that leaves the table has to be taken off the balance again.
void CoinShowcase::LateUpdate() {
    RefreshBalance();
}

// Adds everything up afresh from the coins' positions, so there is no running total to keep in
// step. Two Gold and three Silver on the table make 230.
void CoinShowcase::RefreshBalance() {
    double amount = 0.0;
    int onTable = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        if (!OnTable(coins[i]->transform().Position())) continue;
        amount += values[i];
        ++onTable;
    }
    // The text is rebuilt only when the sum changes. Comparing doubles exactly works because the
    // sum consists of whole numbers.
    if (amount != shownBalance) {
        shownBalance = amount;
        balanceText->text = "<sprite=0> " + BigNumber(amount).ToString();
    }
    // The number dropped is compared too: a coin that misses the table changes the caption without
    // changing the count on it.
    if (onTable != shownOnTable || CoinsDropped() != shownDropped) {
        shownOnTable = onTable;
        shownDropped = CoinsDropped();
        captionText->text = fmt::format("{} of {} coins on the table", onTable, CoinsDropped());
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Runs
//-----------------------------------------------------------------------------

double FrameTimes::Percentile(double fraction) const {
    if (samples.empty()) return 0.0;
    // Sorts a copy, so the samples keep the order in which they were taken.
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    const auto rank = static_cast<size_t>(std::ceil(clamped * static_cast<double>(sorted.size())));
    // The rank counts from 1, hence the -1. For the median of five samples, ceil(2.5) = 3 picks
    // the middle one; of four, rank 2 picks the lower of the two middle ones. A fraction of 0
    // gives rank 0, which is raised to 1, the smallest sample.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Sets its own keys and leaves others in the summary alone. The number of frames stays in the
// struct and is not written.
void ShowcaseReport::WriteTo(nlohmann::json& summary) const {
    summary["coins_dropped"] = coinsDropped;
    summary["coins_on_table"] = coinsOnTable;
    summary["coins_lost"] = coinsLost;
    summary["frame_ms_median"] = frameMsMedian;
    summary["frame_ms_p95"] = frameMsP95;
    summary["settled"] = settled;
    summary["coins_sunk"] = coinsSunk;
    summary["deepest_overlap_mm"] = deepestOverlapMm;
}

ShowcaseReport CoinShowcase::Report(const FrameTimes& times) const {
    ShowcaseReport report;
    report.coinsDropped = CoinsDropped();
    report.coinsOnTable = CoinsOnTable();
    report.coinsLost = CoinsLost();
    report.frameMsMedian = times.Median();
    report.frameMsP95 = times.Percentile(0.95);
    report.frames = times.Count();
    // Asked anew at the time of the report, so a run cut short by the time limit or by quitting
    // shows false unless the coins happen to be still.
    report.settled = Finished();
    report.coinsSunk = CoinsSunk();
    // Looks at the coin layer only and turns world units, taken as metres, into millimetres: 0.002
    // becomes 2.
    report.deepestOverlapMm = 1000.0 * Physics::DeepestOverlap(1 << kCoinLayer);
    return report;
}

ShowcaseReport CoinShowcase::Run(World& world, CoinShowcase& showcase, double timeLimitSeconds) {
    using Clock = std::chrono::steady_clock;
    FrameTimes times;
    // Checked before each step, so a showcase of 0 coins ends without stepping at all; the report
    // then has no samples and its frame times are 0.
    while (!showcase.Finished() && Time::unscaledTime() < timeLimitSeconds &&
           !world.QuitRequested()) {
        // The clock encloses World::Step alone; the check of all coins in the loop's condition is
        // not part of the sample.
        const Clock::time_point start = Clock::now();
        world.Step();
        times.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return showcase.Report(times);
}
