/*
 * Registers each renderer with the scene that is current at its construction and manages its
 * materials. Setting materials installs shared ones and resets the parallel ownership flags;
 * material() and GetMaterials() swap a shared entry for a clone before handing it out, so edits
 * through them stay with this renderer. The destructor leaves through the saved scene pointer, not
 * through whichever scene is current then.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/render_scene.h"

MeshRenderer::MeshRenderer() : scene(RenderScene::Current()) {
    if (scene != nullptr) scene->renderers.push_back(this);
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> meshToDraw, std::shared_ptr<Material> material)
    : MeshRenderer() {
    mesh = std::move(meshToDraw);
    SetSharedMaterial(std::move(material));
}

MeshRenderer::~MeshRenderer() {
    if (scene != nullptr) RenderScene::Remove(scene->renderers, this);
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    materials.clear();
    if (material) materials.push_back(std::move(material));
    owned.assign(materials.size(), false);
}

// Null entries are dropped, which shifts later ones: {a, null, b} is stored as {a, b}.
void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials.clear();
    for (auto& material : list) {
        if (material) materials.push_back(std::move(material));
    }
    owned.assign(materials.size(), false);
}

Material* MeshRenderer::material() {
    if (materials.empty()) return nullptr;
    // The flag makes later calls return the same clone, keeping earlier edits.
    if (!owned[0]) {
        materials[0] = materials[0]->Clone();
        owned[0] = true;
    }
    return materials[0].get();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::GetMaterials() {
    for (size_t i = 0; i < materials.size(); ++i) {
        if (!owned[i]) {
            materials[i] = materials[i]->Clone();
            owned[i] = true;
        }
    }
    return materials;
}
