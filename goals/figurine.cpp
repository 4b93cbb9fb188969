/*
 * Turns a collectible's list of shapes into two looks that have to agree: Build makes a child
 * object with a mesh and a material for each part, and Paint draws the same parts flat from signed
 * distances. UnitMesh gives the 3D mesh of a shape and PartDistance its front view, so a new shape
 * needs a case in both. RegisterPictures hands the atlas one painter per kind, named by SpriteName
 * from the kind's position in the collection's list.
 */
#include "goals/figurine.h"

#include "goals/collection_data.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/pixel_canvas.h"
#include "platform/ui/sprite_atlas.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

/// The unit mesh of a shape (about one unit across on every axis); the part's size scales it.
std::shared_ptr<Mesh> UnitMesh(FigurineShape shape) {
    static std::map<FigurineShape, std::shared_ptr<Mesh>> meshes;
    // The lookup adds an empty entry for a new shape and the switch fills it through the
    // reference, so later parts of that shape share one mesh.
    std::shared_ptr<Mesh>& mesh = meshes[shape];
    if (mesh) return mesh;
    switch (shape) {
        case FigurineShape::Box:
            mesh = Mesh::Box(glm::vec3(1.0f));
            break;
        case FigurineShape::Sphere:
            mesh = Mesh::Sphere(0.5f, 20, 12);
            break;
        case FigurineShape::Cylinder:
            mesh = Mesh::Cylinder(0.5f, 1.0f);
            break;
        case FigurineShape::Cone:
            mesh = Mesh::Cone(0.5f, 1.0f, 20);
            break;
        case FigurineShape::Capsule:
            mesh = Mesh::Capsule(0.5f, 1.0f);
            break;
        case FigurineShape::Torus:
            mesh = Mesh::Torus(0.42f, 0.08f);
            break;
    }
    return mesh;
}

/// The signed distance of a part's front view, in the figure's units.
float PartDistance(const FigurinePart& part, glm::vec2 q) {
    const glm::vec2 c{part.at.x, part.at.y};
    const glm::vec2 half{part.size.x * 0.5f, part.size.y * 0.5f};
    switch (part.shape) {
        case FigurineShape::Box:
            return Sdf::Box(q, c, half, 0.02f);
        case FigurineShape::Cylinder:
            return Sdf::Box(q, c, half, 0.05f);
        case FigurineShape::Sphere: {
            // An ellipse, closely enough: a circle in the squashed space.
            const float r = std::min(half.x, half.y);
            // With half sizes 0.5 and 1.0, r is 0.5 and the factors are 1 and 0.5, so the top
            // point (0, 1) lands at (0, 0.5), exactly on the circle. Both half sizes must be above
            // zero, as they divide.
            const glm::vec2 k = (q - c) * glm::vec2(r / half.x, r / half.y);
            return Sdf::Circle(k, glm::vec2(0.0f), r);
        }
        case FigurineShape::Capsule: {
            const float r = half.x;
            // The round ends take r off the half height: a size of 0.4 by 1.0 gives r 0.2 and
            // reach 0.3. A part wider than tall gets reach 0 and becomes a circle.
            const float reach = std::max(half.y - r, 0.0f);
            return Sdf::Capsule(q, c - glm::vec2(0.0f, reach), c + glm::vec2(0.0f, reach), r);
        }
        case FigurineShape::Cone: {
            // Only the cone looks at upsideDown, because the other front views are the same when
            // flipped top to bottom.
            const float tip = part.upsideDown ? -half.y : half.y;
            const std::array<glm::vec2, 3> corners{c + glm::vec2(-half.x, -tip),
                                                   c + glm::vec2(half.x, -tip),
                                                   c + glm::vec2(0.0f, tip)};
            return Sdf::Polygon(q, corners);
        }
        case FigurineShape::Torus: {
            // Seen from the front, edge on: a flat band.
            return Sdf::Box(q, c, {half.x, std::max(half.y, 0.05f)}, 0.04f);
        }
    }
    return 1.0f;
}

}  // namespace

std::string Figurine::SpriteName(int id) {
    return "Figurine " + std::to_string(id);
}

void Figurine::Build(Object* root, const CollectibleKind& kind) {
    int index = 0;
    for (const FigurinePart& part : kind.look) {
        Object* piece = Object::Create(kind.name + " " + std::to_string(index++), root);
        piece->transform().SetLocalPosition(part.at);
        if (part.upsideDown) {
            piece->transform().SetLocalRotation(
                glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f)));
        }
        // Only the capsule's height is halved, so a change to the capsule's measurements in
        // UnitMesh has to be matched here.
        piece->transform().SetLocalScale(part.shape == FigurineShape::Capsule
                                             ? part.size * glm::vec3(1.0f, 0.5f, 1.0f)
                                             : part.size);
        std::shared_ptr<Material> material = Material::Create(Shader::Standard, kind.name);
        material->SetColor(glm::vec4(part.color, 1.0f));
        piece->AddComponent<MeshRenderer>(UnitMesh(part.shape), std::move(material));
    }
}

void Figurine::Paint(PixelCanvas& canvas, const CollectibleKind& kind) {
    glm::vec2 low{1e9f}, high{-1e9f};
    for (const FigurinePart& part : kind.look) {
        const glm::vec2 half{part.size.x * 0.5f, part.size.y * 0.5f};
        low = glm::min(low, glm::vec2(part.at) - half);
        high = glm::max(high, glm::vec2(part.at) + half);
    }
    const glm::vec2 middle = (low + high) * 0.5f;
    // The longer side becomes 1.6 canvas units: a figure 0.8 wide and 2 tall gets scale 0.8. The
    // 0.01 keeps the division valid for a flat figure or an empty list, whose extent is negative.
    const float scale = 1.6f / std::max({high.x - low.x, high.y - low.y, 0.01f});
    // The far shapes first, so that the near ones cover them.
    std::vector<const FigurinePart*> parts;
    for (const FigurinePart& part : kind.look)
        parts.push_back(&part);
    // A larger z is farther away. The stable sort keeps parts of equal depth in the order of the
    // data.
    std::stable_sort(parts.begin(), parts.end(), [](const FigurinePart* a, const FigurinePart* b) {
        return a->at.z > b->at.z;
    });
    // Goes from canvas to figure units; the distances found there are multiplied by scale to bring
    // them back to canvas units.
    const auto local = [&](glm::vec2 q) { return q / scale + middle; };
    canvas.Fill(
        [&](glm::vec2 q) {
            float d = 1e9f;
            for (const FigurinePart* part : parts)
                d = Sdf::Union(d, PartDistance(*part, local(q)) * scale);
            // Grows the joined silhouette by 0.06 canvas units. It is filled before the parts, so
            // only this rim stays visible around them.
            return d - 0.06f;
        },
        glm::vec4{0.12f, 0.1f, 0.16f, 1.0f});
    for (const FigurinePart* part : parts) {
        const glm::vec4 color(part->color, 1.0f);
        canvas.Fill([&](glm::vec2 q) { return PartDistance(*part, local(q)) * scale; },
                    [&](glm::vec2 q) {
                        // A light from the top left.
                        const float shade =
                            0.85f + 0.15f * glm::clamp(q.y - q.x * 0.5f, -1.0f, 1.0f);
                        return glm::vec4(glm::vec3(color) * shade, 1.0f);
                    });
    }
}

void Figurine::RegisterPictures() {
    SpriteAtlas* atlas = SpriteAtlas::Current();
    if (atlas == nullptr) return;
    const std::vector<CollectibleKind>& kinds = CollectionData::Get().kinds;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const std::string name = SpriteName(static_cast<int>(i));
        if (atlas->Find(name) != nullptr) continue;
        const CollectibleKind& kind = kinds[i];
        // The painter holds a reference into the collection data's list, so that list must stay in
        // place for as long as the atlas may call it.
        atlas->AddItemSprite(name, [&kind](PixelCanvas& canvas) { Paint(canvas, kind); });
    }
}
