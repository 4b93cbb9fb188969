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

#include <memory>

namespace {

/// Coins bounce a little and slide a little before they settle.
constexpr PhysicsMaterial kCoinSurface{0.5f, 0.1f};

Object* BuildCoin(const CoinData* coin, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& material) {
    Object* object = Object::Create(coin->prefab.name);
    if (object == nullptr) return nullptr;
    const int layer = LayerMask::NameToLayer(CoinTemplates::kCoinLayerName);
    if (layer >= 0) object->layer = layer;
    object->AddComponent<MeshRenderer>(mesh, material);
    Rigidbody* body = object->AddComponent<Rigidbody>();
    body->SetMass(CoinTemplates::kMass);
    CylinderCollider* collider = object->AddComponent<CylinderCollider>();
    collider->SetRadius(CoinTemplates::kRadius);
    collider->SetHeight(CoinTemplates::kThickness);
    collider->SetMaterial(kCoinSurface);
    collider->SetEnabled(false);
    TrailRenderer* trail = object->AddComponent<TrailRenderer>();
    const glm::vec4 tint{coin->color, 1.0f};
    trail->colorGradient = Gradient::Linear(tint, glm::vec4(coin->color, 0.0f));
    trail->startWidth = CoinTemplates::kRadius;
    trail->time = 0.15f;
    trail->SetEnabled(false);
    LootableCurrency* lootable = object->AddComponent<LootableCurrency>();
    lootable->data = coin;
    return object;
}

}  // namespace

void CoinTemplates::Register(const std::vector<const CoinData*>& coins) {
    const std::shared_ptr<Mesh> mesh = Mesh::Coin(kRadius, kThickness);
    for (const CoinData* coin : coins) {
        if (coin == nullptr || !coin->prefab.IsSet()) continue;
        std::shared_ptr<Material> material = Material::Create(Shader::Standard, coin->name);
        material->SetColor(glm::vec4(coin->color, 1.0f));
        material->SetFloat("_Glossiness", 0.8f);
        Pool::RegisterTemplate(coin->prefab.name,
                               [coin, mesh, material] { return BuildCoin(coin, mesh, material); });
    }
}
