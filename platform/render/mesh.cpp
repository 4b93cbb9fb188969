// Mesh generators. Every round shape is a lathe: a profile in the (radius, height) half-plane
// revolved around the y axis. A profile runs from the bottom of the shape up its outside to the
// top, so the outside is on the right-hand side of the direction of travel; that fixes both the
// normals of straight pieces and the winding of the triangles.
#include "platform/render/mesh.h"

#include "platform/render/gpu.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace {

/// One ring of a lathe profile: radius and height, the outward normal in the (r, y) plane and
/// the texture v coordinate.
struct Ring {
    float r;
    float y;
    float nr;
    float ny;
    float v;
};

constexpr float kPoleRadius = 1e-6f;

int AddVertex(Mesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.vertices.push_back({position, glm::normalize(normal), uv});
    return static_cast<int>(mesh.vertices.size()) - 1;
}

void AddTriangle(Mesh& mesh, int a, int b, int c) {
    mesh.indices.push_back(static_cast<uint32_t>(a));
    mesh.indices.push_back(static_cast<uint32_t>(b));
    mesh.indices.push_back(static_cast<uint32_t>(c));
}

/// The vertices of one ring: segments + 1 around (the seam twice, for the texture), or at a
/// pole `segments` vertices at the middle angles, one for each triangle meeting there.
int AddRingVertices(Mesh& mesh, const Ring& ring, int segments) {
    const int first = static_cast<int>(mesh.vertices.size());
    const bool pole = ring.r < kPoleRadius;
    const int count = pole ? segments : segments + 1;
    for (int k = 0; k < count; ++k) {
        const float u =
            (static_cast<float>(k) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
        const float angle = u * glm::two_pi<float>();
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float r = pole ? 0.0f : ring.r;
        AddVertex(mesh, {r * c, ring.y, r * s}, {ring.nr * c, ring.ny, ring.nr * s}, {u, ring.v});
    }
    return first;
}

/// Revolves a smooth strip of rings (shared normals between neighbouring bands).
void Lathe(Mesh& mesh, const std::vector<Ring>& strip, int segments) {
    std::vector<int> starts;
    starts.reserve(strip.size());
    for (const Ring& ring : strip)
        starts.push_back(AddRingVertices(mesh, ring, segments));
    for (size_t i = 0; i + 1 < strip.size(); ++i) {
        const bool lowPole = strip[i].r < kPoleRadius;
        const bool highPole = strip[i + 1].r < kPoleRadius;
        if (lowPole && highPole) continue;
        const int a = starts[i];
        const int b = starts[i + 1];
        for (int k = 0; k < segments; ++k) {
            if (lowPole) {
                AddTriangle(mesh, a + k, b + k, b + k + 1);
            } else if (highPole) {
                AddTriangle(mesh, a + k, b + k, a + k + 1);
            } else {
                AddTriangle(mesh, a + k, b + k, a + k + 1);
                AddTriangle(mesh, a + k + 1, b + k, b + k + 1);
            }
        }
    }
}

/// Revolves a polyline with a hard edge at every corner: each piece gets its own flat normal.
void LatheHard(Mesh& mesh, const std::vector<glm::vec2>& points, int segments) {
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        total += glm::distance(points[i - 1], points[i]);
    float travelled = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 from = points[i - 1];
        const glm::vec2 to = points[i];
        const float length = glm::distance(from, to);
        if (length <= 0.0f) continue;
        const glm::vec2 direction = (to - from) / length;
        // The outside is on the right of the direction of travel.
        const glm::vec2 normal(direction.y, -direction.x);
        const float v0 = travelled / total;
        travelled += length;
        const float v1 = travelled / total;
        Lathe(mesh,
              {{from.x, from.y, normal.x, normal.y, v0}, {to.x, to.y, normal.x, normal.y, v1}},
              segments);
    }
}

/// A flat grid centred on `center`, spanning ±halfU and ±halfV, facing `normal`.
void AddGrid(Mesh& mesh, glm::vec3 center, glm::vec3 halfU, glm::vec3 halfV, glm::vec3 normal,
             int subdivisions) {
    const int n = std::max(1, subdivisions);
    const int first = static_cast<int>(mesh.vertices.size());
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(n);
            AddVertex(mesh, center + halfU * (u * 2.0f - 1.0f) + halfV * (v * 2.0f - 1.0f), normal,
                      {u, v});
        }
    }
    const bool agrees = glm::dot(glm::cross(halfU, halfV), normal) > 0.0f;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = first + j * (n + 1) + i;
            const int b = a + 1;
            const int c = a + n + 2;
            const int d = a + n + 1;
            if (agrees) {
                AddTriangle(mesh, a, b, c);
                AddTriangle(mesh, a, c, d);
            } else {
                AddTriangle(mesh, a, c, b);
                AddTriangle(mesh, a, d, c);
            }
        }
    }
}

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    return mesh;
}

int AtLeast(int value, int minimum) {
    return std::max(value, minimum);
}

}  // namespace

Mesh::~Mesh() {
    Gpu::ReleaseMesh(*this);
}

float Mesh::BoundingRadius() const {
    float farthest = 0.0f;
    for (const Vertex& v : vertices)
        farthest = std::max(farthest, glm::dot(v.position, v.position));
    return std::sqrt(farthest);
}

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size) {
    auto mesh = NewMesh("Box");
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 x(h.x, 0, 0);
    const glm::vec3 y(0, h.y, 0);
    const glm::vec3 z(0, 0, h.z);
    AddGrid(*mesh, x, z, y, {1, 0, 0}, 1);
    AddGrid(*mesh, -x, -z, y, {-1, 0, 0}, 1);
    AddGrid(*mesh, y, x, z, {0, 1, 0}, 1);
    AddGrid(*mesh, -y, x, -z, {0, -1, 0}, 1);
    AddGrid(*mesh, z, -x, y, {0, 0, 1}, 1);
    AddGrid(*mesh, -z, x, y, {0, 0, -1}, 1);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = NewMesh("Cylinder");
    const float h = height * 0.5f;
    LatheHard(*mesh, {{0, -h}, {radius, -h}, {radius, h}, {0, h}}, AtLeast(segments, 3));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Coin(float radius, float thickness, float rimWidth, float reliefDepth,
                                 int segments) {
    auto mesh = NewMesh("Coin");
    const float h = thickness * 0.5f;
    const float inner = std::clamp(radius - rimWidth, 0.0f, radius);
    const float face = h - std::clamp(reliefDepth, 0.0f, h);
    LatheHard(*mesh,
              {{0, -face},
               {inner, -face},
               {inner, -h},
               {radius, -h},
               {radius, h},
               {inner, h},
               {inner, face},
               {0, face}},
              AtLeast(segments, 3));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = NewMesh("Sphere");
    rings = AtLeast(rings, 2);
    std::vector<Ring> strip;
    for (int i = 0; i <= rings; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(rings);
        const float angle = (v - 0.5f) * glm::pi<float>();
        const float c = i == 0 || i == rings ? 0.0f : std::cos(angle);
        const float s = std::sin(angle);
        strip.push_back({radius * c, radius * s, c, s, v});
    }
    Lathe(*mesh, strip, AtLeast(segments, 3));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    auto mesh = NewMesh("Capsule");
    capRings = AtLeast(capRings, 1);
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const float total = 2.0f * (half + radius);
    std::vector<Ring> strip;
    for (int cap = 0; cap < 2; ++cap) {
        const float centre = cap == 0 ? -half : half;
        for (int i = 0; i <= capRings; ++i) {
            // Bottom cap: -90° up to 0°; top cap: 0° up to 90°.
            const float t = static_cast<float>(i) / static_cast<float>(capRings);
            // Without a straight middle the two caps share their equator ring.
            if (cap == 1 && i == 0 && half == 0.0f) continue;
            const bool pole = (cap == 0 && i == 0) || (cap == 1 && i == capRings);
            const float angle = (cap == 0 ? t - 1.0f : t) * glm::half_pi<float>();
            const float c = pole ? 0.0f : std::cos(angle);
            const float s = std::sin(angle);
            const float y = centre + radius * s;
            strip.push_back({radius * c, y, c, s, (y + total * 0.5f) / total});
        }
    }
    Lathe(*mesh, strip, AtLeast(segments, 3));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    auto mesh = NewMesh("Cone");
    const float h = height * 0.5f;
    LatheHard(*mesh, {{0, -h}, {radius, -h}, {0, h}}, AtLeast(segments, 3));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Torus(float majorRadius, float minorRadius, int majorSegments,
                                  int minorSegments) {
    auto mesh = NewMesh("Torus");
    minorSegments = AtLeast(minorSegments, 3);
    std::vector<Ring> strip;
    for (int i = 0; i <= minorSegments; ++i) {
        // Round the tube from its inner equator, down, out, up and back.
        const float v = static_cast<float>(i) / static_cast<float>(minorSegments);
        const float angle = glm::pi<float>() + v * glm::two_pi<float>();
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        strip.push_back({majorRadius + minorRadius * c, minorRadius * s, c, s, v});
    }
    Lathe(*mesh, strip, AtLeast(majorSegments, 3));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    auto mesh = NewMesh("Plane");
    AddGrid(*mesh, glm::vec3(0.0f), {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, {0, 1, 0},
            subdivisions);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto mesh = NewMesh("Quad");
    AddGrid(*mesh, glm::vec3(0.0f), {width * 0.5f, 0, 0}, {0, height * 0.5f, 0}, {0, 0, -1}, 1);
    return mesh;
}
