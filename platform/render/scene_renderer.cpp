/*
 * Draws the current scene with OpenGL, one camera after another in the order Camera::AllCameras
 * gives. Init needs a current context and comes before Render; Shutdown needs that context still
 * current. For each camera the visible meshes are gathered into instance batches, uploaded once
 * and drawn in two passes, opaque then transparent, while trails and particles have their vertex
 * data rebuilt on the CPU. The scratch vectors behind these steps are overwritten for the next
 * camera, so their contents must not be relied on after a camera's draw.
 */
#include "platform/render/scene_renderer.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/render/gpu.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_scene.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_sources.h"
#include "platform/render/trail_renderer.h"

#include <epoxy/gl.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>

namespace {

// Floats per trail vertex: position (3) and colour (4).
constexpr int kTrailStride = 7;
// Floats per particle: centre and size (4), colour (4).
constexpr int kParticleStride = 8;

void SetColor(const GpuProgram& program, Uniform uniform, glm::vec4 color) {
    program.Set(uniform, glm::value_ptr(color), 4);
}

void SetVector(const GpuProgram& program, Uniform uniform, glm::vec3 vector) {
    program.Set(uniform, glm::value_ptr(vector), 3);
}

// Points attribute `location` at `components` floats of the bound array buffer, one per
// instance.
void InstanceAttribute(GLuint location, int components, size_t strideBytes, size_t offsetBytes) {
    glEnableVertexAttribArray(location);
    // The offset travels as a pointer but counts bytes into the buffer bound to GL_ARRAY_BUFFER at
    // this moment, so callers bind their buffer first.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(strideBytes), reinterpret_cast<void*>(offsetBytes));
    glVertexAttribDivisor(location, 1);
}

// Layer 3, for example, tests the mask bit of value 8. A layer outside 0 to 31 has no bit in the
// mask and counts as visible.
bool Sees(const Camera& camera, const Component& component) {
    const int layer = component.gameObject()->layer;
    return layer < 0 || layer >= 32 || (camera.cullingMask & (1 << layer)) != 0;
}

}  // namespace

size_t SceneRenderer::BatchKeyHash::operator()(const BatchKey& key) const {
    const size_t a = std::hash<const void*>()(key.mesh);
    const size_t b = std::hash<const void*>()(key.material);
    return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

bool SceneRenderer::Init() {
    bool ok = standard.Build("Standard", kMeshVertexShader, kStandardFragmentShader);
    // Build stands to the left of `&& ok` so that one failed shader does not short-circuit the
    // others: each program is still tried.
    ok = flatkit.Build("Flatkit", kMeshVertexShader, kFlatkitFragmentShader) && ok;
    ok = unlit.Build("Unlit", kMeshVertexShader, kUnlitFragmentShader) && ok;
    ok = trail.Build("Trail", kTrailVertexShader, kTrailFragmentShader) && ok;
    ok = particle.Build("Particle", kParticleVertexShader, kParticleFragmentShader) && ok;
    ok = sky.Build("Sky", kSkyVertexShader, kSkyFragmentShader) && ok;
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &particleBuffer);
    glGenVertexArrays(1, &trailVao);
    glGenBuffers(1, &trailBuffer);
    // The vertex array remembers the layout and the buffer bound at each glVertexAttribPointer
    // call, so trailBuffer is bound first. DrawTrails then only has to replace the buffer's
    // contents.
    glBindVertexArray(trailVao);
    glBindBuffer(GL_ARRAY_BUFFER, trailBuffer);
    const size_t stride = kTrailStride * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    particleQuad = Mesh::Quad(1.0f, 1.0f);
    return ok;
}

void SceneRenderer::Shutdown() {
    for (GpuProgram* program : {&standard, &flatkit, &unlit, &trail, &particle, &sky}) {
        program->Destroy();
    }
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &trailVao);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &particleBuffer);
    glDeleteBuffers(1, &trailBuffer);
    emptyVao = trailVao = instanceBuffer = particleBuffer = trailBuffer = 0;
    particleQuad.reset();
    batches.clear();
    batchIndex.clear();
    batchCount = 0;
}

void SceneRenderer::Render(int width, int height) {
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask: with depth writes off, clearing the depth buffer would do
    // nothing.
    glDepthMask(GL_TRUE);
    Camera::AllCameras(cameras);
    RenderScene* scene = RenderScene::Current();
    if (cameras.empty() || scene == nullptr) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(*cameras[i], *scene, i == 0);
    // Leaves depth test, culling and blending off and depth writes on for whatever draws next. The
    // current program and the blend function are not reset.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawCamera(const Camera& camera, RenderScene& scene, bool first) {
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera);
            break;
        case CameraClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // Only the first camera clears the colour, as nothing lies beneath it yet. A later one
            // keeps the picture so far and draws over it with fresh depth.
            if (first) {
                glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
    }
    CollectBatches(camera, scene);
    // The view mirrors z (see Camera), so faces that wind counter-clockwise in the world
    // arrive clockwise on the screen.
    glEnable(GL_DEPTH_TEST);
    // A renderer with several materials draws the same geometry once per material, at equal depth.
    // GL_LEQUAL lets the later draws through where GL_LESS would reject them.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawBatches(camera, false);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that coverage adds up: 0.5 drawn over 1.0 gives 0.5 +
    // 1.0 * 0.5 = 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces, trails and particles are hidden by opaque depth but write none
    // themselves, so they cannot cut each other out.
    glDepthMask(GL_FALSE);
    DrawBatches(camera, true);
    // Trails and particles are built facing the camera, so there is no back side to cull and their
    // winding need not matter.
    glDisable(GL_CULL_FACE);
    DrawTrails(camera, scene);
    DrawParticles(camera, scene);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawSky(const Camera& camera) {
    const Material& material = RenderSettings::Skybox();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    sky.Use();
    // Undoes projection and view, so the fragment shader can turn each pixel back into a
    // world-space view ray.
    const glm::mat4 inverse = glm::inverse(camera.ProjectionMatrix() * camera.ViewMatrix());
    sky.SetMatrix(Uniform::InverseViewProjection, glm::value_ptr(inverse));
    SetColor(sky, Uniform::Color, material.color());
    SetColor(sky, Uniform::SkyTop, material.GetColor("_SkyColor1"));
    SetColor(sky, Uniform::SkyHorizon, material.GetColor("_SkyColor2"));
    SetColor(sky, Uniform::SkyBottom, material.GetColor("_SkyColor3"));
    const float exponents[2] = {material.GetFloat("_Exponent1"), material.GetFloat("_Exponent2")};
    sky.Set(Uniform::SkyExponents, exponents, 2);
    // The core profile needs a vertex array bound for any draw, even here, where the shader makes
    // its three corners from gl_VertexID and reads no attributes.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::CollectBatches(const Camera& camera, RenderScene& scene) {
    // Empties the instance lists but keeps the batches and their capacity. From here batchCount
    // tells how many entries are live; those beyond it are leftovers waiting for reuse.
    for (size_t i = 0; i < batchCount; ++i)
        batches[i].instances.clear();
    batchIndex.clear();
    batchCount = 0;
    for (MeshRenderer* renderer : scene.renderers) {
        if (!renderer->IsActiveAndEnabled() || !renderer->mesh) continue;
        if (!Sees(camera, *renderer)) continue;
        const Instance instance{renderer->transform().LocalToWorld(), renderer->tint};
        for (const auto& material : renderer->sharedMaterials()) {
            // ProgramFor has no case for sky materials and would hand them the standard program.
            if (material->shader() == Shader::Sky) continue;
            const BatchKey key{renderer->mesh.get(), material.get()};
            // try_emplace stores batchCount, the next free slot, only when the pair is new. Pairs
            // A, B, A therefore land in slots 0, 1, 0.
            auto [found, added] = batchIndex.try_emplace(key, batchCount);
            if (added) {
                if (batchCount == batches.size()) batches.emplace_back();
                Batch& batch = batches[batchCount++];
                batch.mesh = renderer->mesh.get();
                batch.material = material.get();
            }
            batches[found->second].instances.push_back(instance);
        }
    }
    // Fewer program switches: draw the batches grouped by shader.
    std::stable_sort(
        batches.begin(), batches.begin() + static_cast<std::ptrdiff_t>(batchCount),
        [](const Batch& a, const Batch& b) { return a.material->shader() < b.material->shader(); });
    // The sort has moved the batches, so the slots in batchIndex no longer match until the next
    // call rebuilds it. `first` follows the sorted order: batches of 3, 2 and 4 instances start at
    // 0, 3 and 5.
    staging.clear();
    for (size_t i = 0; i < batchCount; ++i) {
        batches[i].first = staging.size();
        staging.insert(staging.end(), batches[i].instances.begin(), batches[i].instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(Instance)),
                 staging.data(), GL_STREAM_DRAW);
}

const GpuProgram& SceneRenderer::ProgramFor(const Material& material) const {
    switch (material.shader()) {
        case Shader::Flatkit:
            return flatkit;
        case Shader::Unlit:
            return unlit;
        default:
            return standard;
    }
}

void SceneRenderer::SetFrameUniforms(const GpuProgram& program, const Camera& camera) const {
    program.SetMatrix(Uniform::View, glm::value_ptr(camera.ViewMatrix()));
    program.SetMatrix(Uniform::Projection, glm::value_ptr(camera.ProjectionMatrix()));
    SetVector(program, Uniform::CameraPosition, camera.transform().Position());
    // The setting points the way the light travels, while the shaders want the way towards the
    // light. (0, -2, 0) becomes (0, 1, 0); a zero vector cannot be normalised and falls back to
    // straight up.
    glm::vec3 toLight = -RenderSettings::lightDirection;
    toLight = glm::length(toLight) > 0.0f ? glm::normalize(toLight) : glm::vec3(0, 1, 0);
    SetVector(program, Uniform::LightDirection, toLight);
    SetVector(program, Uniform::LightColor,
              glm::vec3(RenderSettings::lightColor) * RenderSettings::lightIntensity);
    SetVector(program, Uniform::Ambient, glm::vec3(RenderSettings::ambientLight));
    SetColor(program, Uniform::FogColor, RenderSettings::fogColor);
    const float range[2] = {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance};
    program.Set(Uniform::FogRange, range, 2);
    program.Set(Uniform::FogOn, RenderSettings::fog ? 1.0f : 0.0f);
}

void SceneRenderer::DrawBatches(const Camera& camera, bool transparent) {
    const GpuProgram* current = nullptr;
    for (size_t i = 0; i < batchCount; ++i) {
        const Batch& batch = batches[i];
        const Material& material = *batch.material;
        if (material.transparent != transparent) continue;
        if (!Gpu::BindMesh(*batch.mesh)) continue;
        const GpuProgram& program = ProgramFor(material);
        // Batches are sorted by shader, so those sharing a program are neighbours and the camera,
        // light and fog values are set once per run of them.
        if (&program != current) {
            program.Use();
            SetFrameUniforms(program, camera);
            current = &program;
        }
        SetColor(program, Uniform::Color, material.color());
        if (material.shader() != Shader::Unlit) {
            SetColor(program, Uniform::EmissionColor, material.GetColor("_EmissionColor"));
        }
        if (material.shader() == Shader::Standard) {
            program.Set(Uniform::Glossiness, material.GetFloat("_Glossiness"));
            program.Set(Uniform::Shininess, material.GetFloat("_Shininess"));
        } else if (material.shader() == Shader::Flatkit) {
            SetColor(program, Uniform::ColorDim, material.GetColor("_ColorDim"));
            SetColor(program, Uniform::ColorDark, material.GetColor("_ColorDark"));
            program.Set(Uniform::Bands, material.GetFloat("_Bands"));
            SetColor(program, Uniform::RimColor, material.GetColor("_RimColor"));
            program.Set(Uniform::RimSize, material.GetFloat("_RimSize"));
        }
        // Attribute pointers capture the bound array buffer, so the instance buffer is bound again
        // after BindMesh.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // OpenGL 3.3 has no draw call with a base instance, so the batch's start goes into the
        // attribute offsets. An Instance is 20 floats, 80 bytes, so `first` = 3 gives 240.
        const size_t base = batch.first * sizeof(Instance);
        // A matrix attribute takes one location per column: 3 to 6 here, matching aModel0 to
        // aModel3 in the mesh shader.
        for (GLuint column = 0; column < 4; ++column) {
            InstanceAttribute(3 + column, 4, sizeof(Instance),
                              base + offsetof(Instance, model) + column * sizeof(glm::vec4));
        }
        InstanceAttribute(7, 4, sizeof(Instance), base + offsetof(Instance, tint));
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.mesh->indices.size()),
                                GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
    }
}

void SceneRenderer::DrawTrails(const Camera& camera, RenderScene& scene) {
    trailVertices.clear();
    strips.clear();
    const glm::vec3 eye = camera.transform().Position();
    const double now = Time::timeAsDouble();
    for (TrailRenderer* trailRenderer : scene.trails) {
        if (!trailRenderer->IsActiveAndEnabled() || trailRenderer->Points().empty()) continue;
        if (!Sees(camera, *trailRenderer)) continue;
        positions.clear();
        ages.clear();
        // The floor keeps a trail time of zero from dividing by zero below.
        const float life = std::max(trailRenderer->time, 1e-4f);
        for (const auto& point : trailRenderer->Points()) {
            positions.push_back(point.position);
            // Subtracts in double before narrowing, so ages stay exact when the clock has grown
            // large. The result is a share of the trail's life: 0 is new, 1 is spent.
            ages.push_back(static_cast<float>(now - point.time) / life);
        }
        // The object's present position joins as the newest point, so the ribbon reaches the
        // object instead of stopping at the last recorded point.
        positions.push_back(trailRenderer->transform().Position());
        ages.push_back(0.0f);
        if (positions.size() < 2) continue;
        // Counts vertices, not floats: a first trail of 3 positions writes 6 vertices, 42 floats,
        // so the next one starts at vertex 6.
        const GLint first = static_cast<GLint>(trailVertices.size() / kTrailStride);
        for (size_t i = 0; i < positions.size(); ++i) {
            // The direction at a point runs from its previous to its next neighbour, which smooths
            // the bends. At either end the point stands in for the missing neighbour.
            const glm::vec3 before = positions[i == 0 ? 0 : i - 1];
            const glm::vec3 after = positions[std::min(i + 1, positions.size() - 1)];
            const glm::vec3 along = after - before;
            // Perpendicular to both the trail and the line to the eye, which turns the ribbon's
            // flat side to this camera.
            glm::vec3 side = glm::cross(along, eye - positions[i]);
            const float sideLength = glm::length(side);
            // The cross product vanishes when the neighbours coincide or the trail points straight
            // at the eye. A zero side pinches the ribbon to a point there and avoids dividing by
            // zero.
            side = sideLength > 1e-6f ? side / sideLength : glm::vec3(0.0f);
            const float t = std::clamp(ages[i], 0.0f, 1.0f);
            // Width runs linearly with age: from 0.4 to 0 at t = 0.5 it is 0.2, so each edge lies
            // 0.1 from the centre line.
            const float halfWidth =
                0.5f * (trailRenderer->startWidth +
                        (trailRenderer->endWidth - trailRenderer->startWidth) * t);
            const glm::vec4 color = trailRenderer->colorGradient.Evaluate(t);
            for (float sign : {-1.0f, 1.0f}) {
                const glm::vec3 p = positions[i] + side * (halfWidth * sign);
                trailVertices.insert(trailVertices.end(),
                                     {p.x, p.y, p.z, color.r, color.g, color.b, color.a});
            }
        }
        strips.push_back({first, static_cast<int>(positions.size() * 2)});
    }
    if (strips.empty()) return;
    trail.Use();
    SetFrameUniforms(trail, camera);
    glBindVertexArray(trailVao);
    glBindBuffer(GL_ARRAY_BUFFER, trailBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(trailVertices.size() * sizeof(float)),
                 trailVertices.data(), GL_STREAM_DRAW);
    for (const Strip& strip : strips)
        glDrawArrays(GL_TRIANGLE_STRIP, strip.first, strip.count);
}

void SceneRenderer::DrawParticles(const Camera& camera, RenderScene& scene) {
    if (!Gpu::BindMesh(*particleQuad)) return;
    particle.Use();
    SetFrameUniforms(particle, camera);
    SetVector(particle, Uniform::CameraRight, camera.transform().Right());
    SetVector(particle, Uniform::CameraUp, camera.transform().Up());
    for (ParticleSystem* system : scene.particleSystems) {
        if (!system->IsActiveAndEnabled() || system->particleCount() == 0) continue;
        if (!Sees(camera, *system)) continue;
        particleData.clear();
        // Eight floats per particle in the order the vertex shader reads them: centre with the
        // size as fourth component, then colour.
        for (const Particle& p : system->Particles()) {
            const glm::vec4 color = system->ColorOf(p);
            particleData.insert(particleData.end(),
                                {p.position.x, p.position.y, p.position.z, system->SizeOf(p),
                                 color.r, color.g, color.b, color.a});
        }
        particle.Set(Uniform::Square, system->squareParticles ? 1.0f : 0.0f);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        // The systems share one buffer in turn. GL keeps commands in order, so a draw already
        // issued still uses the data uploaded before it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)),
                     particleData.data(), GL_STREAM_DRAW);
        const size_t stride = kParticleStride * sizeof(float);
        InstanceAttribute(3, 4, stride, 0);
        InstanceAttribute(4, 4, stride, 4 * sizeof(float));
        // The instance count must match the entries just written from Particles(), or the draw
        // would read past them or leave some out.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(particleQuad->indices.size()),
                                GL_UNSIGNED_INT, nullptr, system->particleCount());
    }
}
