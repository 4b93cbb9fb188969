/*
 * Builds the physical coins in code and hands them to the object pool as templates. Register walks
 * the coin list, where the position is the tier; MarksOf turns the tier into an edge shape and a
 * pip count, and TierMesh makes the mesh from them. The pool later calls BuildCoin through the
 * registered function to assemble an object around that shared mesh and material.
 */
#include "core/coin_templates.h"

#include "core/lootable_currency.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/pool/pool.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Coins bounce a little and slide a little before they settle.
constexpr PhysicsMaterial kCoinSurface{0.5f, 0.1f};
/// The edges in tier order: round (as many sides as a round coin has), octagon, hexagon,
/// pentagon.
constexpr int kEdges[] = {32, 8, 6, 5};
constexpr int kPipCounts = 4;
/// The coin's rim and how deep its faces sink inside it (world units).
constexpr float kRimWidth = 0.07f;
constexpr float kRelief = 0.02f;

/// A coin with its tier's edge and its pips standing on both faces, as one mesh (the coins of
/// a tier still draw together).
std::shared_ptr<Mesh> TierMesh(CoinMarks marks) {
    std::shared_ptr<Mesh> mesh = Mesh::Coin(CoinTemplates::kRadius, CoinTemplates::kThickness,
                                            kRimWidth, kRelief, marks.sides);
    // Die faces: one in the middle, two and four on the diagonals, three in a triangle.
    constexpr float kStep = 0.075f;
    std::vector<glm::vec2> spots;
    switch (marks.pips) {
        case 1:
            spots = {{0.0f, 0.0f}};
            break;
        case 2:
            spots = {{-kStep, -kStep}, {kStep, kStep}};
            break;
        case 3:
            // Three pips lie on one diagonal through the middle.
            spots = {{-kStep, -kStep}, {0.0f, 0.0f}, {kStep, kStep}};
            break;
        // MarksOf yields 1 to 4 pips, so this case stands for four.
        default:
            spots = {{-kStep, -kStep}, {kStep, -kStep}, {-kStep, kStep}, {kStep, kStep}};
            break;
    }
    // The height of the sunken face above the coin's centre. A pip rises 0.03 from it while the
    // rim rises 0.02, so pips stand 0.01 proud of the rim.
    const float face = CoinTemplates::kThickness * 0.5f - kRelief;
    constexpr float kPipHeight = 0.03f;
    const std::shared_ptr<Mesh> pip = Mesh::Cylinder(0.035f, kPipHeight, 10);
    for (float side : {1.0f, -1.0f}) {
        for (const glm::vec2 spot : spots) {
            // The pip's indices count from its own first vertex, so they are shifted by the number
            // of vertices already in the mesh, read before the pip's are appended.
            const auto first = static_cast<uint32_t>(mesh->vertices.size());
            const glm::vec3 at{spot.x, side * (face + kPipHeight * 0.5f), spot.y};
            for (Vertex v : pip->vertices) {
                v.position += at;
                mesh->vertices.push_back(v);
            }
            for (uint32_t index : pip->indices)
                mesh->indices.push_back(first + index);
        }
    }
    mesh->name = "Coin " + std::to_string(marks.sides) + "/" + std::to_string(marks.pips);
    mesh->MarkModified();
    return mesh;
}

Object* BuildCoin(const CoinData* coin, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& material) {
    Object* object = Object::Create(coin->prefab.name);
    if (object == nullptr) return nullptr;
    const int layer = LayerMask::NameToLayer(CoinTemplates::kCoinLayerName);
    // An unknown layer name gives a negative number; the object then keeps the layer it was
    // created with.
    if (layer >= 0) object->layer = layer;
    object->AddComponent<MeshRenderer>(mesh, material);
    Rigidbody* body = object->AddComponent<Rigidbody>();
    body->SetMass(CoinTemplates::kMass);
    CylinderCollider* collider = object->AddComponent<CylinderCollider>();
    collider->SetRadius(CoinTemplates::kRadius);
    collider->SetHeight(CoinTemplates::kThickness);
    collider->SetMaterial(kCoinSurface);
    // The collider starts disabled, as does the trail below, so a new coin takes no part in
    // collisions until the collider is enabled.
    collider->SetEnabled(false);
    TrailRenderer* trail = object->AddComponent<TrailRenderer>();
    const glm::vec4 tint{coin->color, 1.0f};
    // Both ends have the coin's colour and only the alpha falls to 0, so the trail fades out
    // without changing hue.
    trail->colorGradient = Gradient::Linear(tint, glm::vec4(coin->color, 0.0f));
    trail->startWidth = CoinTemplates::kRadius;
    trail->time = 0.15f;
    trail->SetEnabled(false);
    LootableCurrency* lootable = object->AddComponent<LootableCurrency>();
    lootable->data = coin;
    return object;
}

}  // namespace

CoinMarks CoinTemplates::MarksOf(int tier) {
    // A negative tier would give a negative remainder and an index before the start of kEdges.
    tier = std::max(tier, 0);
    constexpr int kEdgeCount = static_cast<int>(std::size(kEdges));
    // The pips advance with each tier and the edge after every four: tier 6 gives 6 / 4 = 1, the
    // octagon, and 6 % 4 + 1 = 3 pips. Tier 16 has the same marks as tier 0.
    return {kEdges[(tier / kPipCounts) % kEdgeCount], tier % kPipCounts + 1};
}

void CoinTemplates::Register(const std::vector<const CoinData*>& coins) {
    for (size_t tier = 0; tier < coins.size(); ++tier) {
        const CoinData* coin = coins[tier];
        // A skipped entry still uses up its tier, so the marks of the coins after it do not shift.
        if (coin == nullptr || !coin->prefab.IsSet()) continue;
        const std::shared_ptr<Mesh> mesh = TierMesh(MarksOf(static_cast<int>(tier)));
        std::shared_ptr<Material> material = Material::Create(Shader::Standard, coin->name);
        material->SetColor(glm::vec4(coin->color, 1.0f));
        material->SetFloat("_Glossiness", 0.8f);
        // The function holds shared ownership of the mesh and material but only a plain pointer to
        // the coin record, so the record must stay at its address for as long as the pool can
        // build coins from this template.
        Pool::RegisterTemplate(coin->prefab.name,
                               [coin, mesh, material] { return BuildCoin(coin, mesh, material); });
    }
}
