// One world of the game: a skin of the play table (table, walls, pipe, sky, fog and a set of
// decorations around the table) with its own economy, opened when the push button reaches the
// world's required level. The records are designer data (data/worlds.json).
#pragma once

#include "platform/render/material.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// The procedural shapes a decoration is made of (unit shapes, scaled by the decoration's size).
enum class DecorShapeType : int32_t { Box, Cylinder, Sphere, Cone, Capsule, Torus };

/// "Box", "Cylinder", …
std::string_view ToString(DecorShapeType type);

/// One piece of a world's decoration set, placed around the table.
struct DecorShape {
    DecorShapeType shape = DecorShapeType::Box;
    /// World position of the shape's centre (world units; the table top is y = 0).
    glm::vec3 position{0.0f};
    /// Scale of the unit shape: a box of 1, a sphere of diameter 1, a cylinder or cone 1 wide
    /// and 1 high, a capsule 1 wide and 2 high, a ring 1 across.
    glm::vec3 size{1.0f};
    /// Euler angles in degrees.
    glm::vec3 rotation{0.0f};
    glm::vec4 color{1.0f};
};

class WorldData {
public:
    /// The designer's name for the world (logs and the decoration set's object).
    std::string name = "World";
    /// Position in the world list; the world number shown is worldOrder + 1.
    int32_t worldOrder = 0;
    /// Button value upgrade level at which the world unlocks.
    int32_t requiredLevelToUnlock = 0;
    glm::vec4 groundColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 wallColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// Pipe materials in the lit and in the cel-shaded art style.
    std::shared_ptr<Material> pipeMaterial_TopStandard;
    std::shared_ptr<Material> pipeMaterial_BottomStandard;
    std::shared_ptr<Material> pipeMaterial_TopFlatkit;
    std::shared_ptr<Material> pipeMaterial_BottomFlatkit;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// The two gradient colours of the world's icon on the map.
    glm::vec4 worldIconColor1{1.0f};
    glm::vec4 worldIconColor2{0.0f, 0.0f, 0.0f, 1.0f};
    /// The sky at the horizon and at the bottom.
    glm::vec4 horizonColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 bottomColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<DecorShape> decorations;

    /// The button value upgrade's level has reached requiredLevelToUnlock (level 0 while there
    /// is no upgrade manager).
    bool IsUnlocked() const;

    /// The four pipe materials from a top and a bottom colour.
    void SetPipeColors(glm::vec4 top, glm::vec4 bottom);

    /// Reads a world record over `fallback`: fields present replace the fallback's, bad ones get
    /// one error line naming `context` and the field and keep the fallback's value. Pipe
    /// colours are "pipeTopColor" and "pipeBottomColor"; colours are [r, g, b] or [r, g, b, a].
    static WorldData FromJson(const nlohmann::json& json, std::string_view context,
                              const WorldData& fallback);
};

/// Orders the world list by worldOrder (equal orders compare equal).
struct WorldDataComparer {
    bool operator()(const WorldData& a, const WorldData& b) const {
        return a.worldOrder < b.worldOrder;
    }
};
