/*
 * Makes one display object with a PileManager, hands it two factories for rows and for single
 * piles, and sets it on the shelf. Both factories create their objects without a parent.
 */
#include "scenes/pile_display.h"

#include "core/pile_manager.h"
#include "core/pile_ui.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

#include <memory>

namespace {

Object* Row() {
    Object* row = Object::Create("Pile Row");
    // Centres the row on x = 0: with 8 piles 1.1 apart the first slot is at -0.5 * 1.1 * 7 = -3.85
    // and the last at 3.85.
    const float first = -0.5f * PileDisplay::kPileSpacing * (PileDisplay::kPilesPerRow - 1);
    for (int i = 0; i < PileDisplay::kPilesPerRow; ++i) {
        Object* slot = Object::Create("Pile Slot", row);
        slot->transform().SetLocalPosition(
            {first + PileDisplay::kPileSpacing * static_cast<float>(i), 0.0f, 0.0f});
    }
    return row;
}

Object* Pile(const std::shared_ptr<Mesh>& mesh) {
    Object* pile = Object::Create("Pile");
    PileUI* ui = pile->AddComponent<PileUI>();
    Object* stack = Object::Create("Stack", pile);
    stack->AddComponent<MeshRenderer>(mesh, nullptr);
    stack->SetActive(false);
    ui->fillImage = &stack->transform();
    return pile;
}

}  // namespace

PileManager* PileDisplay::Build(Object* coreArea) {
    Object* display = Object::Create("Pile Display", coreArea);
    PileManager* piles = display->AddComponent<PileManager>();
    piles->yOffset = kCoinHeight;
    // Just behind the far wall, where the camera sees the piles rise above it.
    piles->startingZ = kDepth;
    const std::shared_ptr<Mesh> mesh = Mesh::Cylinder(kPileRadius, 1.0f);
    piles->pilePrefab = Row;
    // The lambda keeps its own reference to the mesh, so the mesh outlives this call and the piles
    // share it.
    piles->pileSliderPrefab = [mesh] { return Pile(mesh); };
    display->transform().SetLocalPosition({0.0f, kShelfHeight, piles->startingZ});
    return piles;
}
