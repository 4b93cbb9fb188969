/*
 * Turns the designers' JSON into checked collection data. Load reads the shared values and then
 * walks the figurines, ReadKind checks one figurine, and ReadPart checks one shape of its look. A
 * bad number is replaced by a default, while a part or a figurine that cannot be used is left out
 * and the rest is still read. Each refusal goes through Reject, which is given the field, the
 * reason and what is used instead.
 */
#include "goals/collection_data.h"

#include "core/data_path.h"
#include "core/data_readers.h"
#include "platform/log/log.h"

#include <array>
#include <utility>

namespace {

// A new shape needs a new row and a larger array size. If the size exceeds the rows, the spare
// rows have an empty name, and an empty shape name would then match them. The refusal text in
// ReadPart lists the names by hand and has to follow.
constexpr std::array<std::pair<std::string_view, FigurineShape>, 6> kShapes{{
    {"box", FigurineShape::Box},
    {"sphere", FigurineShape::Sphere},
    {"cylinder", FigurineShape::Cylinder},
    {"cone", FigurineShape::Cone},
    {"capsule", FigurineShape::Capsule},
    {"torus", FigurineShape::Torus},
}};

std::optional<FigurinePart> ReadPart(const nlohmann::json& json, const std::string& context) {
    DataFields fields(json, context);
    if (!fields.IsObject()) return std::nullopt;
    FigurinePart part;
    std::string shape;
    ReadText(fields, "shape", shape);
    ReadVector(fields, "size", part.size);
    ReadVector(fields, "at", part.at);
    ReadColor(fields, "color", part.color);
    fields.Read("upsideDown", part.upsideDown);
    fields.ReportUnknownFields();
    // The name starts out empty, and an empty name matches no row, so a part without a shape is
    // left out and not drawn as the default sphere.
    const std::optional<FigurineShape> named = FigurineShapeByName(shape);
    if (!named) {
        fields.Reject("shape",
                      fmt::format("\"{}\" is not box, sphere, cylinder, cone, capsule or "
                                  "torus",
                                  shape),
                      "the part left out");
        return std::nullopt;
    }
    part.shape = *named;
    // The test asks for good values and negates the answer, so NaN, which fails every >
    // comparison, is refused as well. One flat axis is enough: a size of 0.5, 0, 0.5 leaves the
    // part out.
    if (!(part.size.x > 0.0f && part.size.y > 0.0f && part.size.z > 0.0f)) {
        fields.Reject("size", "every extent must be above 0", "the part left out");
        return std::nullopt;
    }
    return part;
}

std::optional<CollectibleKind> ReadKind(const nlohmann::json& json, const std::string& context) {
    DataFields fields(json, context);
    if (!fields.IsObject()) return std::nullopt;
    CollectibleKind kind;
    ReadText(fields, "name", kind.name);
    fields.Require("maxToComplete", kind.maxToComplete);
    fields.Require("spawnChance", kind.spawnChance);
    fields.Require("weightMultiplier", kind.weightMultiplier);
    const nlohmann::json* look = fields.Find("look");
    fields.ReportUnknownFields();
    // The name is the one field whose absence drops the whole figurine; the numbers below fall
    // back to the defaults of CollectibleKind, repeated here as literals that must be changed
    // together with the header.
    if (kind.name.empty()) {
        fields.Reject("name", "missing or empty", "the figurine left out");
        return std::nullopt;
    }
    if (kind.maxToComplete < 1) {
        fields.Reject("maxToComplete", "must be at least 1", 10);
        kind.maxToComplete = 10;
    }
    if (!(kind.spawnChance >= 0.0f && kind.spawnChance <= 1.0f)) {
        fields.Reject("spawnChance", "must be within 0 … 1", 0.005f);
        kind.spawnChance = 0.005f;
    }
    if (!(kind.weightMultiplier >= 0.0f)) {
        fields.Reject("weightMultiplier", "must not be below 0", 0.0f);
        kind.weightMultiplier = 0.0f;
    }
    if (look != nullptr && look->is_array()) {
        for (size_t i = 0; i < look->size(); ++i) {
            const std::string part = fields.Context("look") + "[" + std::to_string(i) + "]";
            if (std::optional<FigurinePart> read = ReadPart((*look)[i], part))
                kind.look.push_back(*read);
        }
    }
    // Reached when the list is missing, empty, or had all its parts refused. The default part
    // keeps the figurine visible, so look is not empty in any kind returned.
    if (kind.look.empty()) {
        fields.Reject("look", "expected a non-empty list of shapes", "a plain sphere");
        kind.look.push_back(FigurinePart{});
    }
    return kind;
}

}  // namespace

std::optional<FigurineShape> FigurineShapeByName(std::string_view name) {
    for (const auto& [shapeName, shape] : kShapes) {
        if (shapeName == name) return shape;
    }
    return std::nullopt;
}

CollectionData CollectionData::Load(const std::filesystem::path& file) {
    CollectionData data;
    const std::optional<nlohmann::json> json = ReadJsonObject(file, "no collection");
    // An unreadable file gives the default values and no kinds, not an error to the caller.
    if (!json) return data;
    const std::string context(kFileName);
    DataFields fields(*json, context);
    fields.Read("collectionToMoneyMultiplier", data.collectionToMoneyMultiplier);
    fields.Read("flySpeed", data.flySpeed);
    ReadVector(fields, "flyOffset", data.flyOffset);
    fields.Read("bumpMultiplier", data.bumpMultiplier);
    fields.Read("bumpTime", data.bumpTime);
    ReadColor(fields, "disabledTint", data.disabledTint);
    const nlohmann::json* figurines = fields.Find("figurines");
    fields.ReportUnknownFields();
    if (!(data.collectionToMoneyMultiplier > 0.0f)) {
        fields.Reject("collectionToMoneyMultiplier", "must be above 0", 10.0f);
        data.collectionToMoneyMultiplier = 10.0f;
    }
    // CollectionManager::Fly divides by a flight time in seconds, so zero and negative values are
    // replaced.
    if (!(data.flySpeed > 0.0f)) {
        fields.Reject("flySpeed", "must be above 0", 0.6f);
        data.flySpeed = 0.6f;
    }
    if (!(data.bumpTime > 0.0f)) {
        fields.Reject("bumpTime", "must be above 0", 0.4f);
        data.bumpTime = 0.4f;
    }
    if (figurines == nullptr || !figurines->is_array()) {
        fields.Reject("figurines", "expected a list of figurines", "no collection");
        return data;
    }
    // The position in kinds, not in the file, becomes the figurine's id in
    // CollectionUI::BuildWindow. If figurines[1] is left out, figurines[2] gets id 1. Owned pieces
    // are stored under that id, so new figurines belong at the end of the list.
    for (size_t i = 0; i < figurines->size(); ++i) {
        const std::string kind = fields.Context("figurines") + "[" + std::to_string(i) + "]";
        if (std::optional<CollectibleKind> read = ReadKind((*figurines)[i], kind))
            data.kinds.push_back(std::move(*read));
    }
    return data;
}

const CollectionData& CollectionData::Get() {
    return DesignerFile<CollectionData>().Get();
}
