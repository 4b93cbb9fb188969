// A triangle on the play table given by three points placed in the scene; coin rain drops coins
// at uniformly random points inside it.
#pragma once

#include <glm/vec3.hpp>

#include <array>

class Transform;

struct Triangle {
    /// The corners, placed in the scene.
    std::array<Transform*, 3> points{};

    /// World positions of points 0, 1 and 2 (the origin, with an error line, for an unset one).
    glm::vec3 A() const { return Point(0); }
    glm::vec3 B() const { return Point(1); }
    glm::vec3 C() const { return Point(2); }

    /// A uniformly random point inside the triangle's x/z footprint, at height `y`.
    glm::vec3 GetRandomPointWithY(float y) const;

private:
    glm::vec3 Point(int index) const;
};
