// The decoration sets around the table, one per world, built from the worlds' data: each piece
// is a coloured procedural shape. The sets start hidden; the world manager shows the current
// world's. Both art styles are prepared, and the material manager dresses the sets in the one
// it chooses.
#pragma once

#include "progression/world_data.h"

#include <vector>

class Object;
class Transform;

class WorldDecor {
public:
    /// One inactive set per world, in the order of `worlds`, under `parent` (the scene root when
    /// nullptr). Each set carries an ObjectMaterialManager, listed with the scene's material
    /// manager when there is one.
    static std::vector<Object*> Build(const std::vector<WorldData>& worlds,
                                      Transform* parent = nullptr);
};
