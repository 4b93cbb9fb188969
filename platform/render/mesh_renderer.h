// Draws a mesh with one or more materials at its object's transform. Renderers that share a mesh
// and a material are drawn together in one instanced call, each with its own transform and tint,
// so hundreds of coins in a few colours cost a few draw calls. There are no shadows.
#pragma once

#include "platform/engine/behaviour.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

class RenderScene;

class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    /// Multiplied into the material's "_Color" for this renderer only (keeps the batch).
    glm::vec4 tint{1.0f};

    /// The first material (nullptr when there is none).
    const std::shared_ptr<Material>& sharedMaterial() const;
    /// Replaces every material by this one.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// Each material draws the whole mesh once, in list order.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    /// This renderer's own copy of its first material, made on the first call (later changes to
    /// the shared one no longer reach it). nullptr when it has no material.
    Material* material();
    /// Own copies of every material, made on the first call.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

private:
    RenderScene* scene;
    std::vector<std::shared_ptr<Material>> materials;
    /// materials[i] is this renderer's own copy.
    std::vector<bool> owned;
};
