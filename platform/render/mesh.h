// Geometry built by code: the table, the button, the pipe, the coins and every prop are made of
// these shapes, so the game needs no model files. A mesh keeps its vertices on the CPU and is
// uploaded to the GPU the first time it is drawn (never in a headless run).
//
// Faces wind counter-clockwise seen from outside (their cross product points out of the shape);
// the renderer accounts for the view's mirror. Curved shapes revolve around the y axis.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Vertex {
    glm::vec3 position{0.0f};
    /// Unit length.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    /// Three per triangle.
    std::vector<uint32_t> indices;

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Call after editing vertices or indices: the GPU copy is refreshed before the next draw.
    void MarkModified() { modified = true; }
    /// Distance from the local origin to the farthest vertex.
    float BoundingRadius() const;

    /// A box centred on the origin with edges of `size` world units.
    static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
    /// A closed cylinder standing on the y axis, centred on the origin.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                          int segments = 32);
    /// A coin lying flat (faces up and down): a short cylinder whose two faces are sunk by
    /// `reliefDepth` inside a raised rim `rimWidth` wide.
    static std::shared_ptr<Mesh> Coin(float radius = 0.5f, float thickness = 0.12f,
                                      float rimWidth = 0.07f, float reliefDepth = 0.02f,
                                      int segments = 32);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    /// A capsule standing on the y axis; `height` is the full length, caps included.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 24, int capRings = 8);
    /// A cone on the y axis: base disc at -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 32);
    /// A ring lying flat around the y axis: `majorRadius` to the tube's centre, the tube
    /// `minorRadius` thick.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.15f,
                                       int majorSegments = 32, int minorSegments = 16);
    /// A flat, one-sided rectangle in the x-z plane facing up (+y), `subdivisions` cells a side.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       int subdivisions = 1);
    /// A one-sided rectangle in the x-y plane facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

private:
    friend class Gpu;
    /// GPU buffers (0 until first drawn), the GL context they belong to, and whether the
    /// vertices changed since they were filled.
    uint32_t vao = 0;
    uint32_t vbo = 0;
    uint32_t ebo = 0;
    int bufferGeneration = 0;
    bool modified = true;
};
