// The draw pass of window mode: for each camera of the running world, in depth order, the sky
// (or a plain colour), the opaque meshes grouped by mesh and material into instanced calls, the
// transparent ones, the trails and the particles. Only RenderSystem uses this.
#pragma once

#include "platform/render/gpu_program.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Camera;
class Material;
class Mesh;
class RenderScene;

class SceneRenderer {
public:
    /// Builds the programs and buffers in the current context; false (with error lines) when a
    /// shader does not build.
    bool Init();
    void Shutdown();
    /// Draws the running world into the current framebuffer of `width` x `height` pixels.
    void Render(int width, int height);

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 tint;
    };
    struct Batch {
        Mesh* mesh = nullptr;
        Material* material = nullptr;
        std::vector<Instance> instances;
        /// Index of the first instance in the uploaded buffer.
        size_t first = 0;
    };
    struct BatchKey {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& key) const;
    };

    void DrawCamera(const Camera& camera, RenderScene& scene, bool first);
    void DrawSky(const Camera& camera);
    void CollectBatches(const Camera& camera, RenderScene& scene);
    void DrawBatches(const Camera& camera, bool transparent);
    void DrawTrails(const Camera& camera, RenderScene& scene);
    void DrawParticles(const Camera& camera, RenderScene& scene);
    void SetFrameUniforms(const GpuProgram& program, const Camera& camera) const;
    const GpuProgram& ProgramFor(const Material& material) const;

    GpuProgram standard;
    GpuProgram flatkit;
    GpuProgram unlit;
    GpuProgram trail;
    GpuProgram particle;
    GpuProgram sky;
    uint32_t emptyVao = 0;
    uint32_t instanceBuffer = 0;
    uint32_t particleBuffer = 0;
    uint32_t trailVao = 0;
    uint32_t trailBuffer = 0;
    std::shared_ptr<Mesh> particleQuad;

    struct Strip {
        int first;
        int count;
    };

    // Reused from frame to frame so a steady scene allocates nothing.
    std::vector<Camera*> cameras;
    std::vector<Batch> batches;
    size_t batchCount = 0;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
    std::vector<Instance> staging;
    std::vector<float> trailVertices;
    std::vector<Strip> strips;
    std::vector<glm::vec3> positions;
    std::vector<float> ages;
    std::vector<float> particleData;
};
