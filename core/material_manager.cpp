/*
 * Turns a remote setting into one of two art styles and puts the matching materials on the listed
 * renderers. Initialize stores the style first, since Apply reads it, then goes through the
 * manager's own list and the groups.
 */
#include "core/material_manager.h"

#include "core/ab_testing_manager.h"
#include "platform/engine/singleton.h"
#include "platform/render/mesh_renderer.h"

MaterialManager* MaterialManager::Instance() {
    return Singleton<MaterialManager>::Get();
}

void MaterialManager::Awake() {
    Singleton<MaterialManager>::Register(this, SingletonPolicy::Overwrite);
}

MaterialStyle MaterialManager::StyleFor(std::string_view useFlatkit) {
    // Only an exact "0" or an empty text means Standard; "00" or "false" gives Flatkit.
    return useFlatkit.empty() || useFlatkit == "0" ? MaterialStyle::Standard
                                                   : MaterialStyle::Flatkit;
}

void MaterialManager::Initialize() {
    ActiveStyle = StyleFor(ABTestingManager::use_flatkit.Get());
    for (const MaterialTestObject& styled : materialTestObjects)
        Apply(styled);
    // Groups come second, so a renderer also listed by the manager itself ends up with its group's
    // materials.
    for (const ObjectMaterialManager* group : objectMaterialManagers) {
        if (group == nullptr) continue;
        for (const MaterialTestObject& styled : group->materialTestObjects)
            Apply(styled);
    }
}

void MaterialManager::Apply(const MaterialTestObject& styled) const {
    const auto& materials =
        ActiveStyle == MaterialStyle::Flatkit ? styled.flatKitMaterial : styled.standardMaterial;
    for (MeshRenderer* renderer : styled.meshRenderers) {
        if (renderer != nullptr) renderer->SetSharedMaterials(materials);
    }
}
