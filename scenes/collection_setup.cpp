/*
 * Adds the figurine collection to a game scene, with a kind's index in the collection data as the
 * id that ties the pieces together. Templates are registered first, each with a builder that makes
 * the pickup from its kind. The window then fills a list of entries, and Build hands that list,
 * the matching template names, the tuning values and the icon transforms to a manager that is
 * switched on last.
 */
#include "scenes/collection_setup.h"

#include "goals/collectible.h"
#include "goals/collection_data.h"
#include "goals/collection_manager.h"
#include "goals/collection_ui.h"
#include "goals/figurine.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scenes/game_scene.h"
#include "scenes/goals_setup.h"
#include "ui/gui_manager.h"

#include <algorithm>

namespace {

/// A figurine that drops from the pipe: a body that lands upright, a box the tap finds.
Object* BuildPickup(int id, const CollectibleKind& kind) {
    Object* root = Object::Create(CollectionSetup::TemplateName(id));
    root->layer = TableBuilder::kPickupLayer;
    // The bounds start inside out so that the first part sets both corners. A look without parts
    // leaves high - low negative, and the minimum box size below takes over.
    glm::vec3 low{1e9f}, high{-1e9f};
    for (const FigurinePart& part : kind.look) {
        low = glm::min(low, part.at - part.size * 0.5f);
        high = glm::max(high, part.at + part.size * 0.5f);
    }
    // The figure stands on the body's bottom face; a tap anywhere on it finds the box.
    Object* figure = Object::Create("Figure", root);
    // Centres the look's height on the body: parts from y 0 to 1.2 move down by 0.6 and span -0.6
    // to 0.6. x and z stay as the data lays them out.
    figure->transform().SetLocalPosition({0.0f, -(low.y + high.y) * 0.5f, 0.0f});
    Figurine::Build(figure, kind);
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetMass(1.0f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // No side is under 0.6, so a figure 0.2 deep still gets a box 0.6 deep to tap.
    root->AddComponent<BoxCollider>()->SetSize(glm::max(high - low, glm::vec3(0.6f)));
    Collectible* collectible = root->AddComponent<Collectible>();
    collectible->SetId(id);
    collectible->maxToComplete = kind.maxToComplete;
    collectible->spawnChance = kind.spawnChance;
    collectible->weightMultiplier = kind.weightMultiplier;
    return root;
}

}  // namespace

std::string CollectionSetup::TemplateName(int id) {
    return "Collectible " + std::to_string(id);
}

void CollectionSetup::RegisterTemplates() {
    const std::vector<CollectibleKind>& kinds = CollectionData::Get().kinds;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int id = static_cast<int>(i);
        // The id is copied but the list is held by reference: the kind is read when the builder
        // runs, so the list must outlive the template and still hold that index.
        Pool::RegisterTemplate(TemplateName(id),
                               [id, &kinds] { return BuildPickup(id, kinds[id]); });
    }
}

CollectionManager* CollectionSetup::Build(GameSceneParts& parts) {
    const CollectionData& data = CollectionData::Get();
    RegisterTemplates();
    Object* canvas = parts.table.overlay->gameObject();
    std::vector<Collectible*> entries;
    CollectionUI::BuildWindow(canvas, *parts.gui, data, entries);
    Object* hud = parts.hud.storeButton != nullptr
                      ? parts.hud.storeButton->transform().Parent()->gameObject()
                      : canvas;
    // Beside the statistics button, left of the goals' column (the arcade's cards stand under it).
    Button* icon = CollectionUI::BuildButton(
        hud, {-124.0f, GoalsSetup::kColumnTop + GoalsSetup::kColumnStep}, *parts.gui);

    Object* object = Object::Create("Collection");
    // Inactive until the fields below are filled, so the manager does not start with empty lists.
    object->SetActive(false);
    CollectionManager* collection = object->AddComponent<CollectionManager>();
    collection->collectibles = entries;
    // Prefab i belongs to entry i, so the entries must be in the order of the data's kinds: entry
    // 2 gets "Collectible 2".
    for (size_t i = 0; i < entries.size(); ++i)
        collection->collectiblePrefabs.push_back({TemplateName(static_cast<int>(i))});
    collection->collectionToMoneyMultiplier = data.collectionToMoneyMultiplier;
    collection->flySpeed = data.flySpeed;
    collection->flyOffset = data.flyOffset;
    collection->bumpMultiplier = data.bumpMultiplier;
    collection->bumpTime = data.bumpTime;
    collection->collectionUITransform = &icon->transform();
    if (parts.hud.keyText != nullptr)
        collection->keyUITransform = parts.hud.keyText->transform().Parent();
    collection->lootVfx = {TableBuilder::kLootEffectFast};
    collection->despawnFx = {TableBuilder::kSpawnEffect};
    object->SetActive(true);
    return collection;
}
