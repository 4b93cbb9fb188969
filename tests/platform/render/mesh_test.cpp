/*
 * Checks generated meshes by geometry rather than by listing vertices. Helpers test that a surface
 * is closed, measure its volume from its triangles and compare winding with normals; the tests run
 * them over solid shapes, flat shapes and shapes asked for with too few segments. Positions are
 * rounded to a grid first, so vertices split for normals or texture coordinates still meet. The
 * well-formed check comes first, because the other helpers index vertices without testing the
 * range.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

using Key = std::tuple<long, long, long>;

// Vertices are split along hard edges and texture seams; edges are matched by position.
Key At(glm::vec3 p) {
    // The grid step is 0.0001: 0.5 becomes 5000, and so does 0.50001, so small rounding
    // differences do not open an edge.
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// A closed surface uses every edge exactly twice, once in each direction.
::testing::AssertionResult Closed(const Mesh& mesh) {
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key a = At(mesh.vertices[mesh.indices[t + e]].position);
            const Key b = At(mesh.vertices[mesh.indices[t + (e + 1) % 3]].position);
            // Two corners at one place make an edge of no length, as happens when a quad at a pole
            // collapses into a triangle.
            if (a == b) return ::testing::AssertionFailure() << "degenerate triangle " << t / 3;
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A count above 1 means two faces run along the edge in the same direction. A missing
        // reverse means a hole or a flipped face.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) {
            return ::testing::AssertionFailure() << "an edge is open or shared by more than two";
        }
    }
    return ::testing::AssertionSuccess();
}

// Volume by the divergence theorem: positive when every face winds outwards.
float SignedVolume(const Mesh& mesh) {
    double volume = 0.0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
        // Each triangle forms a tetrahedron with the origin, and parts outside the shape cancel
        // out. The corners (1,0,0), (0,1,0), (0,0,1) give 1/6. The result is a volume only for a
        // closed mesh.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

// Unit normals, indices in range, and every face winding the way its vertex normals point.
void ExpectWellFormed(const Mesh& mesh) {
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but carries
    // on.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.vertices.size());
    for (const Vertex& v : mesh.vertices)
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The strict comparison also rejects triangles with no area, whose cross product is zero.
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << mesh.name << " triangle " << t / 3 << " winds against its normals";
    }
}

// The volume is that of the ideal smooth shape, and the radius is the distance from the origin to
// the farthest vertex.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    float volume;
    float radius;
};

TEST(MeshTest, SolidShapesAreClosedWithUnitNormalsAndTheirVolume) {
    const float pi = glm::pi<float>();
    // Coin: radius 0.5, thickness 0.12, both faces sunk 0.02 inside a rim 0.07 wide.
    const float coinVolume = pi * 0.25f * 0.12f - 2.0f * pi * 0.43f * 0.43f * 0.02f;
    // Radii follow from half sizes: the box gives sqrt(0.25 + 1 + 2.25) = sqrt(3.5). The capsule's
    // height of 2 includes its caps, leaving a straight part of 1. A height below the diameter
    // leaves only the sphere.
    const ShapeCase cases[] = {
        {"box",
         [] {
             return Mesh::Box({1, 2, 3});
         },
         6.0f, std::sqrt(3.5f)},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 64); }, pi * 0.25f * 2.0f,
         std::sqrt(1.25f)},
        {"coin", [] { return Mesh::Coin(0.5f, 0.12f, 0.07f, 0.02f, 64); }, coinVolume,
         std::sqrt(0.25f + 0.0036f)},
        {"sphere", [] { return Mesh::Sphere(0.5f, 64, 32); }, 4.0f / 3.0f * pi * 0.125f, 0.5f},
        {"capsule", [] { return Mesh::Capsule(0.5f, 2.0f, 64, 16); },
         pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f, 1.0f},
        {"short capsule is a sphere", [] { return Mesh::Capsule(0.5f, 0.5f, 64, 16); },
         4.0f / 3.0f * pi * 0.125f, 0.5f},
        {"cone", [] { return Mesh::Cone(0.5f, 1.0f, 64); }, pi * 0.25f / 3.0f, std::sqrt(0.5f)},
        {"torus", [] { return Mesh::Torus(0.5f, 0.15f, 64, 32); },
         2.0f * pi * pi * 0.5f * 0.15f * 0.15f, 0.65f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.make();
        ExpectWellFormed(*mesh);
        EXPECT_TRUE(Closed(*mesh));
        // Flat facets lie inside the curve and lose a little volume; a 64-sided circle loses about
        // 0.16 % of its area, well within the 2 % allowed.
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * 0.02f);
        EXPECT_NEAR(mesh->BoundingRadius(), c.radius, 1e-4f);
    }
}

TEST(MeshTest, TheCoinHasARaisedRimAroundSunkenFaces) {
    const auto coin = Mesh::Coin(0.5f, 0.12f, 0.07f, 0.02f, 32);
    // Starting below every vertex makes the test fail if no vertex falls in a band.
    float centreTop = -1.0f;
    float rimTop = -1.0f;
    for (const Vertex& v : coin->vertices) {
        const float r = std::hypot(v.position.x, v.position.z);
        if (r < 1e-4f) centreTop = std::max(centreTop, v.position.y);
        // The rim runs from 0.43 to 0.5, so 0.45 picks only rim vertices. Its top is 0.12 / 2 =
        // 0.06, and the face lies 0.02 lower.
        if (r > 0.45f) rimTop = std::max(rimTop, v.position.y);
    }
    EXPECT_NEAR(rimTop, 0.06f, 1e-5f);
    EXPECT_NEAR(centreTop, 0.04f, 1e-5f);
}

TEST(MeshTest, FlatShapesFaceTheirSideAndSpanTheirSize) {
    const auto plane = Mesh::Plane(4.0f, 2.0f, 3);
    ExpectWellFormed(*plane);
    // Three segments a side make 9 cells of two triangles each. The farthest corner is at (2, 1),
    // hence sqrt(5).
    EXPECT_EQ(plane->TriangleCount(), 18);
    for (const Vertex& v : plane->vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    EXPECT_NEAR(plane->BoundingRadius(), std::sqrt(5.0f), 1e-5f);

    const auto quad = Mesh::Quad(1.0f, 1.0f);
    ExpectWellFormed(*quad);
    EXPECT_EQ(quad->TriangleCount(), 2);
    for (const Vertex& v : quad->vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

TEST(MeshTest, TooFewSegmentsStillMakeAClosedShape) {
    // Counts of 0, 1 and -3 cannot enclose a volume, so the builders must raise them to a workable
    // minimum.
    for (const auto& mesh : {Mesh::Cylinder(0.5f, 1.0f, 0), Mesh::Sphere(0.5f, 1, 1),
                             Mesh::Torus(0.5f, 0.1f, -3, 2)}) {
        SCOPED_TRACE(mesh->name);
        ExpectWellFormed(*mesh);
        EXPECT_TRUE(Closed(*mesh));
    }
}

}  // namespace
