// A parallelogram on the play table, split along a diagonal into two triangles of equal area, so
// picking either with equal odds gives uniformly random points over the whole of it.
#pragma once

#include "progression/triangle.h"

#include <array>

struct Parallelogram {
    std::array<Triangle, 2> tris{};

    const std::array<Transform*, 3>& TriangleA() const { return tris[0].points; }
    const std::array<Transform*, 3>& TriangleB() const { return tris[1].points; }

    /// A uniformly random point inside the parallelogram, at height `y`.
    glm::vec3 GetRandomPointWithY(float y) const;
};
