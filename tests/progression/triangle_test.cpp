/*
 * Draws thousands of random points from a triangle, and from a parallelogram built of two
 * triangles, and checks that they stay inside the shape and spread evenly over its area. Corners
 * are transforms of objects in a World, so a test makes the World before any corner. The sampling
 * tests seed Random with a fixed number first, so that a run can be repeated with the same points.
 */
#include "progression/triangle.h"

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "progression/parallelogram.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

Transform* Corner(glm::vec3 position, Object* parent = nullptr) {
    Object* object = Object::Create("Corner", parent);
    object->transform().SetPosition(position);
    return &object->transform();
}

// Whether (x, z) of p lies in the triangle abc (edges included, a little slack for rounding).
bool InsideXZ(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const auto cross = [](glm::vec3 o, glm::vec3 u, glm::vec3 v) {
        // The sign tells on which side of the line from o to u the point v lies, seen in x/z only.
        // With o (0, 0), u (6, 0) and v (2, 1) it is 6 * 1 - 0 * 2 = 6.
        return (u.x - o.x) * (v.z - o.z) - (u.z - o.z) * (v.x - o.x);
    };
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const float eps = 1e-4f;
    // Both sign patterns count as inside, so the corners may be given clockwise or anticlockwise.
    return (d1 >= -eps && d2 >= -eps && d3 >= -eps) || (d1 <= eps && d2 <= eps && d3 <= eps);
}

}  // namespace

TEST(Triangle, PointsAreWorldPositionsAndSamplesFallInsideEvenly) {
    World world;
    Object* table = Object::Create("Table");
    table->transform().SetPosition({10.0f, 0.0f, 0.0f});
    Triangle tri;
    tri.points = {Corner({0.0f, 5.0f, 0.0f}), Corner({6.0f, 2.0f, 0.0f}),
                  Corner({0.0f, 0.0f, 3.0f}, table)};
    // The parent's x of 10 plus -10 gives 0, so a C() that read the local position would return x
    // = -10 and fail.
    tri.points[2]->SetLocalPosition({-10.0f, 0.0f, 3.0f});  // world (0, 0, 3)
    EXPECT_EQ(tri.C(), glm::vec3(0.0f, 0.0f, 3.0f));

    Random::InitState(11);
    const int n = 4000;
    glm::vec3 sum(0.0f);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = tri.GetRandomPointWithY(1.5f);
        ASSERT_EQ(p.y, 1.5f);
        ASSERT_TRUE(InsideXZ(p, tri.A(), tri.B(), tri.C())) << p.x << " " << p.z;
        sum += p;
    }
    // Uniform over the area: the mean is the centroid (2, 1). Skipping the square root would
    // pull it towards corner A by about a third of the way.
    EXPECT_NEAR(sum.x / n, 2.0f, 0.1f);
    EXPECT_NEAR(sum.z / n, 1.0f, 0.05f);
}

TEST(Triangle, UnsetPointLogsAndUsesTheOrigin) {
    World world;
    Triangle tri;
    tri.points = {Corner({1.0f, 0.0f, 1.0f}), nullptr, Corner({2.0f, 0.0f, 2.0f})};
    Log::SetMuted(true);
    // The capture still counts the error while the log is muted.
    LogCapture log;
    EXPECT_EQ(tri.B(), glm::vec3(0.0f));
    EXPECT_EQ(log.ErrorCount(), 1);
    Log::SetMuted(false);
}

TEST(Parallelogram, SamplesCoverBothHalvesEvenly) {
    World world;
    // The square from (0, 0) to (4, 4) in x/z, split along the diagonal a–c.
    Transform* a = Corner({0.0f, 0.0f, 0.0f});
    Transform* b = Corner({4.0f, 0.0f, 0.0f});
    Transform* c = Corner({4.0f, 0.0f, 4.0f});
    Transform* d = Corner({0.0f, 0.0f, 4.0f});
    Parallelogram shape;
    shape.tris[0].points = {a, b, c};
    shape.tris[1].points = {a, c, d};
    EXPECT_EQ(shape.TriangleB()[2], d);

    Random::InitState(3);
    const int n = 4000;
    int belowDiagonal = 0;
    glm::vec3 sum(0.0f);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = shape.GetRandomPointWithY(-2.0f);
        ASSERT_EQ(p.y, -2.0f);
        ASSERT_TRUE(p.x >= 0.0f && p.x <= 4.0f && p.z >= 0.0f && p.z <= 4.0f);
        // Corner b has z < x, so this counts hits in tris[0]; the tolerance allows 1840 to 2160 of
        // the 4000.
        if (p.z < p.x) ++belowDiagonal;
        sum += p;
    }
    EXPECT_NEAR(belowDiagonal / double(n), 0.5, 0.04);
    EXPECT_NEAR(sum.x / n, 2.0f, 0.1f);
    EXPECT_NEAR(sum.z / n, 2.0f, 0.1f);
}
