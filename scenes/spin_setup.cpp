/*
 * Builds the prize wheel into a game scene and registers the golden key its pool hands out.
 * SpinSetup::Build registers the key template, fills a SpinManager from SpinWheelData on an
 * inactive object, builds the wheel's window on the overlay canvas and the button that opens it,
 * then activates the object. The manager refers to the key by template name, so BuildKey runs when
 * the pool calls it. The overlay, the main screen and parts.gui must be set before Build is
 * called.
 */
#include "scenes/spin_setup.h"

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "rewards/spin_key.h"
#include "rewards/spin_manager.h"
#include "rewards/spin_wheel_data.h"
#include "rewards/spin_window.h"
#include "scenes/game_scene.h"
#include "scenes/goals_setup.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

void Piece(Object* parent, const char* name, std::shared_ptr<Mesh> mesh,
           const std::shared_ptr<Material>& gold, glm::vec3 at, glm::quat turn = {1, 0, 0, 0}) {
    Object* piece = Object::Create(name, parent);
    piece->transform().SetLocalPosition(at);
    piece->transform().SetLocalRotation(turn);
    piece->AddComponent<MeshRenderer>(std::move(mesh), gold);
}

/// A golden key lying on the table: a ring bow, a shaft and two teeth.
Object* BuildKey() {
    Object* root = Object::Create(SpinSetup::kKeyTemplate);
    root->layer = TableBuilder::kPickupLayer;
    std::shared_ptr<Material> gold = Material::Create(Shader::Standard, "Key Gold");
    gold->SetColor({1.0f, 0.8f, 0.2f, 1.0f});
    gold->SetFloat("_Glossiness", 0.8f);
    const glm::quat upright = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0));
    // Cylinders stand along y, so a quarter turn about z lays the shaft along x. Its 0.8 length
    // centred at 0.12 spans x from -0.28 to 0.52, which holds both teeth.
    const glm::quat along = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    Piece(root, "Bow", Mesh::Torus(0.28f, 0.09f), gold, {-0.45f, 0.0f, 0.0f}, upright);
    Piece(root, "Shaft", Mesh::Cylinder(0.07f, 0.8f), gold, {0.12f, 0.0f, 0.0f}, along);
    Piece(root, "Tooth", Mesh::Box({0.08f, 0.22f, 0.08f}), gold, {0.42f, -0.12f, 0.0f});
    Piece(root, "Tooth Tip", Mesh::Box({0.08f, 0.16f, 0.08f}), gold, {0.28f, -0.09f, 0.0f});
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.0f);
    // Whatever the key hits, it keeps the attitude it was spawned with.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // One box on the root collides for the whole key; the pieces carry renderers and no colliders.
    root->AddComponent<BoxCollider>()->SetSize({1.3f, 0.6f, 0.7f});
    root->AddComponent<SpinKey>()->rb = body;
    return root;
}

}  // namespace

void SpinSetup::RegisterTemplates() {
    Pool::RegisterTemplate(kKeyTemplate, BuildKey);
}

SpinManager* SpinSetup::Build(GameSceneParts& parts) {
    RegisterTemplates();
    const SpinWheelData& data = SpinWheelData::Get();
    Object* object = Object::Create("Spin Wheel");
    // Kept inactive until the manager's fields, the window and the button are in place, so it goes
    // live fully wired.
    object->SetActive(false);
    SpinManager* spin = object->AddComponent<SpinManager>();
    spin->keyPrefab = {kKeyTemplate};
    spin->keySpawnChance = data.keySpawnChance;
    spin->SpinDuration = data.spinDuration;
    spin->amountOfRotations = data.amountOfRotations;
    spin->angleOffset = data.angleOffset;
    spin->PricesWithWeights.assign(data.segments.begin(), data.segments.end());

    Object* canvas = parts.table.overlay->gameObject();
    Object* window = SpinWindow::BuildWindow(canvas, *spin);
    spin->wheelCanvas = parts.table.overlay;
    // The button joins the store button's siblings on the main screen; without a store button it
    // goes straight on the overlay canvas.
    Object* hud = parts.hud.storeButton != nullptr
                      ? parts.hud.storeButton->transform().Parent()->gameObject()
                      : canvas;
    // Under the collection icon, left of the goals' column, clear of the arcade's cards.
    SpinWindow::BuildButton(
        hud, {-124.0f, GoalsSetup::kColumnTop + 2.0f * GoalsSetup::kColumnStep + 16.0f}, *parts.gui,
        window);
    object->SetActive(true);
    return spin;
}
