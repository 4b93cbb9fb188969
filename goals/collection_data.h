// The figurines of the collection as the designers wrote them in data/collection.json: each
// kind's maximum, drop chance, push-value bonus and the look of its figurine, built of simple
// shapes; and the collection's own values (a piece's worth once complete, the flight and the
// icon bump). Read and checked on load and reload; a bad field gets one error line naming the file
// and the field and a safe value.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FigurineShape { Box, Sphere, Cylinder, Cone, Capsule, Torus };

/// One shape of a figurine, in the figurine's own units (about one unit tall, standing on y = 0,
/// +z away from the camera).
struct FigurinePart {
    FigurineShape shape = FigurineShape::Sphere;
    /// The extent of the shape along each axis (diameter, height, depth).
    glm::vec3 size{0.5f};
    /// The centre of the shape.
    glm::vec3 at{0.0f, 0.25f, 0.0f};
    glm::vec3 color{1.0f};
    /// Turned over (a cone with its point down).
    bool upsideDown = false;
};

struct CollectibleKind {
    std::string name;
    int maxToComplete = 10;
    /// Chance, 0 to 1, that a push drops this kind (the largest chance left decides).
    float spawnChance = 0.005f;
    /// Push-value bonus per owned piece (0.1: a tenth more).
    float weightMultiplier = 0.0f;
    std::vector<FigurinePart> look;
};

struct CollectionData {
    static constexpr std::string_view kFileName = "collection.json";

    /// A piece's worth in push values once every kind is complete.
    float collectionToMoneyMultiplier = 10.0f;
    /// Seconds a taken piece flies to the collection icon.
    float flySpeed = 0.6f;
    /// Offset of the flight target from the icon (screen pixels across, world units of depth).
    glm::vec3 flyOffset{0.0f};
    /// How much the icons grow when a piece or a key arrives, and over how many seconds.
    float bumpMultiplier = 0.3f;
    float bumpTime = 0.4f;
    /// The colour of an entry not owned yet.
    glm::vec4 disabledTint{0.15f, 0.15f, 0.2f, 0.85f};
    std::vector<CollectibleKind> kinds;

    /// The game's data (read from the data folder on first use).
    static const CollectionData& Get();
    static CollectionData Load(const std::filesystem::path& file);
};

/// The shape named `name` ("box", "sphere", …), or nothing.
std::optional<FigurineShape> FigurineShapeByName(std::string_view name);
