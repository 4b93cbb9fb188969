/*
 * Builds one hidden object per world and fills it with a child for each decoration, placed, turned
 * and scaled from the record. All sets of one build share the same unit meshes, while materials
 * are shared only between pieces of equal colour within a set. Each piece starts in the lit
 * material and is listed with its lit and cel-shaded pair, so that the art style can be switched
 * later.
 */
#include "progression/world_decor.h"

#include "core/material_manager.h"
#include "platform/engine/object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

#include <array>
#include <memory>

namespace {

/// The unit meshes, one per shape, shared by every piece of one build.
using UnitMeshes = std::array<std::shared_ptr<Mesh>, 6>;

// The order must follow DecorShapeType, because BuildSet uses the enum's value as the index: Cone
// is 3 and takes the fourth mesh.
UnitMeshes MakeUnitMeshes() {
    return {
        Mesh::Box(glm::vec3(1.0f)),       Mesh::Cylinder(0.5f, 1.0f, 24),
        Mesh::Sphere(0.5f, 24, 12),       Mesh::Cone(0.5f, 1.0f, 24),
        Mesh::Capsule(0.5f, 2.0f, 16, 6), Mesh::Torus(0.5f, 0.15f, 32, 12),
    };
}

/// The pair of materials (lit, cel-shaded) of one colour, made once per set.
struct ColorMaterials {
    glm::vec4 color;
    std::shared_ptr<Material> standard;
    std::shared_ptr<Material> flatkit;
};

// Colours are compared exactly, so four pieces in two colours need two pairs of materials. The
// returned reference points into the vector and holds only until a later call adds a pair;
// BuildSet finishes with it within one pass of its loop.
const ColorMaterials& MaterialsFor(std::vector<ColorMaterials>& made, glm::vec4 color) {
    for (const ColorMaterials& m : made) {
        if (m.color == color) return m;
    }
    ColorMaterials m{color, Material::Create(Shader::Standard, "Decor"),
                     Material::Create(Shader::Flatkit, "Decor Flat")};
    m.standard->SetColor(color);
    m.flatkit->SetColor(color);
    made.push_back(std::move(m));
    return made.back();
}

Object* BuildSet(const WorldData& world, Transform* parent, const UnitMeshes& meshes) {
    Object* set =
        Object::Create("Decor " + world.name, parent != nullptr ? parent->gameObject() : nullptr);
    set->SetActive(false);
    auto* styles = set->AddComponent<ObjectMaterialManager>();
    std::vector<ColorMaterials> made;
    for (const DecorShape& decor : world.decorations) {
        Object* piece = Object::Create(std::string(ToString(decor.shape)), set);
        piece->transform().SetPosition(decor.position);
        piece->transform().SetEulerAngles(decor.rotation);
        piece->transform().SetLocalScale(decor.size);
        const ColorMaterials& materials = MaterialsFor(made, decor.color);
        auto* renderer = piece->AddComponent<MeshRenderer>(meshes[static_cast<size_t>(decor.shape)],
                                                           materials.standard);
        styles->materialTestObjects.push_back(
            {{renderer}, {materials.standard}, {materials.flatkit}});
    }
    // Without a material manager the set is still complete, and its pieces keep the lit material
    // they were created with.
    if (MaterialManager* manager = MaterialManager::Instance())
        manager->objectMaterialManagers.push_back(styles);
    return set;
}

}  // namespace

// The result has one entry per world, even for a world without decorations, so a set's index
// equals its world's index in the list passed in. WorldManager relies on that match when it picks
// the set to show.
std::vector<Object*> WorldDecor::Build(const std::vector<WorldData>& worlds, Transform* parent) {
    const UnitMeshes meshes = MakeUnitMeshes();
    std::vector<Object*> sets;
    for (const WorldData& world : worlds)
        sets.push_back(BuildSet(world, parent, meshes));
    return sets;
}
