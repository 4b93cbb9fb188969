/*
 * Turns a JSON record into a WorldData by copying a fallback world and overwriting the fields that
 * the record supplies. Plain fields are read straight into the copy, while the required level and
 * the pipe colours pass through locals, since the level needs a range check and the colours must
 * become materials. Decorations are read one by one, and an entry that is not an object or has an
 * unknown shape is dropped without losing the rest. The unlock test compares the running button
 * value level with the record's threshold, so its answer can change while the record does not.
 */
#include "progression/world_data.h"

#include "core/data_readers.h"
#include "platform/log/log.h"
#include "progression/upgrade_manager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The shapes a record may name. A new shape must be added here, to the enum, to ToString and to
// the unit meshes in world_decor.cpp, which are indexed by the enum's value.
constexpr std::array<DecorShapeType, 6> kShapes = {
    DecorShapeType::Box,  DecorShapeType::Cylinder, DecorShapeType::Sphere,
    DecorShapeType::Cone, DecorShapeType::Capsule,  DecorShapeType::Torus,
};

/// One decoration, or nothing after an error line (a shape that cannot be drawn is left out).
std::optional<DecorShape> ReadDecoration(const nlohmann::json& json, const std::string& context) {
    DataFields fields(json, context);
    if (!fields.IsObject()) return std::nullopt;
    DecorShape decor;
    const nlohmann::json* shape = fields.Find("shape");
    // The name must equal ToString's text exactly, so "box" does not match "Box". A missing or
    // non-string shape matches nothing and takes the same error path as an unknown name.
    const auto match = std::find_if(kShapes.begin(), kShapes.end(), [&](DecorShapeType t) {
        return shape != nullptr && shape->is_string() && shape->get<std::string>() == ToString(t);
    });
    if (match == kShapes.end()) {
        Log::Error("{}.shape: expected Box, Cylinder, Sphere, Cone, Capsule or Torus; left out",
                   context);
        return std::nullopt;
    }
    decor.shape = *match;
    ReadVector(fields, "position", decor.position);
    ReadVector(fields, "size", decor.size);
    // Written as a negated "all above 0" so that a NaN side fails too. One bad side resets the
    // whole size: [2, 0, 3] becomes [1, 1, 1], not [2, 1, 3].
    if (!(decor.size.x > 0.0f && decor.size.y > 0.0f && decor.size.z > 0.0f)) {
        fields.Reject("size", "every side must be above 0", "[1, 1, 1]");
        decor.size = glm::vec3(1.0f);
    }
    ReadVector(fields, "rotation", decor.rotation);
    ReadColor(fields, "color", decor.color);
    fields.ReportUnknownFields();
    return decor;
}

std::shared_ptr<Material> PipeMaterial(Shader shader, const char* part, glm::vec4 color) {
    std::shared_ptr<Material> material = Material::Create(
        shader,
        fmt::format("Pipe {} {}", part, shader == Shader::Flatkit ? "Flatkit" : "Standard"));
    material->SetColor(color);
    return material;
}

}  // namespace

// These names serve both as the accepted "shape" values in the data and as the object names of the
// decoration pieces, so renaming one changes what records must contain.
std::string_view ToString(DecorShapeType type) {
    switch (type) {
        case DecorShapeType::Box:
            return "Box";
        case DecorShapeType::Cylinder:
            return "Cylinder";
        case DecorShapeType::Sphere:
            return "Sphere";
        case DecorShapeType::Cone:
            return "Cone";
        case DecorShapeType::Capsule:
            return "Capsule";
        case DecorShapeType::Torus:
            return "Torus";
    }
    // Reached only by a value outside the enum, for instance one made by a cast.
    return "Box";
}

bool WorldData::IsUnlocked() const {
    UpgradeManager* upgrades = UpgradeManager::Active();
    // Without an upgrade manager the level counts as 0, so a world that requires 0 is open and one
    // that requires 5 is locked.
    const int level = upgrades != nullptr ? upgrades->ButtonValueUpgrade()->level() : 0;
    return level >= requiredLevelToUnlock;
}

// Creates four new materials each time. A world copied from a fallback shares the fallback's
// material pointers until this runs; replacing them keeps later colour changes to one record out
// of the other.
void WorldData::SetPipeColors(glm::vec4 top, glm::vec4 bottom) {
    pipeMaterial_TopStandard = PipeMaterial(Shader::Standard, "Top", top);
    pipeMaterial_BottomStandard = PipeMaterial(Shader::Standard, "Bottom", bottom);
    pipeMaterial_TopFlatkit = PipeMaterial(Shader::Flatkit, "Top", top);
    pipeMaterial_BottomFlatkit = PipeMaterial(Shader::Flatkit, "Bottom", bottom);
}

WorldData WorldData::FromJson(const nlohmann::json& json, std::string_view context,
                              const WorldData& fallback) {
    WorldData world = fallback;
    DataFields fields(json, context);
    if (!fields.IsObject()) return world;
    ReadText(fields, "name", world.name);
    fields.Read("worldOrder", world.worldOrder);
    // Read into a local so that a negative number never reaches the record: with a fallback of 10,
    // a value of -3 is reported and 10 stays.
    int32_t required = world.requiredLevelToUnlock;
    fields.Read("requiredLevelToUnlock", required);
    if (required < 0) {
        fields.Reject("requiredLevelToUnlock", "must not be below 0", world.requiredLevelToUnlock);
    } else {
        world.requiredLevelToUnlock = required;
    }
    ReadColor(fields, "groundColor", world.groundColor);
    ReadColor(fields, "wallColor", world.wallColor);
    // A world keeps its pipe colours only inside its materials, so the fallback's are read back
    // from there; a fallback without materials gives a neutral grey.
    glm::vec4 pipeTop = fallback.pipeMaterial_TopStandard != nullptr
                            ? fallback.pipeMaterial_TopStandard->color()
                            : glm::vec4(0.55f, 0.58f, 0.62f, 1.0f);
    // Settled before the record's own colours are read: without a fallback bottom material, a
    // record that gives only "pipeTopColor" gets the fallback's top colour or the grey at the
    // bottom, not its new top colour.
    glm::vec4 pipeBottom = fallback.pipeMaterial_BottomStandard != nullptr
                               ? fallback.pipeMaterial_BottomStandard->color()
                               : pipeTop;
    ReadColor(fields, "pipeTopColor", pipeTop);
    ReadColor(fields, "pipeBottomColor", pipeBottom);
    world.SetPipeColors(pipeTop, pipeBottom);
    ReadColor(fields, "fogColor", world.fogColor);
    ReadColor(fields, "worldIconColor1", world.worldIconColor1);
    ReadColor(fields, "worldIconColor2", world.worldIconColor2);
    ReadColor(fields, "horizonColor", world.horizonColor);
    ReadColor(fields, "bottomColor", world.bottomColor);
    if (const nlohmann::json* list = fields.Find("decorations")) {
        if (list->is_array()) {
            // A given list replaces the fallback's set instead of adding to it, so an empty array
            // leaves the world bare, while leaving the field out keeps the fallback's pieces.
            world.decorations.clear();
            for (size_t i = 0; i < list->size(); ++i) {
                // The index is the entry's place in the JSON array, which can differ from its
                // place in the result once an earlier entry has been dropped.
                const std::string at = fmt::format("{}.decorations[{}]", context, i);
                if (std::optional<DecorShape> decor = ReadDecoration((*list)[i], at))
                    world.decorations.push_back(*decor);
            }
        } else {
            fields.Reject("decorations", "expected an array of shapes", "the fallback's set");
        }
    }
    fields.ReportUnknownFields();
    return world;
}
