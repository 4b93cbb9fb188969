// The render module's side of the OpenGL context: whether one exists, and a generation number
// that changes with every new context, so meshes and textures uploaded to an earlier context
// know to upload again. Only platform/render includes this.
#pragma once

#include <cstdint>

class Mesh;

class Gpu {
public:
    /// A GL context is current (window mode).
    static bool Available();
    /// Changes every time a context is created; 0 before the first.
    static int Generation();
    /// The window made a context current / is about to destroy it.
    static void ContextCreated();
    static void ContextDestroyed();

    /// Uploads the mesh when it has no buffers in the current context (or was modified), and
    /// binds its vertex array. False without a context or for an empty mesh.
    static bool BindMesh(Mesh& mesh);
    /// Frees the mesh's buffers if they belong to the current context.
    static void ReleaseMesh(Mesh& mesh);
    /// Frees a GL texture name made in context `generation` (nothing in another context).
    static void ReleaseTexture(uint32_t name, int generation);
};
